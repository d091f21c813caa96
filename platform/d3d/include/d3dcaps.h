/*
 * Lays out the vertex buffer description as four DWORDs, checked at compile time to fill exactly
 * its 16 bytes.
 */
#pragma once
// Direct3D capability records.
#include "d3dtypes.h"

#define D3DVERTEXBUFFERDESC_SIZE 16

// Vertex buffer capabilities.
#define D3DVBCAPS_SYSTEMMEMORY 0x00000800

typedef struct _D3DVERTEXBUFFERDESC {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwFVF;
    DWORD dwNumVertices;
} D3DVERTEXBUFFERDESC, *LPD3DVERTEXBUFFERDESC;
static_assert(sizeof(D3DVERTEXBUFFERDESC) == D3DVERTEXBUFFERDESC_SIZE);
