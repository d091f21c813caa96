#pragma once
// Direct3D's value types and records.
#include <windef.h>

typedef float D3DVALUE;
typedef D3DVALUE* LPD3DVALUE;
// A colour as 0xAARRGGBB.
typedef DWORD D3DCOLOR;
typedef DWORD D3DTEXTUREHANDLE;
typedef DWORD D3DMATERIALHANDLE;

// The sizes that dwSize must hold.
#define D3DVIEWPORT2_SIZE 44
#define D3DMATERIAL_SIZE 80

typedef struct _D3DVECTOR {
    D3DVALUE x;
    D3DVALUE y;
    D3DVALUE z;
} D3DVECTOR, *LPD3DVECTOR;

// Row-major; points are row vectors (v x M), so a translation sits in the fourth row.
typedef struct _D3DMATRIX {
    D3DVALUE _11, _12, _13, _14;
    D3DVALUE _21, _22, _23, _24;
    D3DVALUE _31, _32, _33, _34;
    D3DVALUE _41, _42, _43, _44;
} D3DMATRIX, *LPD3DMATRIX;

typedef struct _D3DCOLORVALUE {
    D3DVALUE r;
    D3DVALUE g;
    D3DVALUE b;
    D3DVALUE a;
} D3DCOLORVALUE, *LPD3DCOLORVALUE;

// A model vertex: position, normal, texture coordinates.
typedef struct _D3DVERTEX {
    D3DVALUE x, y, z;
    D3DVALUE nx, ny, nz;
    D3DVALUE tu, tv;
} D3DVERTEX, *LPD3DVERTEX;

// A transformed and lit vertex: screen position, reciprocal of w, colours, texture coordinates.
typedef struct _D3DTLVERTEX {
    D3DVALUE sx, sy, sz;
    D3DVALUE rhw;
    D3DCOLOR color;
    D3DCOLOR specular;
    D3DVALUE tu, tv;
} D3DTLVERTEX, *LPD3DTLVERTEX;

typedef struct _D3DVIEWPORT2 {
    DWORD dwSize;
    DWORD dwX;
    DWORD dwY;
    DWORD dwWidth;
    DWORD dwHeight;
    D3DVALUE dvClipX;
    D3DVALUE dvClipY;
    D3DVALUE dvClipWidth;
    D3DVALUE dvClipHeight;
    D3DVALUE dvMinZ;
    D3DVALUE dvMaxZ;
} D3DVIEWPORT2, *LPD3DVIEWPORT2;

typedef struct _D3DMATERIAL {
    DWORD dwSize;
    D3DCOLORVALUE diffuse;
    D3DCOLORVALUE ambient;
    D3DCOLORVALUE specular;
    D3DCOLORVALUE emissive;
    D3DVALUE power;
    D3DTEXTUREHANDLE hTexture;
    DWORD dwRampSize;
} D3DMATERIAL, *LPD3DMATERIAL;

// Flexible vertex format bits.
#define D3DFVF_XYZ 0x002
#define D3DFVF_XYZRHW 0x004
#define D3DFVF_NORMAL 0x010
#define D3DFVF_DIFFUSE 0x040
#define D3DFVF_SPECULAR 0x080
#define D3DFVF_TEX1 0x100
#define D3DFVF_VERTEX (D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1)
#define D3DFVF_TLVERTEX (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1)

static_assert(sizeof(D3DVERTEX) == 32 && sizeof(D3DTLVERTEX) == 32);
static_assert(sizeof(D3DVIEWPORT2) == D3DVIEWPORT2_SIZE);
static_assert(sizeof(D3DMATERIAL) == D3DMATERIAL_SIZE);
static_assert(D3DFVF_VERTEX == 0x112 && D3DFVF_TLVERTEX == 0x1C4);
