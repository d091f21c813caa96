#include <host/Convert.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;

standin::machine::PixelFormat formatOf(int bits) {
    switch (bits) {
    case 8:
        return standin::machine::PixelFormat::indexed(8);
    case 16:
        return standin::machine::PixelFormat::rgb565();
    case 24:
        return standin::machine::PixelFormat::bgr24();
    default:
        return standin::machine::PixelFormat::xrgb32();
    }
}

} // namespace

// One frame of the display converted for the host window.
static void BM_PresentConversion(benchmark::State& state) {
    const standin::machine::PixelFormat format = formatOf(int(state.range(0)));
    const int pitch = int(format.rowBytes(kWidth));
    std::vector<uint8_t> source(size_t(pitch) * kHeight);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 131);
    const standin::machine::PixelBuffer frame{source.data(), kWidth, kHeight, pitch, format};
    standin::machine::Palette palette{};
    for (int i = 0; i < 256; ++i) palette[i] = uint32_t(i) * 0x010101u;
    std::vector<uint8_t> target(size_t(kWidth) * 4 * kHeight);
    for (auto _ : state) {
        standin::host::convertFrame(frame, palette, target.data(), kWidth * 4);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(target.size()));
}
BENCHMARK(BM_PresentConversion)->Arg(8)->Arg(16)->Arg(24)->Arg(32)->Unit(benchmark::kMicrosecond);

// The yardstick: copying the bytes of one converted frame.
static void BM_MemcpyOfAFrame(benchmark::State& state) {
    std::vector<uint8_t> source(size_t(kWidth) * 4 * kHeight, 1), target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(target.size()));
}
BENCHMARK(BM_MemcpyOfAFrame)->Unit(benchmark::kMicrosecond);
