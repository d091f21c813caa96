// The software rasteriser drawing the viewer's scene into a 16-bit target with a 16-bit depth
// buffer: frames per second and filled pixels per second.
#include "RasterFrame.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace standin::d3d::raster;

enum Mode { Lit, Textured, Wireframe };

// The viewer's wall texture stands in as 256 x 256 texels of 5-6-5 noise.
std::vector<uint16_t>& wallTexels() {
    static std::vector<uint16_t> texels = [] {
        std::vector<uint16_t> t(256 * 256);
        uint32_t seed = 1;
        for (uint16_t& texel : t) texel = uint16_t((seed = seed * 1664525 + 1013904223) >> 16);
        return t;
    }();
    return texels;
}

void CubeScene(benchmark::State& bench) {
    const Mode mode = Mode(bench.range(0));
    RasterFrame frame(int(bench.range(1)), int(bench.range(2)));
    LitCube scene(frame);
    if (mode == Wireframe) frame.state.render.fill = FillMode::Wireframe;
    if (mode == Textured)
        frame.state.texture = TextureView{{reinterpret_cast<uint8_t*>(wallTexels().data()), 256,
                                           256, 512, standin::machine::PixelFormat::rgb565()},
                                          nullptr,
                                          {}};
    scene.draw();
    const int64_t perFrame = frame.drawnPixels();
    for (auto _ : bench) {
        scene.draw();
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    bench.counters["fps"] =
        benchmark::Counter(double(bench.iterations()), benchmark::Counter::kIsRate);
    bench.counters["pixels/s"] =
        benchmark::Counter(double(bench.iterations() * perFrame), benchmark::Counter::kIsRate);
    bench.counters["pixels/frame"] = double(perFrame);
}
BENCHMARK(CubeScene)
    ->ArgNames({"mode", "width", "height"})
    ->Args({Lit, 300, 300})
    ->Args({Lit, 640, 480})
    ->Args({Textured, 300, 300})
    ->Args({Textured, 640, 480})
    ->Args({Wireframe, 300, 300})
    ->Args({Wireframe, 640, 480});

// Z-tested Gouraud fill alone: two triangles over the whole 640 x 480 target with a colour at
// each corner, depth test less-or-equal with depth writes; equal depths pass, so every frame
// fills every pixel.
void GouraudFill(benchmark::State& bench) {
    RasterFrame frame(640, 480);
    frame.clear();
    frame.state.render.cull = CullMode::None;
    auto corner = [](float x, float y, uint32_t argb) {
        TLVertex v;
        v.sx = x;
        v.sy = y;
        v.sz = 0.25f + x / 2000 + y / 3000;
        v.diffuse = argb;
        return v;
    };
    const TLVertex a = corner(0, 0, 0xFFFF0000), b = corner(640, 0, 0xFF00FF00),
                   c = corner(0, 480, 0xFF0000FF), d = corner(640, 480, 0xFFFFFFFF);
    const std::vector<TLVertex> quad = {a, b, d, a, d, c};
    for (auto _ : bench) {
        drawPrimitive(frame.state, PrimitiveType::TriangleList, std::span<const TLVertex>(quad));
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    bench.counters["pixels/s"] =
        benchmark::Counter(double(bench.iterations()) * 640 * 480, benchmark::Counter::kIsRate);
}
BENCHMARK(GouraudFill);

} // namespace

BENCHMARK_MAIN();
