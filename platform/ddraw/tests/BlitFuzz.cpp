// Every fast blitter against the reference on rectangles, effects, clips and overlaps drawn
// from the input: any difference in pixels (padding included) or in the bytes read aborts.
#include <ddraw/blit/Blitter.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

using standin::machine::PixelBuffer;
using standin::machine::PixelFormat;

// Gives a rectangle that is never empty and never leaves the surface: the left edge stops at width
// - 1 and the right edge starts at left + 1. Width and height must be at least 1; at width 1 the
// only result is 0 to 1.
RECT rectIn(FuzzedDataProvider& in, int width, int height) {
    const int left = in.ConsumeIntegralInRange(0, width - 1);
    const int top = in.ConsumeIntegralInRange(0, height - 1);
    // A braced list is evaluated left to right, so the right edge is drawn before the bottom one
    // and an input replays the same way.
    return {left, top, in.ConsumeIntegralInRange(left + 1, width),
            in.ConsumeIntegralInRange(top + 1, height)};
}

struct Memory {
    std::vector<uint8_t> bytes;
    PixelBuffer buffer;

    Memory(FuzzedDataProvider& in, const PixelFormat& format, uint32_t seed) {
        const int width = in.ConsumeIntegralInRange(1, 80);
        const int height = in.ConsumeIntegralInRange(1, 24);
        const int start = in.ConsumeIntegralInRange(0, 3);
        const int pitch = int(format.rowBytes(width)) + in.ConsumeIntegralInRange(0, 5);
        // Covers the unaligned start and the padding of each row, the last one included, so that
        // comparing the vectors also catches stray writes there.
        bytes.resize(size_t(start) + size_t(pitch) * height);
        // Few distinct values, so that keys and runs of them are common.
        std::mt19937 random(seed);
        // Each byte becomes 0x00, 0x55 or 0xAA.
        for (uint8_t& b : bytes) b = uint8_t(random() % 3 * 0x55);
        buffer = {bytes.data() + start, width, height, pitch, format};
    }
    // A memberwise copy would still point into the other object's vector, so the pixel pointer is
    // set again at the same offset in the new one.
    Memory(const Memory& other) : bytes(other.bytes), buffer(other.buffer) {
        buffer.bits = bytes.data() + (other.buffer.bits - other.bytes.data());
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const PixelFormat formats[] = {PixelFormat::indexed(8), PixelFormat::rgb565(),
                                   PixelFormat::bgr24(), PixelFormat::xrgb32()};
    const PixelFormat format = formats[in.ConsumeIntegralInRange(0, 3)];
    const bool oneSurface = in.ConsumeBool();
    const Memory destBefore(in, format, in.ConsumeIntegral<uint32_t>());
    const Memory sourceMemory =
        oneSurface ? destBefore : Memory(in, format, in.ConsumeIntegral<uint32_t>());
    const PixelBuffer& source = sourceMemory.buffer;
    const RECT destRect = rectIn(in, destBefore.buffer.width, destBefore.buffer.height);
    const RECT sourceRect = rectIn(in, source.width, source.height);
    // A drawn clip may miss the destination rectangle altogether, and then no pixel may change.
    const RECT clip =
        in.ConsumeBool() ? rectIn(in, destBefore.buffer.width, destBefore.buffer.height) : destRect;
    standin::ddraw::blit::Effects effects;
    effects.keySource = in.ConsumeBool();
    // The fixed key equals a pixel whose bytes are all 0x55, a value the surfaces hold often; a
    // freely drawn key would seldom match.
    effects.key = in.ConsumeBool() ? 0x55555555u : in.ConsumeIntegral<uint32_t>();
    effects.mirrorLeftRight = in.ConsumeBool();
    effects.mirrorUpDown = in.ConsumeBool();
    const bool fill = in.ConsumeBool();

    for (const standin::ddraw::blit::Blitter* fast : standin::ddraw::blit::fastBlitters()) {
        // Both start from the untouched destination, so no blitter sees what the previous one
        // wrote.
        Memory expected = destBefore, actual = destBefore;
        // Within one surface, the source is the destination itself.
        const auto sourceOf = [&](Memory& m) { return oneSurface ? m.buffer : source; };
        if (fill) {
            standin::ddraw::blit::referenceBlitter().fill(expected.buffer, clip, effects.key);
            fast->fill(actual.buffer, clip, effects.key);
        } else {
            const int64_t expectedBytes = standin::ddraw::blit::referenceBlitter().blit(
                expected.buffer, destRect, sourceOf(expected), sourceRect, effects, clip);
            const int64_t actualBytes =
                fast->blit(actual.buffer, destRect, sourceOf(actual), sourceRect, effects, clip);
            if (actualBytes != expectedBytes) std::abort();
        }
        if (actual.bytes != expected.bytes) std::abort();
    }
    return 0;
}
