// The SDL host's conversion of a 1024x768 frame at each depth, next to a memcpy of the converted
// frame's bytes. After the usual table it prints each depth's time beside its goal.
#include "RecordingReporter.h"

#include <host/Convert.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kDepths[] = {8, 16, 24, 32};
// A frame's conversion takes at most this.
constexpr double kGoalMs = 0.25;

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
    // Noise: neighbouring pixels in every combination, as in a dithered or textured picture.
    std::mt19937 random(1);
    for (uint8_t& b : source) b = uint8_t(random());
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
BENCHMARK(BM_PresentConversion)->DenseRange(8, 32, 8)->Unit(benchmark::kMicrosecond);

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

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::map<std::string, double> times = RunRecordedBenchmarks();
    std::printf("\nA %dx%d frame's conversion in ms of processor time, the median of the "
                "repetitions, and its ratio "
                "to memcpy of the converted bytes; goal: at most %.2f ms ('!' marks a miss)\n",
                kWidth, kHeight, kGoalMs);
    const double memcpyUs = RecordedTime(times, "BM_MemcpyOfAFrame");
    for (int bits : kDepths) {
        const double us = RecordedTime(times, "BM_PresentConversion/" + std::to_string(bits));
        if (us < 0) continue;
        std::printf("%2d bpp %8.3f%c %6.2f x memcpy\n", bits, us / 1000,
                    us / 1000 > kGoalMs ? '!' : ' ', memcpyUs > 0 ? us / memcpyUs : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
