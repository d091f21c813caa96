#pragma once
// A 16-bit target with a 16-bit depth buffer for the software rasteriser, and the viewer's lit
// cube drawn into it: the reference frame of the rasteriser's and the viewer's benchmarks.
#include "ViewerScene.h"
#include <d3d/raster/Draw.h>

#include <cstdint>
#include <span>
#include <vector>

// A 5-6-5 target and a 16-bit depth buffer of one size, and a state drawing into them.
struct RasterFrame {
    using DrawState = standin::d3d::raster::DrawState;

    RasterFrame(int width, int height)
        : pixels(size_t(width) * height), depths(size_t(width) * height) {
        state.target.pixels = {reinterpret_cast<uint8_t*>(pixels.data()), width, height, width * 2,
                               standin::machine::PixelFormat::rgb565()};
        state.depth = standin::d3d::raster::DepthBuffer{
            reinterpret_cast<uint8_t*>(depths.data()), width, height, width * 2, 16, 0xFFFF};
        state.viewport = {0, 0, width, height};
    }
    void clear() {
        const standin::d3d::raster::Rect all{0, 0, state.viewport.width, state.viewport.height};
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

// The viewer's cube seen by its camera at rest, in the grey material.
struct LitCube {
    explicit LitCube(RasterFrame& target) : frame(target), cube(viewer_scene::cube()) {
        frame.state.transforms = viewer_scene::camera();
        frame.state.lighting = viewer_scene::greyMaterial();
    }
    // One frame: clear, then the cube.
    void draw() {
        frame.clear();
        drawPrimitive(frame.state, standin::d3d::raster::PrimitiveType::TriangleList,
                      std::span<const standin::d3d::raster::Vertex>(cube));
    }

    RasterFrame& frame;
    std::vector<standin::d3d::raster::Vertex> cube;
};
