/*
 * Defines the model's shared buffer and vertex pointers, both null at start.
 */
#include "Model.h"

LPDIRECT3DVERTEXBUFFER g_ModelBuffer = nullptr;
D3DVERTEX* g_ModelVertices = nullptr;
