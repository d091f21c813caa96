// Blt and BltFast: checks in the order the interface promises, clipping by the destination's
// clipper, then the blitter engine; the work is charged to the machine's cost model.
#include "CallLog.h"
#include "Clipper.h"
#include <sdk/Rects.h>
#include "Surface.h"
#include <ddraw/blit/Blitter.h>

#include <limits>

namespace standin::ddraw {
namespace {

RECT wholeOf(const Storage& s) {
    return sdk::wholeOf(s.width, s.height);
}

// System memory on either side decides the cost: a copy from video to system counts as
// SystemToVideo too, and so does one between two system surfaces. Framebuffer and video storage
// are treated alike.
machine::Transfer transferOf(const Storage& dest, const Storage& source) {
    return dest.kind == MemoryKind::System || source.kind == MemoryKind::System
               ? machine::Transfer::SystemToVideo
               : machine::Transfer::VideoToVideo;
}

} // namespace

// Checks run in a fixed order, owner, planned fault, flags, effects record, source, colour key,
// and the first that fails decides the code returned. A null rectangle stands for the whole
// surface. The call then goes to fill or to blitFrom, which check the rectangles and the state of
// the storage.
HRESULT Surface::blt(const std::string& api, const RECT* destRect, Surface* source,
                     const RECT* sourceRect, DWORD flags, const DDBLTFX* fx) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    // The text of the arguments is built only while a fault is pending for this call. A taken
    // fault wins over the checks below but not over the missing owner above.
    if (machine_.faults().pending(api))
        if (auto code = machine_.takeFault(api, describe(destRect) + " " + describe(Hex{flags})))
            return *code;
    constexpr DWORD kKnown = DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRC | DDBLT_WAIT;
    if (flags & ~kKnown) return DDERR_UNSUPPORTED;
    static constexpr machine::RecordSize fxSize{"DDBLTFX", "dwSize", "DDBLTFX_SIZE", DDBLTFX_SIZE};
    // A record that is passed must have the right size even if no flag uses it; a colour fill or
    // DDBLT_DDFX also needs it to be there, which is what lets the lines below read fx unchecked.
    if ((fx && !sizeFieldOk(api, fxSize, fx->dwSize)) ||
        ((flags & (DDBLT_COLORFILL | DDBLT_DDFX)) && !fx))
        return DDERR_INVALIDPARAMS;
    const RECT dest = destRect ? *destRect : wholeOf(storage());
    // A fill returns before source is looked at, so a null source is no error here.
    if (flags & DDBLT_COLORFILL) {
        if (flags & (DDBLT_KEYSRC | DDBLT_DDFX)) return DDERR_INVALIDPARAMS;
        return fill(api, dest, fx->dwFillColor);
    }
    if (!source) return DDERR_INVALIDPARAMS;
    if (!source->owner_) return DDERR_INVALIDOBJECT;
    // Without DDBLT_DDFX the field is not read, so stale bits in it neither mirror nor fail the
    // call.
    const DWORD ddfx = (flags & DDBLT_DDFX) ? fx->dwDDFX : 0;
    if (ddfx & ~DWORD(DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN)) return DDERR_UNSUPPORTED;
    const bool keyed = flags & DDBLT_KEYSRC;
    if (keyed && !source->sourceKey_) return DDERR_NOCOLORKEY;
    const RECT src = sourceRect ? *sourceRect : wholeOf(source->storage());
    return blitFrom(api, dest, *source, src, keyed, ddfx & DDBLTFX_MIRRORLEFTRIGHT,
                    ddfx & DDBLTFX_MIRRORUPDOWN, true, flags);
}

// Copies without scaling: the destination takes its size from the source rectangle, placed at x,
// y. There is no clipping, so a surface with a clipper refuses the call and blitFrom wants the
// destination wholly inside.
HRESULT Surface::bltFast(const std::string& api, DWORD x, DWORD y, Surface* source,
                         const RECT* sourceRect, DWORD flags) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (machine_.faults().pending(api))
        if (auto code = machine_.takeFault(api, describe(x) + " " + describe(y))) return *code;
    if (clipper_) return DDERR_BLTFASTCANTCLIP;
    if (flags & ~DWORD(DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT)) return DDERR_UNSUPPORTED;
    if (!source) return DDERR_INVALIDPARAMS;
    if (!source->owner_) return DDERR_INVALIDOBJECT;
    const bool keyed = flags & DDBLTFAST_SRCCOLORKEY;
    if (keyed && !source->sourceKey_) return DDERR_NOCOLORKEY;
    const RECT src = sourceRect ? *sourceRect : wholeOf(source->storage());
    // 64-bit sums keep a large position from wrapping. With x = 4294967280 and a width of 32, a
    // 32-bit sum would give 16; here right is 4294967312, above 2147483647, and the call is
    // refused before the casts to LONG.
    const int64_t right = int64_t(x) + (int64_t(src.right) - src.left);
    const int64_t bottom = int64_t(y) + (int64_t(src.bottom) - src.top);
    constexpr int64_t kMax = std::numeric_limits<LONG>::max();
    if (x > kMax || y > kMax || right > kMax || bottom > kMax) return DDERR_INVALIDRECT;
    const RECT dest{LONG(x), LONG(y), LONG(right), LONG(bottom)};
    return blitFrom(api, dest, *source, src, keyed, false, false, false, flags);
}

// Common end of blt and bltFast. Callers have checked both owners, and may set keyed only when the
// source has a colour key, since the key is dereferenced here.
HRESULT Surface::blitFrom(const std::string& api, const RECT& dest, Surface& source,
                          const RECT& src, bool keyed, bool mirrorLeftRight, bool mirrorUpDown,
                          bool clipped, uint32_t present) {
    if (auto refused = unusable(api)) return *refused;
    if (auto refused = source.unusable(api)) return *refused;
    Storage& d = storage();
    Storage& s = source.storage();
    if (sdk::isEmpty(dest) || sdk::isEmpty(src) || !sdk::inside(src, wholeOf(s))) return DDERR_INVALIDRECT;
    if (!(d.format == s.format)) return DDERR_INVALIDPIXELFORMAT;
    const std::vector<RECT>* clip = nullptr;
    // With a clipper the destination may reach past the surface, as the pieces are cut to it
    // below. A null list is an error; an empty one draws nothing and still succeeds.
    if (clipped && clipper_) {
        clip = clipper_->rectangles();
        if (!clip) return DDERR_NOCLIPLIST;
    } else if (!sdk::inside(dest, wholeOf(d))) {
        return DDERR_INVALIDRECT;
    }

    const machine::PixelBuffer to = d.pixels();
    machine::PixelBuffer from = s.pixels();
    const blit::Effects effects{keyed, keyed ? *source.sourceKey_ : 0, mirrorLeftRight,
                                mirrorUpDown};
    const blit::Blitter& blitter = blit::fastBlitter();
    int64_t bytes = 0;
    if (!clip) {
        bytes = blitter.blit(to, dest, from, src, effects, dest);
    } else {
        // Pieces of one blit that reads memory it writes read the source as it was before.
        RECT fromRect = src;
        std::vector<uint8_t> copy;
        // With several pieces, an early one could overwrite pixels a later one still has to read.
        // A single piece has no successor, so it skips the copy.
        if (clip->size() > 1 && from.bits == to.bits) {
            const int w = src.right - src.left;
            const int h = src.bottom - src.top;
            const int pitch = int(s.format.rowBytes(w));
            copy.resize(size_t(pitch) * size_t(h));
            const machine::PixelBuffer before{copy.data(), w, h, pitch, s.format};
            // The copy holds just the source rectangle, so coordinates start again at zero:
            // {10,20,110,70} becomes {0,0,100,50}.
            fromRect = sdk::wholeOf(w, h);
            blitter.blit(before, fromRect, from, src);
            from = before;
        }
        // The blitter gets the full dest beside each piece, so clipping doesn't change the scale.
        // On a 640x480 surface, dest {600,0,700,100} is cut to {600,0,640,100}; a clip rectangle
        // {0,0,620,50} then leaves {600,0,620,50} to write.
        const RECT bounds = sdk::intersection(dest, wholeOf(d));
        for (const RECT& c : *clip) {
            const RECT piece = sdk::intersection(c, bounds);
            if (!sdk::isEmpty(piece)) bytes += blitter.blit(to, dest, from, fromRect, effects, piece);
        }
    }
    // Bytes are those of the visible pieces; the temporary copy above is not charged.
    machine_.chargeTransfer(transferOf(d, s), bytes);
    if (d.onScreen()) machine_.display().presented("blt", present);
    return DD_OK;
}

// Follows the same clipping rules as blitFrom, but has no source to check and reports a screen
// change through markChanged instead of presented.
HRESULT Surface::fill(const std::string& api, const RECT& dest, uint32_t raw) {
    if (auto refused = unusable(api)) return *refused;
    Storage& d = storage();
    if (sdk::isEmpty(dest)) return DDERR_INVALIDRECT;
    const RECT bounds = wholeOf(d);
    const std::vector<RECT>* clip = nullptr;
    if (clipper_) {
        clip = clipper_->rectangles();
        if (!clip) return DDERR_NOCLIPLIST;
    } else if (!sdk::inside(dest, bounds)) {
        return DDERR_INVALIDRECT;
    }
    const machine::PixelBuffer to = d.pixels();
    const blit::Blitter& blitter = blit::fastBlitter();
    int64_t bytes = 0;
    // Adds up bytes as row size times height of the piece drawn, so parts that are clipped away
    // cost nothing.
    const auto fillPiece = [&](const RECT& piece) {
        blitter.fill(to, piece, raw);
        bytes += d.format.rowBytes(piece.right - piece.left) * (piece.bottom - piece.top);
    };
    if (!clip) {
        fillPiece(dest);
    } else {
        const RECT cut = sdk::intersection(dest, bounds);
        for (const RECT& c : *clip)
            if (const RECT piece = sdk::intersection(c, cut); !sdk::isEmpty(piece)) fillPiece(piece);
    }
    machine_.chargeTransfer(machine::Transfer::Fill, bytes);
    if (d.onScreen()) machine_.display().markChanged();
    return DD_OK;
}

} // namespace standin::ddraw
