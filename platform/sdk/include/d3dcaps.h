/*
 * Defines the fixed-size records in which a Direct3D device reports its abilities and through
 * which a program looks for a device. The caller describes what it wants in a search record, and
 * the result record pairs a device GUID with two full descriptions, one for hardware and one for
 * software. A description nests smaller capability records, with lines and triangles sharing one
 * layout. The sizes of the four outer records are constants checked at compile time, so a member
 * added or widened stops the build.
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

#define D3DDEVICEDESC_SIZE 252
#define D3DFINDDEVICESEARCH_SIZE 92
#define D3DFINDDEVICERESULT_SIZE 524

typedef struct _D3DTRANSFORMCAPS {
    DWORD dwSize;
    DWORD dwCaps;
} D3DTRANSFORMCAPS;

typedef struct _D3DLIGHTINGCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwLightingModel;
    DWORD dwNumLights;
} D3DLIGHTINGCAPS;

// What a device can do with one kind of primitive.
typedef struct _D3DPrimCaps {
    // Fourteen DWORDs, 56 bytes. The record has no size constant of its own, but it is embedded in
    // the device description and in the search record, so a change here trips their asserts.
    DWORD dwSize;
    DWORD dwMiscCaps;
    DWORD dwRasterCaps;
    DWORD dwZCmpCaps;
    DWORD dwSrcBlendCaps;
    DWORD dwDestBlendCaps;
    DWORD dwAlphaCmpCaps;
    DWORD dwShadeCaps;
    DWORD dwTextureCaps;
    DWORD dwTextureFilterCaps;
    DWORD dwTextureBlendCaps;
    DWORD dwTextureAddressCaps;
    DWORD dwStippleWidth;
    DWORD dwStippleHeight;
} D3DPRIMCAPS, *LPD3DPRIMCAPS;

// Which members of a device description are valid (dwFlags); zero for a description of
// nothing, such as the hardware description of a software device.
#define D3DDD_COLORMODEL 0x00000001
#define D3DDD_DEVCAPS 0x00000002
#define D3DDD_TRANSFORMCAPS 0x00000004
#define D3DDD_LIGHTINGCAPS 0x00000008
#define D3DDD_BCLIPPING 0x00000010
#define D3DDD_LINECAPS 0x00000020
#define D3DDD_TRICAPS 0x00000040
#define D3DDD_DEVICERENDERBITDEPTH 0x00000080
#define D3DDD_DEVICEZBUFFERBITDEPTH 0x00000100

// Device capabilities (dwDevCaps).
#define D3DDEVCAPS_FLOATTLVERTEX 0x00000001
#define D3DDEVCAPS_EXECUTESYSTEMMEMORY 0x00000010
#define D3DDEVCAPS_TLVERTEXSYSTEMMEMORY 0x00000040
#define D3DDEVCAPS_TEXTUREVIDEOMEMORY 0x00000400
#define D3DDEVCAPS_DRAWPRIMTLVERTEX 0x00000800
#define D3DDEVCAPS_HWRASTERIZATION 0x00080000

// Raster capabilities.
#define D3DPRASTERCAPS_ZTEST 0x00000010
#define D3DPRASTERCAPS_ZBUFFERLESSHSR 0x00008000

// Texture capabilities.
#define D3DPTEXTURECAPS_PERSPECTIVE 0x00000001
#define D3DPTEXTURECAPS_POW2 0x00000002
#define D3DPTEXTURECAPS_SQUAREONLY 0x00000020
#define D3DPTEXTURECAPS_ALPHAPALETTE 0x00000080

// Shading capabilities.
#define D3DPSHADECAPS_COLORFLATRGB 0x00000008
#define D3DPSHADECAPS_COLORGOURAUDRGB 0x00000200

// Texture filter capabilities.
#define D3DPTFILTERCAPS_NEAREST 0x00000001
#define D3DPTFILTERCAPS_LINEAR 0x00000002

// Z compare capabilities: one bit for each compare function.
#define D3DPCMPCAPS_LESSEQUAL 0x00000008
// Bit n - 1 stands for D3DCMPFUNC value n: D3DCMP_LESSEQUAL is 4, so its bit is 1 << 3 = 0x08, and
// values 1 to 8 together fill 0xFF.
#define D3DPCMPCAPS_ALL 0x000000FF

// Bit depths (dwDeviceRenderBitDepth, dwDeviceZBufferBitDepth).
#define DDBD_8 0x00000800
// The bits run against the depths, and a set is their OR: 16 and 24 give 0x600. ddraw.h defines
// the depths 16, 24 and 32 again, so the values must stay identical in both headers.
#define DDBD_16 0x00000400
#define DDBD_24 0x00000200
#define DDBD_32 0x00000100

typedef struct _D3DDeviceDesc {
    DWORD dwSize;
    DWORD dwFlags;
    D3DCOLORMODEL dcmColorModel;
    DWORD dwDevCaps;
    D3DTRANSFORMCAPS dtcTransformCaps;
    BOOL bClipping;
    D3DLIGHTINGCAPS dlcLightingCaps;
    D3DPRIMCAPS dpcLineCaps;
    D3DPRIMCAPS dpcTriCaps;
    DWORD dwDeviceRenderBitDepth;
    DWORD dwDeviceZBufferBitDepth;
    // No D3DDD_ bit covers the members from here on, so dwFlags does not tell whether they were
    // filled in.
    DWORD dwMaxBufferSize;
    DWORD dwMaxVertexCount;
    DWORD dwMinTextureWidth, dwMinTextureHeight;
    DWORD dwMaxTextureWidth, dwMaxTextureHeight;
    DWORD dwMinStippleWidth, dwMaxStippleWidth;
    DWORD dwMinStippleHeight, dwMaxStippleHeight;
    DWORD dwMaxTextureRepeat;
    DWORD dwMaxTextureAspectRatio;
    DWORD dwMaxAnisotropy;
    D3DVALUE dvGuardBandLeft, dvGuardBandTop, dvGuardBandRight, dvGuardBandBottom;
    D3DVALUE dvExtentsAdjust;
    DWORD dwStencilCaps;
    DWORD dwFVFCaps;
    DWORD dwTextureOpCaps;
    // The two WORDs share the last DWORD: 248 bytes come before them, which makes 252.
    WORD wMaxTextureBlendStages;
    WORD wMaxSimultaneousTextures;
} D3DDEVICEDESC, *LPD3DDEVICEDESC;
static_assert(sizeof(D3DDEVICEDESC) == D3DDEVICEDESC_SIZE);

// Search by GUID (D3DFINDDEVICESEARCH.dwFlags).
#define D3DFDS_GUID 0x00000004

typedef struct _D3DFINDDEVICESEARCH {
    DWORD dwSize;
    DWORD dwFlags;
    BOOL bHardware;
    D3DCOLORMODEL dcmColorModel;
    GUID guid;
    DWORD dwCaps;
    D3DPRIMCAPS dpcPrimCaps;
} D3DFINDDEVICESEARCH, *LPD3DFINDDEVICESEARCH;
// Four DWORD-sized members (16), the GUID (16), dwCaps (4) and D3DPRIMCAPS (56) make 92.
static_assert(sizeof(D3DFINDDEVICESEARCH) == D3DFINDDEVICESEARCH_SIZE);

typedef struct _D3DFINDDEVICERESULT {
    DWORD dwSize;
    GUID guid;
    D3DDEVICEDESC ddHwDesc;
    D3DDEVICEDESC ddSwDesc;
} D3DFINDDEVICERESULT, *LPD3DFINDDEVICERESULT;
// 4 + 16 + 2 x 252 = 524. A GUID needs only 4-byte alignment, so no padding follows dwSize.
static_assert(sizeof(D3DFINDDEVICERESULT) == D3DFINDDEVICERESULT_SIZE);
