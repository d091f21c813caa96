// The software rasteriser drawing the viewer's scene into a 16-bit target with a 16-bit depth
// buffer: frames per second and filled pixels per second.
#include "ViewerScene.h"
#include <d3d/raster/Draw.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace standin::d3d::raster;

// A 5-6-5 target and a 16-bit depth buffer of one size, and a state drawing into them.
struct Frame {
    Frame(int width, int height) : pixels(size_t(width) * height), depths(size_t(width) * height) {
        state.target.pixels = {reinterpret_cast<uint8_t*>(pixels.data()), width, height, width * 2,
                               standin::machine::PixelFormat::rgb565()};
        state.depth = DepthBuffer{
            reinterpret_cast<uint8_t*>(depths.data()), width, height, width * 2, 16, 0xFFFF};
        state.viewport = {0, 0, width, height};
    }
    void clear() {
        const Rect all{0, 0, state.viewport.width, state.viewport.height};
        clearTarget(state.target, all, 0x555555);
        clearDepth(*state.depth, all, 1);
    }
    // Pixels the last frame drew: nearer than the cleared depth, or changed in colour.
    int64_t drawnPixels() const {
        int64_t n = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            n += depths[i] != 0xFFFF || pixels[i] != clearRaw;
        return n;
    }

    std::vector<uint16_t> pixels, depths;
    DrawState state;
    uint16_t clearRaw = 0x52AA; // 0x555555 in 5-6-5
};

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
    Frame frame(int(bench.range(1)), int(bench.range(2)));
    frame.state.transforms = viewer_scene::camera();
    frame.state.lighting = viewer_scene::greyMaterial();
    if (mode == Wireframe) frame.state.render.fill = FillMode::Wireframe;
    if (mode == Textured)
        frame.state.texture = TextureView{{reinterpret_cast<uint8_t*>(wallTexels().data()), 256,
                                           256, 512, standin::machine::PixelFormat::rgb565()},
                                          nullptr,
                                          {}};
    const std::vector<Vertex> cube = viewer_scene::cube();
    auto draw = [&] {
        frame.clear();
        drawPrimitive(frame.state, PrimitiveType::TriangleList, std::span<const Vertex>(cube));
    };
    draw();
    const int64_t perFrame = frame.drawnPixels();
    for (auto _ : bench) {
        draw();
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
    Frame frame(640, 480);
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
