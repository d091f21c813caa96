// CreateSurface: primaries (the framebuffer), flip chains (the framebuffer and buffers charged to
// video memory), offscreen, texture and z-buffer surfaces in video or system memory. A request
// that does not fit its memory fails; nothing falls back to another kind.
#include "CallLog.h"
#include "Descriptions.h"
#include "Surface.h"

#include <cstdio>

namespace standin::ddraw {
namespace {

constexpr int kMaxSide = 16384;
// The side limit alone would still allow 16384x16384, which at four bytes a pixel is 1 GiB; this
// caps one plain surface at 268435456 bytes.
constexpr int64_t kMaxBytes = int64_t(256) << 20;
constexpr DWORD kKnownFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_BACKBUFFERCOUNT |
                              DDSD_PIXELFORMAT | DDSD_CKSRCBLT | DDSD_TEXTURESTAGE;
constexpr DWORD kKnownCaps = DDSCAPS_COMPLEX | DDSCAPS_FLIP | DDSCAPS_OFFSCREENPLAIN |
                             DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE |
                             DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | DDSCAPS_ZBUFFER;
// A request may name one of these or neither; naming both is refused in createSurface.
constexpr DWORD kMemoryCaps = DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY;

const char* memoryName(MemoryKind kind) {
    switch (kind) {
    case MemoryKind::Framebuffer:
        return "framebuffer";
    case MemoryKind::Video:
        return "video";
    case MemoryKind::System:
        return "system";
    }
    return "";
}

// Where a request's memory goes.
MemoryKind memoryOf(const DDSCAPS2& caps) {
    // The order matters: a primary counts as framebuffer whatever else it asks for, and a managed
    // texture goes to system memory even if it names video memory. A request that names nothing
    // gets video memory.
    if (caps.dwCaps & DDSCAPS_PRIMARYSURFACE) return MemoryKind::Framebuffer;
    if ((caps.dwCaps & DDSCAPS_SYSTEMMEMORY) || (caps.dwCaps2 & DDSCAPS2_TEXTUREMANAGE))
        return MemoryKind::System;
    return MemoryKind::Video;
}

// Serves both the fault and the log. A width or height whose flag is not set prints as 0, because
// the caller need not have filled that field.
std::string requestText(const DDSURFACEDESC2& desc, const DDSCAPS2& caps) {
    char text[96];
    std::snprintf(text, sizeof text, "caps=0x%X memory=%s %ux%u", caps.dwCaps,
                  memoryName(memoryOf(caps)), (desc.dwFlags & DDSD_WIDTH) ? desc.dwWidth : 0,
                  (desc.dwFlags & DDSD_HEIGHT) ? desc.dwHeight : 0);
    return text;
}

} // namespace

// Makes the checks common to all kinds, then hands over to createPrimary or createPlain. The
// caller must pass out pointing at a null pointer: it is written on success alone, yet the log
// below reads it after failures too.
HRESULT DirectDraw::createSurface(const std::string& api, const DDSURFACEDESC2& desc,
                                  Surface** out) {
    // Without DDSD_CAPS the field is ignored and the caps are zero, which asks for a plain surface
    // in video memory.
    const DDSCAPS2 caps = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps : DDSCAPS2{};
    HRESULT hr = DD_OK;
    // A fault is kept in hr rather than returned, so that the failed request still reaches the
    // log.
    if (machine_.faults().pending(api))
        if (auto code = machine_.takeFault(api, requestText(desc, caps))) hr = *code;
    if (hr == DD_OK) {
        // Unknown flags are reported before bad caps. The caps test also refuses both memory kinds
        // at once, and DDSCAPS2_TEXTUREMANAGE on anything but a texture.
        if (auto refused = needLevel())
            hr = *refused;
        else if ((desc.dwFlags & ~kKnownFlags) || (caps.dwCaps3 | caps.dwCaps4))
            hr = DDERR_INVALIDPARAMS;
        else if ((caps.dwCaps & ~kKnownCaps) || (caps.dwCaps & kMemoryCaps) == kMemoryCaps ||
                 (caps.dwCaps2 & ~DWORD(DDSCAPS2_TEXTUREMANAGE)) ||
                 ((caps.dwCaps2 & DDSCAPS2_TEXTUREMANAGE) && !(caps.dwCaps & DDSCAPS_TEXTURE)))
            hr = DDERR_INVALIDCAPS;
        else
            hr = (caps.dwCaps & DDSCAPS_PRIMARYSURFACE) ? createPrimary(desc, caps, out)
                                                        : createPlain(api, desc, caps, out);
    }
    if (machine_.profile().flag("ddraw.log_surfaces")) {
        char result[16];
        std::snprintf(result, sizeof result, "0x%08X", uint32_t(hr));
        machine_.record("surface",
                        "create " + requestText(desc, caps) + " " + result +
                            (*out ? std::string(" #").append(std::to_string((*out)->id())) : ""));
    }
    return hr;
}

// Makes a lone framebuffer surface or a flip chain. Size and format come from the framebuffer, so
// a request that sets them is refused. primary_ is assigned once nothing more can fail.
HRESULT DirectDraw::createPrimary(const DDSURFACEDESC2& desc, const DDSCAPS2& caps, Surface** out) {
    constexpr DWORD kNotForPrimaries =
        DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_TEXTURE | DDSCAPS_ZBUFFER;
    if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE))
        return DDERR_INVALIDPARAMS;
    if ((caps.dwCaps & kNotForPrimaries) || caps.dwCaps2) return DDERR_INVALIDCAPS;
    const bool flips = caps.dwCaps & DDSCAPS_FLIP;
    const bool counted = desc.dwFlags & DDSD_BACKBUFFERCOUNT;
    // DDSCAPS_FLIP, DDSCAPS_COMPLEX and a back buffer count belong together: a request has all
    // three or none.
    if (flips != bool(caps.dwCaps & DDSCAPS_COMPLEX) || flips != counted) return DDERR_INVALIDCAPS;
    if (flips && (desc.dwBackBufferCount < 1 || desc.dwBackBufferCount > 3))
        return DDERR_INVALIDPARAMS;
    if (primary_) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    const DDSCAPS2 reported{(caps.dwCaps & ~DWORD(DDSCAPS_VIDEOMEMORY)) | DDSCAPS_VIDEOMEMORY, 0, 0,
                            0};
    auto framebuffer = std::make_shared<Storage>(machine_);
    if (!flips) {
        const DDPIXELFORMAT format = pixelFormatOf(framebuffer->format);
        primary_ = new Surface(*this, reported, format, 0, std::move(framebuffer));
        *out = primary_;
        return DD_OK;
    }

    machine::Display& display = machine_.display();
    // Only a flip chain needs exclusive mode; the lone primary above has already returned.
    if (!exclusive() || display.takenByOther() || display.exclusiveSuspended())
        return DDERR_NOEXCLUSIVEMODE;
    auto chain = std::make_shared<Chain>();
    chain->buffers.push_back(framebuffer);
    // A driver that keeps back buffers in system memory charges nothing for them.
    const bool systemBackBuffers = machine_.profile().flag("ddraw.system_back_buffers");
    for (DWORD i = 0; i < desc.dwBackBufferCount; ++i) {
        // Back buffers copy the size, pitch and format of the framebuffer, so that the chain's
        // memory can change places in a flip.
        const Storage& f = *framebuffer;
        std::optional<int> reservation;
        if (!systemBackBuffers) {
            reservation =
                display.reserveVideoMemory(f.bytes(), "back buffer " + machine::modeText(f.mode));
            if (!reservation) return DDERR_OUTOFVIDEOMEMORY; // the buffers made so far go back
        }
        chain->buffers.push_back(std::make_shared<Storage>(
            machine_, systemBackBuffers ? MemoryKind::System : MemoryKind::Video, f.width,
            f.height, f.pitch, f.format, reservation));
        chain->buffers.back()->flippable = true;
    }
    const DWORD shared = caps.dwCaps & DDSCAPS_3DDEVICE;
    // Surfaces are made after the last reservation has succeeded, so running out of video memory
    // above leaves no half-built chain. The loop includes the count itself: two back buffers give
    // members 0, 1 and 2.
    for (size_t i = 0; i <= desc.dwBackBufferCount; ++i) {
        const DWORD memory =
            i > 0 && systemBackBuffers ? DDSCAPS_SYSTEMMEMORY : DDSCAPS_VIDEOMEMORY;
        DWORD memberCaps = DDSCAPS_FLIP | DDSCAPS_COMPLEX | memory | shared;
        // Member 0 is the primary and member 1 the back buffer; later members carry neither cap.
        if (i == 0) memberCaps |= DDSCAPS_PRIMARYSURFACE;
        if (i == 1) memberCaps |= DDSCAPS_BACKBUFFER;
        chain->members.push_back(new Surface(*this, {memberCaps, 0, 0, 0}, chain, i));
    }
    primary_ = chain->members[0];
    *out = primary_;
    return DD_OK;
}

// Makes a single surface outside any chain. Everything is checked before video memory is reserved,
// and the reservation then goes to the storage.
HRESULT DirectDraw::createPlain(const std::string& api, const DDSURFACEDESC2& desc,
                                const DDSCAPS2& caps, Surface** out) {
    if ((caps.dwCaps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX)) || (desc.dwFlags & DDSD_BACKBUFFERCOUNT))
        return DDERR_INVALIDCAPS;
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
        desc.dwWidth == 0 || desc.dwHeight == 0)
        return DDERR_INVALIDPARAMS;
    // Compared as DWORD before the casts below, so a huge value can't turn into a negative int.
    if (desc.dwWidth > DWORD(kMaxSide) || desc.dwHeight > DWORD(kMaxSide)) return DDERR_OUTOFMEMORY;
    const int width = int(desc.dwWidth);
    const int height = int(desc.dwHeight);

    machine::Display& display = machine_.display();
    const bool zCaps = caps.dwCaps & DDSCAPS_ZBUFFER;
    // The format of the current display mode is the default for a request that names none.
    machine::PixelFormat format = display.formatOf(display.mode().bitsPerPixel);
    DDPIXELFORMAT reportedFormat = pixelFormatOf(format);
    if (desc.dwFlags & DDSD_PIXELFORMAT) {
        static constexpr machine::RecordSize formatSize{"DDPIXELFORMAT", "dwSize",
                                                        "DDPIXELFORMAT_SIZE", DDPIXELFORMAT_SIZE};
        if (!sizeFieldOk(api, formatSize, desc.ddpfPixelFormat.dwSize)) return DDERR_INVALIDPARAMS;
        const auto requested = requestedFormat(desc.ddpfPixelFormat);
        // Must agree both ways: a depth format needs DDSCAPS_ZBUFFER, and that cap needs a depth
        // format.
        if (!requested || requested->zBuffer != zCaps) return DDERR_INVALIDPIXELFORMAT;
        format = requested->memory;
        // A z-buffer reports the format record just as requested; other surfaces report one
        // rebuilt from the memory format.
        reportedFormat = zCaps ? desc.ddpfPixelFormat : pixelFormatOf(format);
    } else if (zCaps) {
        // The display's colour format can't serve as depth, so a z-buffer has to name its own.
        return DDERR_INVALIDPIXELFORMAT;
    }

    const int pitch = display.pitchOf(int(format.rowBytes(width)), 8);
    // Widened before multiplying, as the largest sides would overflow an int.
    const int64_t bytes = int64_t(pitch) * height;
    if (bytes > kMaxBytes) return DDERR_OUTOFMEMORY;
    const MemoryKind kind = memoryOf(caps);
    std::optional<int> reservation;
    // System memory takes no reservation. When video memory is full the request fails, even if it
    // did not name video memory.
    if (kind == MemoryKind::Video) {
        reservation = display.reserveVideoMemory(bytes, "surface " + std::to_string(width) + "x" +
                                                            std::to_string(height));
        if (!reservation) return DDERR_OUTOFVIDEOMEMORY;
    }
    auto storage =
        std::make_shared<Storage>(machine_, kind, width, height, pitch, format, reservation);
    // Reports where the memory really is, not what was asked: a managed texture that named video
    // memory comes back with DDSCAPS_SYSTEMMEMORY.
    const DDSCAPS2 reported{
        (caps.dwCaps & ~kMemoryCaps) |
            (kind == MemoryKind::Video ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY),
        caps.dwCaps2, 0, 0};
    const DWORD stage = (desc.dwFlags & DDSD_TEXTURESTAGE) ? desc.dwTextureStage : 0;
    auto* surface = new Surface(*this, reported, reportedFormat, stage, std::move(storage));
    if (desc.dwFlags & DDSD_CKSRCBLT) {
        const DDCOLORKEY key = desc.ddckCKSrcBlt;
        surface->setColorKey(DDCKEY_SRCBLT, &key);
    }
    *out = surface;
    return DD_OK;
}

} // namespace standin::ddraw
