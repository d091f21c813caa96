/*
 * Builds lookup tables that turn raw pixels of one format into 8-bit channels and back, and keeps
 * one codec per distinct format for the life of the program.
 */
#include <d3d/raster/ColourCodec.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace standin::d3d::raster {

ColourCodec::ColourCodec(const machine::PixelFormat& format)
    : format_(format), opaque_(format.alphaMask == 0) {
    const uint32_t masks[4] = {format.alphaMask, format.redMask, format.greenMask, format.blueMask};
    for (int i = 0; i < 4; ++i) {
        // Each channel converts through the machine's own functions, posing as red.
        const machine::PixelFormat alone{32, masks[i], 0, 0, 0};
        const machine::Channel c = machine::channelOf(masks[i]);
        // A channel wider than 8 bits keeps its top 8: 10 bits at shift 20 give shift 22 and mask
        // 255.
        shift_[i] = c.shift + std::max(0, c.bits - 8);
        mask_[i] = c.bits == 0 ? 0 : (1u << std::min(c.bits, 8)) - 1;
        widen_[i].fill(0);
        for (uint32_t v = 0; v <= mask_[i]; ++v)
            widen_[i][v] = uint8_t(machine::rawToRgb(alone, v << shift_[i]) >> 16);
        for (uint32_t v = 0; v < 256; ++v) pack_[i][v] = machine::rgbToRaw(alone, v << 16);
    }
}

const ColourCodec& ColourCodec::of(const machine::PixelFormat& format) {
    static std::vector<std::unique_ptr<ColourCodec>> codecs;
    for (const auto& c : codecs)
        if (c->format_ == format) return *c;
    // Held by pointer, so references already returned stay valid when the vector grows.
    codecs.push_back(std::unique_ptr<ColourCodec>(new ColourCodec(format)));
    return *codecs.back();
}

} // namespace standin::d3d::raster
