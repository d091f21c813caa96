#pragma once
// What the 3D layer reads of DirectDraw's surfaces.
//
// The DirectDraw layer implements D3DSurfaceAccess for each of its surfaces and answers
// QueryInterface(IID_StandinD3DSurfaceAccess) on IDirectDrawSurface4 with it, adding a reference
// to the surface (the 3D layer gives it back with surface()->Release()).
#include <d3d.h>
#include <machine/PixelFormat.h>

#include <array>
#include <cstdint>
#include <optional>

// Not a COM interface: the query hands out a D3DSurfaceAccess*, never an IUnknown.
inline constexpr GUID IID_StandinD3DSurfaceAccess = {
    0x5D3A0001, 0x7A11, 0x4C0E, {0x9B, 0x21, 0x3D, 0x00, 0x51, 0x7A, 0x66, 0x01}};

namespace standin::ddraw {

// What the 3D layer reads of a DirectDraw surface. Every answer describes the surface now: a
// flip moves memory behind a stable interface, a restore gives it back.
class D3DSurfaceAccess {
public:
    // The surface's COM interface (the reference the query added is released through it).
    virtual IDirectDrawSurface4* surface() = 0;
    // DDSCAPS_* of the surface: 3DDEVICE, VIDEOMEMORY, SYSTEMMEMORY, ZBUFFER, TEXTURE.
    virtual DWORD caps() = 0;
    // The surface memory was lost and not restored yet.
    virtual bool lost() = 0;
    // The surface's pixels. For a z-buffer the format's bitsPerPixel is the word size (16 or
    // 32) and depthMask() says where the depth sits.
    virtual machine::PixelBuffer pixels() = 0;
    // For z-buffers: the dwZBitMask of the surface's pixel format.
    virtual uint32_t depthMask() = 0;
    // For 8-bit surfaces: the colours of the attached palette as 0xAARRGGBB (alpha 0xFF unless
    // the palette holds alpha), or null without a palette.
    virtual const std::array<uint32_t, 256>* palette() = 0;
    // The source colour key set on the surface, if any.
    virtual std::optional<DDCOLORKEY> sourceColourKey() = 0;
    // The z-buffer surface attached to this one, or null. No reference is added: the surface
    // holds its attachment.
    virtual D3DSurfaceAccess* attachedZBuffer() = 0;

protected:
    ~D3DSurfaceAccess() = default;
};

} // namespace standin::ddraw
