/*
 * Declares the binary contract between a program and DirectDraw: constants, records that carry
 * their own size and valid-member flags, and COM interfaces made of pure virtual methods. A
 * program enumerates drivers, creates the DirectDraw object for one, sets a cooperative level and
 * perhaps a display mode, and then asks the object for surfaces, palettes and clippers. Pixels
 * reach a surface through blits, through a lock that exposes its memory, or through a device
 * context. Later interface versions are separate types over the same object, reached with
 * QueryInterface. Record layouts, method order and flag values must all stay as they are for
 * callers to keep working.
 */
#pragma once
// DirectDraw: surface descriptions, their flags and capabilities, result codes, the interfaces
// of the DirectDraw object, its surfaces, palettes and clippers, and the module's functions.
#include <unknwn.h>
#include <windef.h>
#include <wingdi.h>
#include <winuser.h>

// Zero, like S_OK. The DDERR_ codes have the top bit set and so are negative, which is what FAILED
// tests.
#define DD_OK ((HRESULT)0)

// Result codes.
#define DDERR_OUTOFVIDEOMEMORY ((HRESULT)0x8876017C)
#define DDERR_SURFACELOST ((HRESULT)0x887601C2)
#define DDERR_BLTFASTCANTCLIP ((HRESULT)0x8876023E)
#define DDERR_GENERIC E_FAIL
// From here the codes run without a gap from 0x0901 to 0x091E in the low word. The high word
// 0x8876 combines the failure bit with facility 0x876. The cast is needed because the literal is
// unsigned while HRESULT is signed.
#define DDERR_INVALIDPARAMS ((HRESULT)0x88760901)
#define DDERR_UNSUPPORTED ((HRESULT)0x88760902)
#define DDERR_INVALIDRECT ((HRESULT)0x88760903)
#define DDERR_INVALIDPIXELFORMAT ((HRESULT)0x88760904)
#define DDERR_SURFACEBUSY ((HRESULT)0x88760905)
#define DDERR_WASSTILLDRAWING ((HRESULT)0x88760906)
#define DDERR_NOTLOCKED ((HRESULT)0x88760907)
#define DDERR_NOCOLORKEY ((HRESULT)0x88760908)
#define DDERR_NOTFOUND ((HRESULT)0x88760909)
#define DDERR_OUTOFMEMORY ((HRESULT)0x8876090A)
#define DDERR_INVALIDCAPS ((HRESULT)0x8876090B)
#define DDERR_INVALIDOBJECT ((HRESULT)0x8876090C)
#define DDERR_NOEXCLUSIVEMODE ((HRESULT)0x8876090D)
#define DDERR_EXCLUSIVEMODEALREADYSET ((HRESULT)0x8876090E)
#define DDERR_NOCOOPERATIVELEVELSET ((HRESULT)0x8876090F)
#define DDERR_WRONGMODE ((HRESULT)0x88760910)
#define DDERR_PRIMARYSURFACEALREADYEXISTS ((HRESULT)0x88760911)
#define DDERR_NOTFLIPPABLE ((HRESULT)0x88760912)
#define DDERR_CANTDUPLICATE ((HRESULT)0x88760913)
#define DDERR_DCALREADYCREATED ((HRESULT)0x88760914)
#define DDERR_CANTCREATEDC ((HRESULT)0x88760915)
#define DDERR_NOCLIPPERATTACHED ((HRESULT)0x88760916)
#define DDERR_NOPALETTEATTACHED ((HRESULT)0x88760917)
#define DDERR_SURFACEALREADYATTACHED ((HRESULT)0x88760918)
#define DDERR_CANNOTATTACHSURFACE ((HRESULT)0x88760919)
#define DDERR_NOCLIPLIST ((HRESULT)0x8876091A)
#define DDERR_REGIONTOOSMALL ((HRESULT)0x8876091B)
#define DDERR_INVALIDCLIPLIST ((HRESULT)0x8876091C)
#define DDERR_INVALIDDIRECTDRAWGUID ((HRESULT)0x8876091D)
#define DDERR_NOTPALETTIZED ((HRESULT)0x8876091E)
// The object has not been set up yet (no DirectDraw object to make it with).
#define DDERR_NOTINITIALIZED ((HRESULT)0x800401F0)

// The sizes that dwSize must hold: they identify the record and its version. The C++ records
// are laid out natively, so these are never used as byte counts.
#define DDSURFACEDESC_SIZE 108
// The second version adds three DWORDs of capabilities and one for the texture stage: 108 + 12 + 4
// = 124. Both numbers count lpSurface as 4 bytes, so with 8-byte pointers sizeof gives more than
// the constant.
#define DDSURFACEDESC2_SIZE 124
#define DDPIXELFORMAT_SIZE 32
#define DDBLTFX_SIZE 100
// The DDCAPS record below takes 52 bytes (nine DWORDs and a DDSCAPS2), so dwSize has to be set
// from this constant and not from sizeof.
#define DDCAPS_SIZE 380

// Which members of a surface description are valid (dwFlags).
#define DDSD_CAPS 0x00000001
// The bits are ORed together: a request that gives capabilities, height and width sets 0x1 | 0x2 |
// 0x4 = 0x7. A member whose bit is clear is not to be relied on, whatever it holds.
#define DDSD_HEIGHT 0x00000002
#define DDSD_WIDTH 0x00000004
#define DDSD_PITCH 0x00000008
#define DDSD_BACKBUFFERCOUNT 0x00000020
#define DDSD_LPSURFACE 0x00000800
#define DDSD_PIXELFORMAT 0x00001000
#define DDSD_CKSRCBLT 0x00010000
#define DDSD_REFRESHRATE 0x00040000
#define DDSD_TEXTURESTAGE 0x00100000

// Surface capabilities (DDSCAPS.dwCaps, DDSCAPS2.dwCaps).
#define DDSCAPS_BACKBUFFER 0x00000004
// A flipping chain is requested in one CreateSurface call with DDSCAPS_PRIMARYSURFACE,
// DDSCAPS_FLIP and DDSCAPS_COMPLEX, plus dwBackBufferCount. A count of 1 means two surfaces: the
// visible one and an attached back buffer, which GetAttachedSurface finds by DDSCAPS_BACKBUFFER.
#define DDSCAPS_COMPLEX 0x00000008
#define DDSCAPS_FLIP 0x00000010
#define DDSCAPS_OFFSCREENPLAIN 0x00000040
#define DDSCAPS_PRIMARYSURFACE 0x00000200
#define DDSCAPS_SYSTEMMEMORY 0x00000800
#define DDSCAPS_TEXTURE 0x00001000
#define DDSCAPS_3DDEVICE 0x00002000
#define DDSCAPS_VIDEOMEMORY 0x00004000
#define DDSCAPS_ZBUFFER 0x00020000
// Second capabilities (DDSCAPS2.dwCaps2).
#define DDSCAPS2_TEXTUREMANAGE 0x00000010

// Pixel format kinds (DDPIXELFORMAT.dwFlags).
#define DDPF_ALPHAPIXELS 0x00000001
#define DDPF_FOURCC 0x00000004
// The palettized kinds are normally combined with DDPF_RGB, so an 8-bit palettized format has 0x20
// | 0x40 = 0x60. Test for the palette bit before reading the colour masks.
#define DDPF_PALETTEINDEXED4 0x00000008
#define DDPF_PALETTEINDEXED8 0x00000020
#define DDPF_RGB 0x00000040
#define DDPF_ZBUFFER 0x00000400
#define DDPF_PALETTEINDEXED1 0x00000800
#define DDPF_STENCILBUFFER 0x00004000
#define DDPF_LUMINANCE 0x00020000
#define DDPF_BUMPLUMINANCE 0x00040000
#define DDPF_BUMPDUDV 0x00080000

// Cooperative levels.
#define DDSCL_FULLSCREEN 0x00000001
// Levels are combined from bits: exclusive full-screen use passes DDSCL_EXCLUSIVE |
// DDSCL_FULLSCREEN, 0x11, while a windowed program passes DDSCL_NORMAL alone.
#define DDSCL_ALLOWREBOOT 0x00000002
#define DDSCL_NORMAL 0x00000008
#define DDSCL_EXCLUSIVE 0x00000010
#define DDSCL_ALLOWMODEX 0x00000040
#define DDSCL_FPUSETUP 0x00000800

// SetDisplayMode: the mode 320 x 200 x 8 of the standard adapter.
#define DDSDM_STANDARDVGAMODE 0x00000001

// Enumeration.
#define DDENUMRET_CANCEL 0
// To go on is 1 and to stop is 0, the reverse of the HRESULT habit. A mode callback that returns
// DD_OK therefore stops the enumeration after its first mode.
#define DDENUMRET_OK 1
#define DDENUM_ATTACHEDSECONDARYDEVICES 0x00000001
#define DDENUM_DETACHEDSECONDARYDEVICES 0x00000002
#define DDENUM_NONDISPLAYDEVICES 0x00000004

// Flip, vertical blank.
#define DDFLIP_WAIT 0x00000001
// Flag sets belong to one call each and reuse the same bits: 0x00000001 is a wait flag for Flip
// and Lock, but the source colour key for BltFast.
#define DDFLIP_NOVSYNC 0x00000008
#define DDWAITVB_BLOCKBEGIN 0x00000001

// Blt and BltFast.
#define DDBLT_COLORFILL 0x00000400
#define DDBLT_DDFX 0x00000800
#define DDBLT_KEYSRC 0x00008000
// Blt and BltFast wait on different bits, 0x01000000 here and 0x10 for DDBLTFAST_WAIT, so the
// flags of one cannot be handed to the other.
#define DDBLT_WAIT 0x01000000
#define DDBLTFX_MIRRORLEFTRIGHT 0x00000002
#define DDBLTFX_MIRRORUPDOWN 0x00000004
// Zero is the absence of DDBLTFAST_SRCCOLORKEY. It cannot be tested with &.
#define DDBLTFAST_NOCOLORKEY 0x00000000
#define DDBLTFAST_SRCCOLORKEY 0x00000001
#define DDBLTFAST_WAIT 0x00000010

// Colour keys: which key, and whether the key is a range from low to high.
#define DDCKEY_COLORSPACE 0x00000001
// Names the key used when the surface is the source of a blit. DDBLT_KEYSRC and
// DDBLTFAST_SRCCOLORKEY are what make a blit apply it.
#define DDCKEY_SRCBLT 0x00000008

// Lock flags.
#define DDLOCK_WAIT 0x00000001

// Palette capabilities.
#define DDPCAPS_8BIT 0x00000004
#define DDPCAPS_INITIALIZE 0x00000008
// Without this bit DirectDraw keeps entries 0 and 255 for black and white, so a program that needs
// all 256 colours has to ask for it.
#define DDPCAPS_ALLOW256 0x00000040
#define DDPCAPS_ALPHA 0x00000400

// Driver capabilities (DDCAPS).
#define DDCAPS_BLT 0x00000040
#define DDCAPS_BLTSTRETCH 0x00000200
#define DDCAPS_PALETTE 0x00008000
#define DDCAPS_COLORKEY 0x00400000
#define DDCAPS_BLTCOLORFILL 0x04000000
#define DDCAPS_CANCLIP 0x20000000
#define DDCAPS2_CANRENDERWINDOWED 0x00080000
#define DDCKEYCAPS_SRCBLT 0x00000200
// Capability bits do not match the flags that request the operation: left-right mirroring is
// reported as 0x10 here but requested as 0x2 in DDBLTFX.dwDDFX. Colour keys differ in the same
// way, 0x200 in dwCKeyCaps against 0x8 for DDCKEY_SRCBLT.
#define DDFXCAPS_BLTMIRRORLEFTRIGHT 0x00000010
#define DDFXCAPS_BLTMIRRORUPDOWN 0x00000020
#define DDFXCAPS_BLTSTRETCHX 0x00002000
#define DDFXCAPS_BLTSTRETCHY 0x00020000
// Depths of z-buffers (DDCAPS.dwZBufferBitDepths).
#define DDBD_16 0x00000400
// d3dcaps.h repeats these names. C++ accepts a second macro definition only when its text is the
// same, so change both headers together.
#define DDBD_24 0x00000200
#define DDBD_32 0x00000100

typedef struct _DDCOLORKEY {
    // Both ends are raw pixel values in the surface's own format, so on an 8-bit palettized
    // surface they are palette indexes and not colours. A key of one colour has the same value in
    // both members.
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
} DDCOLORKEY, *LPDDCOLORKEY;

typedef struct _DDSCAPS {
    DWORD dwCaps;
} DDSCAPS, *LPDDSCAPS;

typedef struct _DDSCAPS2 {
    // The first DWORD holds the same DDSCAPS_ bits as DDSCAPS. The record is 16 bytes instead of
    // 4, so a pointer to the older record cannot stand in for it.
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    DWORD dwCaps4;
} DDSCAPS2, *LPDDSCAPS2;

typedef struct _DDPIXELFORMAT {
    DWORD dwSize;
    // Decides which names of the unions below apply. With DDPF_RGB they are the bit count and the
    // colour masks: 16-bit 5-6-5 has count 16 and masks 0xF800, 0x07E0 and 0x001F. With
    // DDPF_ZBUFFER the same places hold the z depth, the stencil depth, the z mask and the stencil
    // mask.
    DWORD dwFlags;
    DWORD dwFourCC;
    union {
        DWORD dwRGBBitCount;
        DWORD dwYUVBitCount;
        DWORD dwZBufferBitDepth;
        DWORD dwAlphaBitDepth;
        DWORD dwLuminanceBitCount;
        DWORD dwBumpBitCount;
    };
    union {
        DWORD dwRBitMask;
        DWORD dwYBitMask;
        DWORD dwStencilBitDepth;
        DWORD dwLuminanceBitMask;
        DWORD dwBumpDuBitMask;
    };
    union {
        DWORD dwGBitMask;
        DWORD dwUBitMask;
        DWORD dwZBitMask;
        DWORD dwBumpDvBitMask;
    };
    union {
        DWORD dwBBitMask;
        DWORD dwVBitMask;
        DWORD dwStencilBitMask;
        DWORD dwBumpLuminanceBitMask;
    };
    // The alpha mask is meaningful for a format that sets DDPF_ALPHAPIXELS. Without that bit the
    // leftover bits of a pixel, such as the top byte of a 32-bit one, carry no alpha.
    union {
        DWORD dwRGBAlphaBitMask;
        DWORD dwYUVAlphaBitMask;
        DWORD dwLuminanceAlphaBitMask;
        DWORD dwRGBZBitMask;
        DWORD dwYUVZBitMask;
    };
} DDPIXELFORMAT, *LPDDPIXELFORMAT;
// Three DWORDs and five unions of one DWORD each: 8 x 4 = 32. A wider member in one of the unions
// would break this.
static_assert(sizeof(DDPIXELFORMAT) == DDPIXELFORMAT_SIZE);

typedef struct _DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        // Bytes from the start of one row to the start of the next, which may be more than the
        // width needs. With a pitch of 256 on a 16-bit surface, pixel (10, 3) lies at 3 x 256 + 10
        // x 2 = 788. It is signed, so keep the row arithmetic signed too.
        LONG lPitch;
        DWORD dwLinearSize;
    };
    DWORD dwBackBufferCount;
    union {
        // One DWORD with three readings: mode enumeration uses it for the refresh rate, marked by
        // DDSD_REFRESHRATE. Writing one member overwrites the others.
        DWORD dwMipMapCount;
        DWORD dwZBufferBitDepth;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    // The address of the pixels, which Lock supplies. It is valid until the matching Unlock and
    // should not be kept beyond it.
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
} DDSURFACEDESC, *LPDDSURFACEDESC;

typedef struct _DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        LONG lPitch;
        DWORD dwLinearSize;
    };
    DWORD dwBackBufferCount;
    // The older record's z-buffer depth has no name here. The depth of a z-buffer is given in
    // ddpfPixelFormat instead.
    union {
        DWORD dwMipMapCount;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    // Up to this member the layout is that of DDSURFACEDESC. From here the two differ, so each
    // record may only go to the interface version that declares it.
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
} DDSURFACEDESC2, *LPDDSURFACEDESC2;

// What a Blt does besides copying: mirroring (with DDBLT_DDFX) and the fill colour (with
// DDBLT_COLORFILL, the raw pixel value). Fields for operations this platform does not offer
// keep their places.
typedef struct _DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst;
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    // A pixel value in the destination's format: white is 0xFFFF on a 5-6-5 surface, but on an
    // 8-bit palettized one the value is an index.
    DWORD dwFillColor;
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
} DDBLTFX, *LPDDBLTFX;
// Twenty-one DWORDs and two colour keys of 8 bytes: 84 + 16 = 100. Dropping an unused field would
// shift dwFillColor.
static_assert(sizeof(DDBLTFX) == DDBLTFX_SIZE);

// What a driver (hardware) or its emulation can do.
typedef struct _DDCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCKeyCaps;
    DWORD dwFXCaps;
    DWORD dwPalCaps;
    // A set of DDBD_ bits, not a number of bits: 16 and 32 together read 0x500.
    DWORD dwZBufferBitDepths;
    // Bytes in a DWORD, so the total and the free amount can express at most 4 GB less one byte.
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
    DDSCAPS2 ddsCaps;
} DDCAPS, *LPDDCAPS;

// The interfaces take and return pointers to each other, so the names must exist before the first
// definition. The pointer typedefs need no more than that.
struct IDirectDraw;
struct IDirectDraw2;
struct IDirectDraw4;
struct IDirectDrawSurface;
struct IDirectDrawSurface2;
struct IDirectDrawSurface4;
struct IDirectDrawPalette;
struct IDirectDrawClipper;
typedef IDirectDraw* LPDIRECTDRAW;
typedef IDirectDraw2* LPDIRECTDRAW2;
typedef IDirectDraw4* LPDIRECTDRAW4;
typedef IDirectDrawSurface* LPDIRECTDRAWSURFACE;
typedef IDirectDrawSurface2* LPDIRECTDRAWSURFACE2;
typedef IDirectDrawSurface4* LPDIRECTDRAWSURFACE4;
typedef IDirectDrawPalette* LPDIRECTDRAWPALETTE;
typedef IDirectDrawClipper* LPDIRECTDRAWCLIPPER;

// Called once for each mode with the context pointer given to EnumDisplayModes. The answer is
// DDENUMRET_OK or DDENUMRET_CANCEL even though the type is HRESULT. Copy the description if it is
// needed after the callback returns.
typedef HRESULT(WINAPI* LPDDENUMMODESCALLBACK)(LPDDSURFACEDESC lpDDSurfaceDesc, LPVOID lpContext);
typedef HRESULT(WINAPI* LPDDENUMMODESCALLBACK2)(LPDDSURFACEDESC2 lpDDSurfaceDesc, LPVOID lpContext);
// Here the answer is a BOOL with the same two values. The GUID is what DirectDrawCreate takes,
// with NULL for the primary driver. The strings are ANSI.
typedef BOOL(WINAPI* LPDDENUMCALLBACKA)(GUID* lpGUID, LPSTR lpDriverDescription, LPSTR lpDriverName,
                                        LPVOID lpContext);
typedef BOOL(WINAPI* LPDDENUMCALLBACKEXA)(GUID* lpGUID, LPSTR lpDriverDescription,
                                          LPSTR lpDriverName, LPVOID lpContext, HMONITOR hm);

// Interface identifiers.
inline constexpr IID IID_IDirectDraw = {
    0x7E1B5C30, 0x4A6D, 0x11D2, {0x9C, 0x31, 0x52, 0x54, 0x41, 0x44, 0x44, 0x01}};
// The identifier of this version shares nothing with its neighbours', while those of IDirectDraw
// and IDirectDraw4 differ only in the last byte. None of them can be derived from another. As
// inline constants they need no separate definition in a source file.
inline constexpr IID IID_IDirectDraw2 = {
    0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
inline constexpr IID IID_IDirectDraw4 = {
    0x7E1B5C30, 0x4A6D, 0x11D2, {0x9C, 0x31, 0x52, 0x54, 0x41, 0x44, 0x44, 0x04}};
inline constexpr IID IID_IDirectDrawSurface = {
    0x7E1B5C31, 0x4A6D, 0x11D2, {0x9C, 0x31, 0x52, 0x54, 0x41, 0x44, 0x53, 0x01}};
inline constexpr IID IID_IDirectDrawSurface2 = {
    0x7E1B5C31, 0x4A6D, 0x11D2, {0x9C, 0x31, 0x52, 0x54, 0x41, 0x44, 0x53, 0x02}};
inline constexpr IID IID_IDirectDrawSurface4 = {
    0x7E1B5C31, 0x4A6D, 0x11D2, {0x9C, 0x31, 0x52, 0x54, 0x41, 0x44, 0x53, 0x04}};
inline constexpr IID IID_IDirectDrawPalette = {
    0x7E1B5C32, 0x4A6D, 0x11D2, {0x9C, 0x31, 0x52, 0x54, 0x41, 0x44, 0x50, 0x01}};
inline constexpr IID IID_IDirectDrawClipper = {
    0x7E1B5C33, 0x4A6D, 0x11D2, {0x9C, 0x31, 0x52, 0x54, 0x41, 0x44, 0x43, 0x01}};

// The DirectDraw object of one display driver. Every interface version shares the object's one
// reference count; the surfaces, palettes and clippers it makes hold no reference to it.
struct IDirectDraw : IUnknown {
    // The order of declaration fixes each method's slot in the virtual table, after the three of
    // IUnknown. A method inserted or moved would make already built callers reach the wrong one.
    virtual HRESULT WINAPI Compact() = 0;
    virtual HRESULT WINAPI CreateClipper(DWORD dwFlags, LPDIRECTDRAWCLIPPER* lplpDDClipper,
                                         IUnknown* pUnkOuter) = 0;
    virtual HRESULT WINAPI CreatePalette(DWORD dwFlags, LPPALETTEENTRY lpColorTable,
                                         LPDIRECTDRAWPALETTE* lplpDDPalette,
                                         IUnknown* pUnkOuter) = 0;
    // The description's dwSize and dwFlags must be set before the call. The new surface comes back
    // with one reference, which the caller gives up with Release.
    virtual HRESULT WINAPI CreateSurface(LPDDSURFACEDESC lpDDSurfaceDesc,
                                         LPDIRECTDRAWSURFACE* lplpDDSurface,
                                         IUnknown* pUnkOuter) = 0;
    virtual HRESULT WINAPI DuplicateSurface(LPDIRECTDRAWSURFACE lpDDSurface,
                                            LPDIRECTDRAWSURFACE* lplpDupDDSurface) = 0;
    // The description is a filter: modes are matched against the members that its dwFlags marks,
    // and NULL lets every mode through.
    virtual HRESULT WINAPI EnumDisplayModes(DWORD dwFlags, LPDDSURFACEDESC lpDDSurfaceDesc,
                                            LPVOID lpContext,
                                            LPDDENUMMODESCALLBACK lpEnumModesCallback) = 0;
    virtual HRESULT WINAPI FlipToGDISurface() = 0;
    // Two separate answers, the first for the hardware and the second for the software emulation.
    // Each record needs its dwSize set beforehand.
    virtual HRESULT WINAPI GetCaps(LPDDCAPS lpDDDriverCaps, LPDDCAPS lpDDHELCaps) = 0;
    virtual HRESULT WINAPI GetDisplayMode(LPDDSURFACEDESC lpDDSurfaceDesc) = 0;
    virtual HRESULT WINAPI GetMonitorFrequency(LPDWORD lpdwFrequency) = 0;
    virtual HRESULT WINAPI RestoreDisplayMode() = 0;
    virtual HRESULT WINAPI SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
    // The later versions add a refresh rate and flags in this same slot. A pointer of the wrong
    // type would compile after a cast and call with the wrong arguments.
    virtual HRESULT WINAPI SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP) = 0;
    virtual HRESULT WINAPI WaitForVerticalBlank(DWORD dwFlags, HANDLE hEvent) = 0;

protected:
    // Protected, so that deleting through an interface pointer does not compile and Release stays
    // the way to let go. It is not virtual because a virtual destructor would take up slots in the
    // table. The other interfaces do the same.
    ~IDirectDraw() = default;
};

// Derived from IUnknown and not from IDirectDraw, so there is no implicit conversion between the
// versions. QueryInterface gives the other pointer, which needs its own Release.
struct IDirectDraw2 : IUnknown {
    virtual HRESULT WINAPI Compact() = 0;
    virtual HRESULT WINAPI CreateClipper(DWORD dwFlags, LPDIRECTDRAWCLIPPER* lplpDDClipper,
                                         IUnknown* pUnkOuter) = 0;
    virtual HRESULT WINAPI CreatePalette(DWORD dwFlags, LPPALETTEENTRY lpColorTable,
                                         LPDIRECTDRAWPALETTE* lplpDDPalette,
                                         IUnknown* pUnkOuter) = 0;
    // This version still hands out first-version surfaces. IDirectDrawSurface2 is obtained by
    // QueryInterface on the result.
    virtual HRESULT WINAPI CreateSurface(LPDDSURFACEDESC lpDDSurfaceDesc,
                                         LPDIRECTDRAWSURFACE* lplpDDSurface,
                                         IUnknown* pUnkOuter) = 0;
    virtual HRESULT WINAPI DuplicateSurface(LPDIRECTDRAWSURFACE lpDDSurface,
                                            LPDIRECTDRAWSURFACE* lplpDupDDSurface) = 0;
    virtual HRESULT WINAPI EnumDisplayModes(DWORD dwFlags, LPDDSURFACEDESC lpDDSurfaceDesc,
                                            LPVOID lpContext,
                                            LPDDENUMMODESCALLBACK lpEnumModesCallback) = 0;
    virtual HRESULT WINAPI FlipToGDISurface() = 0;
    virtual HRESULT WINAPI GetCaps(LPDDCAPS lpDDDriverCaps, LPDDCAPS lpDDHELCaps) = 0;
    virtual HRESULT WINAPI GetDisplayMode(LPDDSURFACEDESC lpDDSurfaceDesc) = 0;
    virtual HRESULT WINAPI GetMonitorFrequency(LPDWORD lpdwFrequency) = 0;
    virtual HRESULT WINAPI RestoreDisplayMode() = 0;
    virtual HRESULT WINAPI SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
    // A refresh rate of 0 leaves the choice to the driver. Pass 0 in dwFlags unless the standard
    // VGA mode is wanted.
    virtual HRESULT WINAPI SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP,
                                          DWORD dwRefreshRate, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI WaitForVerticalBlank(DWORD dwFlags, HANDLE hEvent) = 0;
    // Video memory for surfaces of the given kind: total and free bytes.
    virtual HRESULT WINAPI GetAvailableVidMem(LPDDSCAPS lpDDSCaps, LPDWORD lpdwTotal,
                                              LPDWORD lpdwFree) = 0;

protected:
    ~IDirectDraw2() = default;
};

// The version that works with the second kind of records and with IDirectDrawSurface4 throughout,
// including the callback of EnumDisplayModes. Code moving to it has to change the descriptions,
// surfaces and callback together.
struct IDirectDraw4 : IUnknown {
    virtual HRESULT WINAPI Compact() = 0;
    virtual HRESULT WINAPI CreateClipper(DWORD dwFlags, LPDIRECTDRAWCLIPPER* lplpDDClipper,
                                         IUnknown* pUnkOuter) = 0;
    virtual HRESULT WINAPI CreatePalette(DWORD dwFlags, LPPALETTEENTRY lpColorTable,
                                         LPDIRECTDRAWPALETTE* lplpDDPalette,
                                         IUnknown* pUnkOuter) = 0;
    virtual HRESULT WINAPI CreateSurface(LPDDSURFACEDESC2 lpDDSurfaceDesc,
                                         LPDIRECTDRAWSURFACE4* lplpDDSurface,
                                         IUnknown* pUnkOuter) = 0;
    virtual HRESULT WINAPI DuplicateSurface(LPDIRECTDRAWSURFACE4 lpDDSurface,
                                            LPDIRECTDRAWSURFACE4* lplpDupDDSurface) = 0;
    virtual HRESULT WINAPI EnumDisplayModes(DWORD dwFlags, LPDDSURFACEDESC2 lpDDSurfaceDesc,
                                            LPVOID lpContext,
                                            LPDDENUMMODESCALLBACK2 lpEnumModesCallback) = 0;
    virtual HRESULT WINAPI FlipToGDISurface() = 0;
    virtual HRESULT WINAPI GetCaps(LPDDCAPS lpDDDriverCaps, LPDDCAPS lpDDHELCaps) = 0;
    virtual HRESULT WINAPI GetDisplayMode(LPDDSURFACEDESC2 lpDDSurfaceDesc) = 0;
    virtual HRESULT WINAPI GetMonitorFrequency(LPDWORD lpdwFrequency) = 0;
    virtual HRESULT WINAPI RestoreDisplayMode() = 0;
    virtual HRESULT WINAPI SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP,
                                          DWORD dwRefreshRate, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI WaitForVerticalBlank(DWORD dwFlags, HANDLE hEvent) = 0;
    virtual HRESULT WINAPI GetAvailableVidMem(LPDDSCAPS2 lpDDSCaps, LPDWORD lpdwTotal,
                                              LPDWORD lpdwFree) = 0;
    // DD_OK while the program may draw: nobody else holds the display and its mode is the one
    // the program set or found.
    virtual HRESULT WINAPI TestCooperativeLevel() = 0;

protected:
    ~IDirectDraw4() = default;
};

// A surface: pixel memory with its description, colour key, palette, clipper and attached
// surfaces. Interfaces of one surface share its reference count.
struct IDirectDrawSurface : IUnknown {
    virtual HRESULT WINAPI AddAttachedSurface(LPDIRECTDRAWSURFACE lpDDSAttachedSurface) = 0;
    // A NULL rectangle means the whole surface. The right and bottom edges lie outside, so a width
    // is right - left, and rectangles of different sizes stretch: 16 x 16 into 32 x 32 doubles
    // each side. For a colour fill the source surface is NULL and lpDDBltFx supplies the colour.
    virtual HRESULT WINAPI Blt(LPRECT lpDestRect, LPDIRECTDRAWSURFACE lpDDSrcSurface,
                               LPRECT lpSrcRect, DWORD dwFlags, LPDDBLTFX lpDDBltFx) = 0;
    // Takes a destination point but no destination rectangle, so the size comes from the source
    // and nothing can be stretched.
    virtual HRESULT WINAPI BltFast(DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE lpDDSrcSurface,
                                   LPRECT lpSrcRect, DWORD dwTrans) = 0;
    // With a NULL target the next surface of the chain is shown. The memory moves between the
    // surfaces, not the interface pointers, so the program goes on drawing through the same back
    // buffer pointer.
    virtual HRESULT WINAPI Flip(LPDIRECTDRAWSURFACE lpDDSurfaceTargetOverride, DWORD dwFlags) = 0;
    // Searches the surfaces attached to this one by capability bits. The pointer returned carries
    // a reference that the caller releases.
    virtual HRESULT WINAPI GetAttachedSurface(LPDDSCAPS lpDDSCaps,
                                              LPDIRECTDRAWSURFACE* lplpDDAttachedSurface) = 0;
    virtual HRESULT WINAPI GetClipper(LPDIRECTDRAWCLIPPER* lplpDDClipper) = 0;
    virtual HRESULT WINAPI GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) = 0;
    // Pairs with ReleaseDC. The surface counts as in use until then, so finish the GDI drawing and
    // release the context before locking or blitting.
    virtual HRESULT WINAPI GetDC(HDC* lphDC) = 0;
    virtual HRESULT WINAPI GetPalette(LPDIRECTDRAWPALETTE* lplpDDPalette) = 0;
    virtual HRESULT WINAPI GetSurfaceDesc(LPDDSURFACEDESC lpDDSurfaceDesc) = 0;
    virtual HRESULT WINAPI IsLost() = 0;
    // Fills the description with the address and pitch of the pixels. With a rectangle, the
    // address is that of its top left pixel, and the pitch is still that of the whole surface.
    virtual HRESULT WINAPI Lock(LPRECT lpDestRect, LPDDSURFACEDESC lpDDSurfaceDesc, DWORD dwFlags,
                                HANDLE hEvent) = 0;
    virtual HRESULT WINAPI ReleaseDC(HDC hDC) = 0;
    // Gives a lost surface its memory back but not its old pixels, so the program must draw them
    // again. IsLost reports DDERR_SURFACELOST while this is needed.
    virtual HRESULT WINAPI Restore() = 0;
    virtual HRESULT WINAPI SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) = 0;
    virtual HRESULT WINAPI SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) = 0;
    virtual HRESULT WINAPI SetPalette(LPDIRECTDRAWPALETTE lpDDPalette) = 0;
    // Takes the address that Lock returned. IDirectDrawSurface4 takes the rectangle instead, so
    // the same argument does not work for both.
    virtual HRESULT WINAPI Unlock(LPVOID lpSurfaceData) = 0;

protected:
    ~IDirectDrawSurface() = default;
};

// Again a separate type: its methods take IDirectDrawSurface2 pointers, so a source or attached
// surface has to be queried for this version first.
struct IDirectDrawSurface2 : IUnknown {
    virtual HRESULT WINAPI AddAttachedSurface(LPDIRECTDRAWSURFACE2 lpDDSAttachedSurface) = 0;
    virtual HRESULT WINAPI Blt(LPRECT lpDestRect, LPDIRECTDRAWSURFACE2 lpDDSrcSurface,
                               LPRECT lpSrcRect, DWORD dwFlags, LPDDBLTFX lpDDBltFx) = 0;
    virtual HRESULT WINAPI BltFast(DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE2 lpDDSrcSurface,
                                   LPRECT lpSrcRect, DWORD dwTrans) = 0;
    virtual HRESULT WINAPI Flip(LPDIRECTDRAWSURFACE2 lpDDSurfaceTargetOverride, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI GetAttachedSurface(LPDDSCAPS lpDDSCaps,
                                              LPDIRECTDRAWSURFACE2* lplpDDAttachedSurface) = 0;
    virtual HRESULT WINAPI GetClipper(LPDIRECTDRAWCLIPPER* lplpDDClipper) = 0;
    virtual HRESULT WINAPI GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) = 0;
    virtual HRESULT WINAPI GetDC(HDC* lphDC) = 0;
    virtual HRESULT WINAPI GetPalette(LPDIRECTDRAWPALETTE* lplpDDPalette) = 0;
    virtual HRESULT WINAPI GetSurfaceDesc(LPDDSURFACEDESC lpDDSurfaceDesc) = 0;
    virtual HRESULT WINAPI IsLost() = 0;
    virtual HRESULT WINAPI Lock(LPRECT lpDestRect, LPDDSURFACEDESC lpDDSurfaceDesc, DWORD dwFlags,
                                HANDLE hEvent) = 0;
    virtual HRESULT WINAPI ReleaseDC(HDC hDC) = 0;
    virtual HRESULT WINAPI Restore() = 0;
    virtual HRESULT WINAPI SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) = 0;
    virtual HRESULT WINAPI SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) = 0;
    virtual HRESULT WINAPI SetPalette(LPDIRECTDRAWPALETTE lpDDPalette) = 0;
    virtual HRESULT WINAPI Unlock(LPVOID lpSurfaceData) = 0;
    // The DirectDraw object that created the surface (an IDirectDraw), with a reference for the
    // caller.
    virtual HRESULT WINAPI GetDDInterface(LPVOID* lplpDD) = 0;

protected:
    ~IDirectDrawSurface2() = default;
};

// Uses DDSURFACEDESC2 and DDSCAPS2 where the older versions use the shorter records. Palettes and
// clippers have a single version and are shared by all of them.
struct IDirectDrawSurface4 : IUnknown {
    virtual HRESULT WINAPI AddAttachedSurface(LPDIRECTDRAWSURFACE4 lpDDSAttachedSurface) = 0;
    virtual HRESULT WINAPI Blt(LPRECT lpDestRect, LPDIRECTDRAWSURFACE4 lpDDSrcSurface,
                               LPRECT lpSrcRect, DWORD dwFlags, LPDDBLTFX lpDDBltFx) = 0;
    virtual HRESULT WINAPI BltFast(DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE4 lpDDSrcSurface,
                                   LPRECT lpSrcRect, DWORD dwTrans) = 0;
    virtual HRESULT WINAPI Flip(LPDIRECTDRAWSURFACE4 lpDDSurfaceTargetOverride, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI GetAttachedSurface(LPDDSCAPS2 lpDDSCaps,
                                              LPDIRECTDRAWSURFACE4* lplpDDAttachedSurface) = 0;
    virtual HRESULT WINAPI GetClipper(LPDIRECTDRAWCLIPPER* lplpDDClipper) = 0;
    virtual HRESULT WINAPI GetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) = 0;
    virtual HRESULT WINAPI GetDC(HDC* lphDC) = 0;
    virtual HRESULT WINAPI GetPalette(LPDIRECTDRAWPALETTE* lplpDDPalette) = 0;
    virtual HRESULT WINAPI GetSurfaceDesc(LPDDSURFACEDESC2 lpDDSurfaceDesc) = 0;
    virtual HRESULT WINAPI IsLost() = 0;
    virtual HRESULT WINAPI Lock(LPRECT lpDestRect, LPDDSURFACEDESC2 lpDDSurfaceDesc, DWORD dwFlags,
                                HANDLE hEvent) = 0;
    virtual HRESULT WINAPI ReleaseDC(HDC hDC) = 0;
    virtual HRESULT WINAPI Restore() = 0;
    virtual HRESULT WINAPI SetClipper(LPDIRECTDRAWCLIPPER lpDDClipper) = 0;
    virtual HRESULT WINAPI SetColorKey(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) = 0;
    virtual HRESULT WINAPI SetPalette(LPDIRECTDRAWPALETTE lpDDPalette) = 0;
    // lpRect: NULL, or the rectangle that was locked.
    virtual HRESULT WINAPI Unlock(LPRECT lpRect) = 0;
    // The DirectDraw object that created the surface (an IDirectDraw4), with a reference for
    // the caller.
    virtual HRESULT WINAPI GetDDInterface(LPVOID* lplpDD) = 0;

protected:
    ~IDirectDrawSurface4() = default;
};

// 256 colours for 8-bit surfaces; attached to the visible surface, they are the display's.
struct IDirectDrawPalette : IUnknown {
    virtual HRESULT WINAPI GetCaps(LPDWORD lpdwCaps) = 0;
    // Reads entries dwBase to dwBase + dwNumEntries - 1 into lpEntries from its start: base 10 and
    // count 236 cover 10 to 245. The range has to lie within the 256 entries.
    virtual HRESULT WINAPI GetEntries(DWORD dwFlags, DWORD dwBase, DWORD dwNumEntries,
                                      LPPALETTEENTRY lpEntries) = 0;
    // lpEntries[0] goes to dwStartingEntry, so the array holds just the entries that change. On an
    // 8-bit display this recolours pixels already drawn, since they store indexes.
    virtual HRESULT WINAPI SetEntries(DWORD dwFlags, DWORD dwStartingEntry, DWORD dwCount,
                                      LPPALETTEENTRY lpEntries) = 0;

protected:
    ~IDirectDrawPalette() = default;
};

// Where blits into a surface may draw: a list of rectangles in surface coordinates, or the
// visible part of a window's client area in screen coordinates.
struct IDirectDrawClipper : IUnknown {
    // The rectangles now (cut to lpRect when it is given). lpClipList NULL: *lpdwSize gets the
    // bytes needed.
    virtual HRESULT WINAPI GetClipList(LPRECT lpRect, LPRGNDATA lpClipList, LPDWORD lpdwSize) = 0;
    // Gives a fixed list of rectangles. SetHWnd is the alternative, where the region follows the
    // window as it moves or is covered. Use one or the other for a clipper.
    virtual HRESULT WINAPI SetClipList(LPRGNDATA lpClipList, DWORD dwFlags) = 0;
    // Since the window's region is in screen coordinates, such a clipper belongs on the primary
    // surface, whose pixels are those of the screen.
    virtual HRESULT WINAPI SetHWnd(DWORD dwFlags, HWND hWnd) = 0;

protected:
    ~IDirectDrawClipper() = default;
};

// The module's functions. lpGUID NULL (or all zero) names the primary display driver.
HRESULT WINAPI DirectDrawCreate(GUID* lpGUID, LPDIRECTDRAW* lplpDD, IUnknown* pUnkOuter);
// Calls back once for each driver, before any DirectDraw object exists. The GUID passed to the
// callback should be copied if it is to be used later with DirectDrawCreate.
HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA lpCallback, LPVOID lpContext);
// dwFlags takes DDENUM_ bits that widen the search beyond the primary device, and the callback
// also gets the monitor of the driver. Both functions stop early when the callback returns
// DDENUMRET_CANCEL.
HRESULT WINAPI DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA lpCallback, LPVOID lpContext,
                                      DWORD dwFlags);
