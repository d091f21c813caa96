#pragma once
#include <d3d/raster/Draw.h>
#include <testing/ScreenDump.h>

#include <cstdint>
#include <vector>

// A render target and a depth buffer in memory, and a draw state that draws into them through a
// viewport covering the whole target, with identity transforms.
class Canvas {
public:
    // depthBits 0: no depth buffer; 16 or 32 (the mask then says which bits hold the depth).
    Canvas(int width, int height, standin::machine::PixelFormat format = standin::machine::PixelFormat::rgb565(),
           int depthBits = 16, uint32_t depthMask = 0xFFFF);

    int width() const { return target_.width; }
    int height() const { return target_.height; }

    void clear(uint32_t rgb, float z = 1);
    // The pixel as 0x00RRGGBB (8-bit targets through the palette), the raw depth word.
    uint32_t rgb(int x, int y) const;
    uint32_t depthWord(int x, int y) const;
    // The whole target as 0x00RRGGBB, for golden images.
    ScreenDump picture() const;
    // Pixels that are not the given colour.
    int countOtherThan(uint32_t rgb) const;

    const standin::machine::PixelBuffer& pixels() const { return target_; }

    standin::d3d::raster::DrawState state;

private:
    std::vector<uint8_t> pixelMemory_, depthMemory_;
    standin::machine::PixelBuffer target_;
};

// A transformed vertex at screen position (x, y) with depth z and diffuse colour argb.
standin::d3d::raster::TLVertex at(float x, float y, uint32_t argb = 0xFFFFFFFF, float z = 0.5f);
