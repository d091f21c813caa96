#pragma once
// Surface descriptions and pixel formats between the records of the interfaces and the
// machine's pixel formats. The layer works on DDSURFACEDESC2; version-1 and -2 records are
// widened on the way in and narrowed on the way out.
#include <ddraw.h>
#include <machine/Display.h>
#include <machine/PixelFormat.h>

#include <optional>
#include <string>

namespace standin::ddraw {

DDSURFACEDESC2 toCore(const DDSURFACEDESC& desc);
inline DDSURFACEDESC2 toCore(const DDSURFACEDESC2& desc) {
    return desc;
}
// Fills out from desc, keeping out's size field.
void fromCore(const DDSURFACEDESC2& desc, DDSURFACEDESC& out);
void fromCore(const DDSURFACEDESC2& desc, DDSURFACEDESC2& out);
// Whether desc is there and of the size its version takes (a wrong size is logged).
bool sizeOk(const std::string& api, const DDSURFACEDESC* desc);
bool sizeOk(const std::string& api, const DDSURFACEDESC2* desc);
inline DDSCAPS2 toCore(const DDSCAPS& caps) {
    return {caps.dwCaps, 0, 0, 0};
}
inline DDSCAPS2 toCore(const DDSCAPS2& caps) {
    return caps;
}

// The record of a colour format.
DDPIXELFORMAT pixelFormatOf(const machine::PixelFormat& format);

// What a requested pixel format makes: the memory layout, and for z-buffers the bits of a
// pixel as stored (16 or 32).
struct RequestedFormat {
    machine::PixelFormat memory;
    bool zBuffer = false;
};
// None when the record names no format this platform can make surfaces of (empty, FourCC,
// luminance, bump maps, inconsistent masks).
std::optional<RequestedFormat> requestedFormat(const DDPIXELFORMAT& format);

// The description of a display mode as the mode enumeration and GetDisplayMode give it.
DDSURFACEDESC2 modeDescription(machine::Display& display, const machine::DisplayMode& mode,
                               DWORD refresh);

} // namespace standin::ddraw
