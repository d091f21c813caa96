#pragma once
#include "machine/PixelFormat.h"

#include <windef.h>

#include <cstdint>
#include <vector>

// The pixel engine behind Blt and BltFast: copies, colour-keyed copies, mirrors, nearest-neighbour
// stretches and colour fills between pixel buffers of one format, at 8, 16, 24 and 32 bits per
// pixel (1 and 4 bits work too, through the per-pixel loops). The callers have already clipped
// and checked everything: rectangles are half-open, the source rectangle and the written part
// of the destination lie inside their buffers, pitches are positive and both buffers have the
// same pixel format.
namespace standin::ddraw::blit {

// What a blit does besides copying.
struct Effects {
    // Source pixels whose raw value equals key leave the destination unchanged. Only the
    // pixel's own bits compare (bits 0-23 at 24 bpp).
    bool keySource = false;
    uint32_t key = 0;
    bool mirrorLeftRight = false;
    bool mirrorUpDown = false;
};

// Nearest-neighbour sampling, the one rule of every stretch: destination pixel i of destSize
// shows source pixel floor((i + 1/2) * sourceSize / destSize), the source pixel under the
// destination pixel's centre. Equal sizes map i to i; a mirrored axis shows source pixel
// sourceSize - 1 - sample instead, so a mirrored stretch is the stretch of the mirrored source.
inline int sampleOf(int i, int destSize, int sourceSize) {
    return int((2 * int64_t(i) + 1) * sourceSize / (2 * int64_t(destSize)));
}

// A set of blit routines. Every blit behaves as if the whole source rectangle were read before
// the first destination pixel is written, so source and destination may overlap in one buffer:
// plain copies order their rows like memmove, every other overlapping blit reads through a
// temporary copy of the source rectangle.
class Blitter {
public:
    virtual ~Blitter() = default;
    virtual const char* name() const = 0;

    // Puts sourceRect of source onto destRect of dest, stretched when the sizes differ, with
    // effects; only destination pixels inside clip are written (clip is cut to destRect; the
    // sampling follows the whole rectangles, so clipped pieces of one blit fit seamlessly).
    // Returns the number of source bytes read: the distinct source pixels the written
    // destination pixels show, times the bytes of a pixel.
    virtual int64_t blit(const machine::PixelBuffer& dest, const RECT& destRect,
                         const machine::PixelBuffer& source, const RECT& sourceRect,
                         const Effects& effects, const RECT& clip) const = 0;
    int64_t blit(const machine::PixelBuffer& dest, const RECT& destRect,
                 const machine::PixelBuffer& source, const RECT& sourceRect,
                 const Effects& effects = {}) const {
        return blit(dest, destRect, source, sourceRect, effects, destRect);
    }

    // Sets every pixel of rect to raw, cut to the pixel's width.
    virtual void fill(const machine::PixelBuffer& dest, const RECT& rect, uint32_t raw) const = 0;
};

// The fastest blitter this processor runs, chosen on first use.
const Blitter& fastBlitter();
// Per-pixel loops over readPixel and writePixel: the meaning every fast blitter must match.
const Blitter& referenceBlitter();
// Every fast blitter this processor can run (the fastest among them).
std::vector<const Blitter*> fastBlitters();

} // namespace standin::ddraw::blit
