/*
 * Converts between the records callers pass and the forms the layer works with: version-1
 * descriptions to and from DDSURFACEDESC2, and DDPIXELFORMAT to and from the machine's bit masks.
 * sizeOk checks a caller's record before its fields are relied on, toCore widens it, and fromCore
 * writes an answer back in the caller's version. requestedFormat is the strict direction, refusing
 * inconsistent records, while pixelFormatOf describes a format that already exists. No state is
 * kept between calls.
 */
#include "Descriptions.h"

#include "CallLog.h"

#include <bit>
#include <cstring>

namespace standin::ddraw {
namespace {

// The fields both versions share, in the same places up to the capabilities.
template <class From, class To> void copyCommon(const From& from, To& to) {
    // dwSize is left to the callers because it differs between the versions. Of the capabilities
    // only dwCaps is common: the other words stay zero when widening and are lost when narrowing.
    to.dwFlags = from.dwFlags;
    to.dwHeight = from.dwHeight;
    to.dwWidth = from.dwWidth;
    to.lPitch = from.lPitch;
    to.dwBackBufferCount = from.dwBackBufferCount;
    to.dwMipMapCount = from.dwMipMapCount;
    to.dwAlphaBitDepth = from.dwAlphaBitDepth;
    to.lpSurface = from.lpSurface;
    to.ddckCKDestOverlay = from.ddckCKDestOverlay;
    to.ddckCKDestBlt = from.ddckCKDestBlt;
    to.ddckCKSrcOverlay = from.ddckCKSrcOverlay;
    to.ddckCKSrcBlt = from.ddckCKSrcBlt;
    to.ddpfPixelFormat = from.ddpfPixelFormat;
    to.ddsCaps.dwCaps = from.ddsCaps.dwCaps;
}

bool contiguous(uint32_t mask) {
    // Zero has to go first: it has 32 trailing zeros, and shifting a 32-bit value by 32 is
    // undefined.
    if (mask == 0) return false;
    const uint32_t shifted = mask >> std::countr_zero(mask);
    // A solid run of ones shares no bit with itself plus one. 0x7E0 shifts down to 0x3F, and 0x3F
    // & 0x40 is 0; 0x500 shifts down to 5, and 5 & 6 is 4, so it is refused.
    return (shifted & (shifted + 1)) == 0;
}

uint32_t pixelBits(int bits) {
    // A shift by 32 would be undefined, hence the separate case. 16 bits give 0xFFFF.
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

std::optional<RequestedFormat> colourFormat(const DDPIXELFORMAT& f) {
    const int bits = int(f.dwRGBBitCount);
    if (bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    // The alpha mask counts only when the flag announces it; otherwise whatever the field holds is
    // ignored.
    const uint32_t alpha = (f.dwFlags & DDPF_ALPHAPIXELS) ? f.dwRGBAlphaBitMask : 0;
    const uint32_t masks[] = {f.dwRBitMask, f.dwGBitMask, f.dwBBitMask};
    uint32_t seen = 0;
    for (uint32_t m : masks) {
        // Each mask must be one solid run, overlap no earlier mask and fit in the pixel. 0xF800,
        // 0x07E0 and 0x001F pass for 16 bits.
        if (!contiguous(m) || (m & seen) || (m & ~pixelBits(bits))) return std::nullopt;
        seen |= m;
    }
    if ((f.dwFlags & DDPF_ALPHAPIXELS) &&
        (!contiguous(alpha) || (alpha & seen) || (alpha & ~pixelBits(bits))))
        return std::nullopt;
    return RequestedFormat{{bits, f.dwRBitMask, f.dwGBitMask, f.dwBBitMask, alpha}, false};
}

std::optional<RequestedFormat> zFormat(const DDPIXELFORMAT& f) {
    const DWORD depth = f.dwZBufferBitDepth;
    if (depth != 16 && depth != 24 && depth != 32) return std::nullopt;
    // The stencil bits are part of the depth count, so at least one bit must remain for depth: 32
    // with 8 passes, 16 with 16 does not.
    if ((f.dwFlags & DDPF_STENCILBUFFER) && f.dwStencilBitDepth >= depth) return std::nullopt;
    // A 24-bit depth is stored in 32-bit words, like a 32-bit one.
    return RequestedFormat{machine::PixelFormat::indexed(depth == 16 ? 16 : 32), true};
}

} // namespace

bool sizeOk(const std::string& api, const DDSURFACEDESC* desc) {
    static constexpr machine::RecordSize size{"DDSURFACEDESC", "dwSize", "DDSURFACEDESC_SIZE",
                                              DDSURFACEDESC_SIZE};
    // The null test comes first because the size check reads through the pointer.
    return desc && sizeFieldOk(api, size, desc->dwSize);
}

bool sizeOk(const std::string& api, const DDSURFACEDESC2* desc) {
    static constexpr machine::RecordSize size{"DDSURFACEDESC2", "dwSize", "DDSURFACEDESC2_SIZE",
                                              DDSURFACEDESC2_SIZE};
    return desc && sizeFieldOk(api, size, desc->dwSize);
}

DDSURFACEDESC2 toCore(const DDSURFACEDESC& desc) {
    DDSURFACEDESC2 out{};
    out.dwSize = DDSURFACEDESC2_SIZE;
    copyCommon(desc, out);
    return out;
}

void fromCore(const DDSURFACEDESC2& desc, DDSURFACEDESC& out) {
    // Saved because the assignment below overwrites the whole record, the caller's size included.
    const DWORD size = out.dwSize;
    out = DDSURFACEDESC{};
    copyCommon(desc, out);
    out.dwSize = size;
}

void fromCore(const DDSURFACEDESC2& desc, DDSURFACEDESC2& out) {
    const DWORD size = out.dwSize;
    out = desc;
    out.dwSize = size;
}

DDPIXELFORMAT pixelFormatOf(const machine::PixelFormat& format) {
    DDPIXELFORMAT f{};
    f.dwSize = DDPIXELFORMAT_SIZE;
    f.dwRGBBitCount = DWORD(format.bitsPerPixel);
    f.dwFlags = DDPF_RGB;
    // Paletted formats carry no masks, as their pixels are palette indices.
    switch (format.bitsPerPixel) {
    case 1:
        f.dwFlags |= DDPF_PALETTEINDEXED1;
        break;
    case 4:
        f.dwFlags |= DDPF_PALETTEINDEXED4;
        break;
    case 8:
        f.dwFlags |= DDPF_PALETTEINDEXED8;
        break;
    default:
        f.dwRBitMask = format.redMask;
        f.dwGBitMask = format.greenMask;
        f.dwBBitMask = format.blueMask;
        f.dwRGBAlphaBitMask = format.alphaMask;
        if (format.alphaMask) f.dwFlags |= DDPF_ALPHAPIXELS;
    }
    return f;
}

std::optional<RequestedFormat> requestedFormat(const DDPIXELFORMAT& f) {
    constexpr DWORD kUnsupported =
        DDPF_FOURCC | DDPF_LUMINANCE | DDPF_BUMPLUMINANCE | DDPF_BUMPDUDV;
    // Tested before the rest, so a record that combines FourCC with an RGB flag is refused and not
    // read as RGB.
    if (f.dwFlags & kUnsupported) return std::nullopt;
    if (f.dwFlags & DDPF_ZBUFFER) return zFormat(f);
    const struct {
        DWORD flag;
        int bits;
    } indexed[] = {{DDPF_PALETTEINDEXED1, 1}, {DDPF_PALETTEINDEXED4, 4}, {DDPF_PALETTEINDEXED8, 8}};
    // Comes before the RGB test because paletted records may carry DDPF_RGB as well, as those from
    // pixelFormatOf do, and colourFormat refuses 8 bits. The first flag found decides, and the bit
    // count must agree: PALETTEINDEXED8 with a count of 16 gives none.
    for (const auto& i : indexed)
        if (f.dwFlags & i.flag)
            return f.dwRGBBitCount == DWORD(i.bits)
                       ? std::optional(RequestedFormat{machine::PixelFormat::indexed(i.bits)})
                       : std::nullopt;
    if (f.dwFlags & DDPF_RGB) return colourFormat(f);
    return std::nullopt;
}

DDSURFACEDESC2 modeDescription(machine::Display& display, const machine::DisplayMode& mode,
                               DWORD refresh) {
    DDSURFACEDESC2 d{};
    d.dwSize = DDSURFACEDESC2_SIZE;
    // The refresh rate is flagged as present even when it is 0, as in the mode enumeration.
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    d.dwWidth = DWORD(mode.width);
    d.dwHeight = DWORD(mode.height);
    d.lPitch = display.pitchOf(mode.width, mode.bitsPerPixel);
    d.dwRefreshRate = refresh;
    d.ddpfPixelFormat = pixelFormatOf(display.formatOf(mode.bitsPerPixel));
    return d;
}

} // namespace standin::ddraw
