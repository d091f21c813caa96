/*
 * Gives a test its own pixel and depth memory, wires both into a draw state and decodes the
 * results. The test draws through state, then reads back with rgb, depthWord, picture or
 * countOtherThan. The buffer descriptions hold raw pointers into the two vectors, so the vectors
 * must keep their storage after construction.
 */
#include "Canvas.h"

#include <cstring>

Canvas::Canvas(int width, int height, standin::machine::PixelFormat format, int depthBits,
               uint32_t depthMask) {
    // Rows padded to a multiple of 8 bytes plus some, as surfaces are, to catch pitch mistakes.
    const int pitch = int((format.rowBytes(width) + 7) / 8 * 8 + 8);
    // A row of 10 bytes gets a pitch of 24: 16 after rounding, plus 8.
    pixelMemory_.assign(size_t(pitch) * height, 0);
    target_ = {pixelMemory_.data(), width, height, pitch, format};
    // No palette is set here; a palettised canvas needs state.target.palette before rgb is called.
    state.target.pixels = target_;
    if (depthBits != 0) {
        // Five 16-bit depths take 10 bytes, giving a pitch of 14.
        const int depthPitch = width * depthBits / 8 + 4;
        depthMemory_.assign(size_t(depthPitch) * height, 0);
        state.depth = standin::d3d::raster::DepthBuffer{depthMemory_.data(), width,     height,
                                          depthPitch,          depthBits, depthMask};
    }
    state.viewport.width = width;
    state.viewport.height = height;
}

void Canvas::clear(uint32_t rgb, float z) {
    const standin::d3d::raster::Rect all{0, 0, width(), height()};
    standin::d3d::raster::clearTarget(state.target, all, rgb);
    if (state.depth) standin::d3d::raster::clearDepth(*state.depth, all, z);
}

uint32_t Canvas::rgb(int x, int y) const {
    const uint32_t raw = standin::machine::readPixel(target_.format, target_.row(y), x);
    if (target_.format.palettised()) return state.target.palette->colour(uint8_t(raw));
    return standin::machine::rawToRgb(target_.format, raw);
}

uint32_t Canvas::depthWord(int x, int y) const {
    // Needs a canvas that has a depth buffer.
    const standin::d3d::raster::DepthBuffer& d = *state.depth;
    uint32_t word = 0;
    // Copies 2 or 4 bytes; the word starts at zero, so a 16-bit depth leaves the other half clear.
    std::memcpy(&word, d.row(y) + x * d.bitsPerPixel / 8, d.bitsPerPixel / 8);
    return word;
}

ScreenDump Canvas::picture() const {
    ScreenDump dump{width(), height(), {}};
    dump.pixels.reserve(size_t(width()) * size_t(height()));
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) dump.pixels.push_back(rgb(x, y));
    return dump;
}

int Canvas::countOtherThan(uint32_t colour) const {
    int count = 0;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) count += rgb(x, y) != colour;
    return count;
}

standin::d3d::raster::TLVertex at(float x, float y, uint32_t argb, float z) {
    standin::d3d::raster::TLVertex v;
    v.sx = x;
    v.sy = y;
    v.sz = z;
    v.rhw = 1;
    v.diffuse = argb;
    return v;
}
