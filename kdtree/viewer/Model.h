#pragma once
// The scene model: 36 vertices drawn as 12 triangles, held in a vertex buffer.
#include <d3d.h>

#define MODEL_VERTEX_COUNT 36

extern LPDIRECT3DVERTEXBUFFER g_ModelBuffer;
// The model's vertices, set by each Lock of g_ModelBuffer and valid until its Unlock.
extern D3DVERTEX* g_ModelVertices;
