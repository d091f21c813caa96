#include "Canvas.h"
#include "ViewerScene.h"

#include <testing/Golden.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace standin::d3d::raster;

// Small renders compared exactly with the images in golden/. Each image was checked by eye when
// it was made (set STANDIN_UPDATE_GOLDEN=1 to write them again, then look at every one):
// - lit_triangle: a triangle leaning back, warm white at its lower left corner next to the point
//   light, fading smoothly through grey to a dim blue-grey at its right corner.
// - textured_quad_point: a red and white checkerboard floor receding to the top, squares
//   narrowing with distance, their edges straight lines (perspective-correct), hard texel edges.
// - textured_quad_bilinear: the same floor with every texel blended into its neighbours: soft
//   red and white blobs in the same places.
// - wireframe_cube: the viewer's cube from the camera at rest: the front face and the thin top
//   face, each as two triangles with their diagonal, dark grey lines on the grey background.
// - cull_none, cull_clockwise, cull_counterclockwise: a red triangle (clockwise on the screen) on
//   the left and a blue one (counter-clockwise) on the right; both, only blue, only red.
// - depth_overlap: a green triangle and a magenta one that pierce each other; each shows in front
//   on its own side of a straight crossing line.
// - textured_cube: the viewer's cube with dark red bricks and grey mortar (the texture dimmed by
//   the grey material) on the front face and the thin top face, rows of bricks level.
namespace {

constexpr int size = 64;

TLVertex vertex(float x, float y, float z, uint32_t argb) {
    return at(x, y, argb, z);
}

void drawScreen(Canvas& c, const std::vector<TLVertex>& v) {
    drawPrimitive(c.state, PrimitiveType::TriangleList, std::span<const TLVertex>(v));
}

void drawWorld(Canvas& c, const std::vector<Vertex>& v) {
    drawPrimitive(c.state, PrimitiveType::TriangleList, std::span<const Vertex>(v));
}

void perspectiveCamera(Canvas& c) {
    c.state.transforms.projection = viewer_scene::perspective(1.2f, 1, 1, 100);
}

void litTriangle(Canvas& c) {
    perspectiveCamera(c);
    Lighting& l = c.state.lighting;
    l.material.diffuse = {0.9f, 0.9f, 0.8f, 1};
    l.material.ambient = {0.2f, 0.2f, 0.6f, 1};
    l.material.specular = {1, 0.8f, 0.4f, 1};
    l.material.power = 8;
    l.ambient = 0xFF404040;
    Light sun;
    sun.direction = {0.5f, -0.3f, 1};
    sun.colour = {0.5f, 0.5f, 0.5f, 1};
    Light lamp;
    lamp.type = LightType::Point;
    lamp.colour = {1, 0.9f, 0.5f, 1};
    lamp.position = {-1.5f, -1.2f, 2.5f};
    lamp.range = 3;
    lamp.attenuation0 = 0.2f;
    lamp.attenuation1 = 0.3f;
    l.lights = {sun, lamp};
    c.state.render.specular = true;
    c.state.render.cull = CullMode::None;
    drawWorld(c, {{-2, -1.8f, 4, -0.3f, -0.3f, -1},
                  {0.2f, 2, 7, 0.2f, 0.4f, -1},
                  {2.2f, -1.5f, 5, 0.6f, -0.1f, -1}});
}

// A red and white 4 x 4 checkerboard texture in 5-6-5.
std::vector<uint16_t>& checkerTexels() {
    static std::vector<uint16_t> texels = [] {
        std::vector<uint16_t> t(16);
        for (int i = 0; i < 16; ++i) t[i] = ((i % 4) + (i / 4)) % 2 ? 0xF800 : 0xFFFF;
        return t;
    }();
    return texels;
}

void texturedFloor(Canvas& c, TextureFilter filter) {
    perspectiveCamera(c);
    c.state.texture = TextureView{{reinterpret_cast<uint8_t*>(checkerTexels().data()), 4, 4, 8,
                                   standin::machine::PixelFormat::rgb565()},
                                  nullptr,
                                  {}};
    c.state.render.stage.filter = filter;
    c.state.render.cull = CullMode::None;
    c.state.lighting.material.emissive = {1, 1, 1, 1};
    const Vertex a{-3, -1.5f, 2.5f, 0, 0, 0, 0, 2}, b{3, -1.5f, 2.5f, 0, 0, 0, 2, 2},
        cc{-3, 2, 12, 0, 0, 0, 0, 0}, d{3, 2, 12, 0, 0, 0, 2, 0};
    drawWorld(c, {a, b, d, a, d, cc});
}

void viewerCamera(Canvas& c) {
    c.state.transforms = viewer_scene::camera();
    c.state.lighting = viewer_scene::greyMaterial();
}

void wireframeCube(Canvas& c) {
    viewerCamera(c);
    c.state.render.fill = FillMode::Wireframe;
    drawWorld(c, viewer_scene::cube());
}

void twoWindings(Canvas& c, CullMode cull) {
    c.state.render.cull = cull;
    drawScreen(c, {vertex(5, 10, 0.5f, 0xFFFF0000), vertex(29, 16, 0.5f, 0xFFFF0000),
                   vertex(10, 54, 0.5f, 0xFFFF0000), vertex(35, 10, 0.5f, 0xFF0000FF),
                   vertex(40, 54, 0.5f, 0xFF0000FF), vertex(59, 16, 0.5f, 0xFF0000FF)});
}

void depthOverlap(Canvas& c) {
    c.state.render.cull = CullMode::None;
    drawScreen(c, {vertex(5, 8, 0.2f, 0xFF00C000), vertex(59, 13, 0.8f, 0xFF00C000),
                   vertex(13, 56, 0.2f, 0xFF00C000)});
    drawScreen(c, {vertex(53, 5, 0.2f, 0xFFE000E0), vertex(56, 59, 0.3f, 0xFFE000E0),
                   vertex(5, 32, 0.9f, 0xFFE000E0)});
}

// Bricks of 16 x 8 texels with mortar lines, 32 x 32, in 5-6-5.
std::vector<uint16_t>& brickTexels() {
    static std::vector<uint16_t> texels = [] {
        std::vector<uint16_t> t(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const int shifted = (x + ((y / 8) % 2) * 8) % 16;
                const bool mortar = y % 8 == 0 || shifted == 0;
                t[y * 32 + x] = mortar ? 0xCE59 : 0xB186;
            }
        return t;
    }();
    return texels;
}

void texturedCube(Canvas& c) {
    viewerCamera(c);
    c.state.lighting.ambient = 0xFFFFFFFF;
    c.state.texture = TextureView{{reinterpret_cast<uint8_t*>(brickTexels().data()), 32, 32, 64,
                                   standin::machine::PixelFormat::rgb565()},
                                  nullptr,
                                  {}};
    drawWorld(c, viewer_scene::cube());
}

} // namespace

TEST(Golden, SmallRendersMatchTheirImages) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const Case cases[] = {
        {"lit_triangle", litTriangle},
        {"textured_quad_point", [](Canvas& c) { texturedFloor(c, TextureFilter::Point); }},
        {"textured_quad_bilinear", [](Canvas& c) { texturedFloor(c, TextureFilter::Bilinear); }},
        {"wireframe_cube", wireframeCube},
        {"cull_none", [](Canvas& c) { twoWindings(c, CullMode::None); }},
        {"cull_clockwise", [](Canvas& c) { twoWindings(c, CullMode::Clockwise); }},
        {"cull_counterclockwise", [](Canvas& c) { twoWindings(c, CullMode::CounterClockwise); }},
        {"depth_overlap", depthOverlap},
        {"textured_cube", texturedCube},
    };
    for (const Case& c : cases) {
        Canvas canvas(size, size);
        canvas.clear(0x555555, 1);
        c.draw(canvas);
        EXPECT_TRUE(
            matchesGolden(canvas.picture(), std::string(GOLDEN_DIR) + "/" + c.name + ".bmp"))
            << c.name;
    }
}
