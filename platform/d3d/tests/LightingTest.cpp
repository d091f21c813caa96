#include <d3d/raster/Lighting.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace standin::d3d::raster;

namespace {

Lighting whiteMaterial() {
    Lighting l;
    l.material.diffuse = {1, 1, 1, 1};
    return l;
}

uint32_t red(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}

} // namespace

// Without lights: material ambient x ambient light + emissive; alpha from the diffuse alpha.
TEST(Lighting, AmbientAndEmissiveWithoutLights) {
    Lighting l;
    l.material.diffuse = l.material.ambient = {0.5f, 0.5f, 0.5f, 0};
    l.ambient = 0x50505050;
    EXPECT_EQ(VertexLighter(l, Matrix()).light({0, 0, 10}, {0, 0, -1}).diffuse, 0x00282828u);
    l.material.emissive = {0.9f, 0, 0.2f, 0};
    l.material.diffuse.a = 0.5f;
    // 0.9 + 0.157 clamps to full red; 0.2 + 0.157 = 0.357 -> 91.
    EXPECT_EQ(VertexLighter(l, Matrix()).light({0, 0, 10}, {0, 0, -1}).diffuse, 0x80FF285Bu);
}

// Diffuse x light x cos(angle between normal and light) x attenuation, by hand.
TEST(Lighting, DirectionalAndPointLights) {
    struct Case {
        const char* name;
        Light light;
        Vector3 normal;
        uint32_t wantRed;
    };
    const float s = std::sqrt(0.75f);
    Light along; // shining along +z onto a surface facing -z
    Light slanted;
    slanted.direction = {0, s, 0.5f}; // 60 degrees from the normal: cos = 0.5
    Light point;
    point.type = LightType::Point;
    point.position = {0, 0, 0}; // 10 from the vertex
    point.range = 20;
    point.attenuation0 = 1;
    point.attenuation1 = 0.1f; // 1 / (1 + 1) = 0.5
    Light outOfRange = point;
    outOfRange.range = 9.9f;
    Light behind;
    behind.direction = {0, 0, -1};
    Light dim = along;
    dim.colour = {0.25f, 0.25f, 0.25f, 1};
    const Case cases[] = {
        {"head on", along, {0, 0, -1}, 255},
        {"at 60 degrees", slanted, {0, 0, -1}, 128},
        {"point light halved by attenuation", point, {0, 0, -1}, 128},
        {"point light out of range", outOfRange, {0, 0, -1}, 0},
        {"light from behind the surface", behind, {0, 0, -1}, 0},
        {"dim light", dim, {0, 0, -1}, 64},
    };
    for (const Case& c : cases) {
        Lighting l = whiteMaterial();
        l.lights = {c.light};
        EXPECT_EQ(red(VertexLighter(l, Matrix()).light({0, 0, 10}, c.normal).diffuse), c.wantRed)
            << c.name;
    }
}

// Specular: (n.h)^power, with h halfway between the directions to the light and to the eye.
TEST(Lighting, SpecularHighlightFollowsTheHalfwayVector) {
    Lighting l = whiteMaterial();
    l.material.specular = {1, 1, 1, 1};
    l.material.power = 4;
    Light light;
    light.direction = {0, 0, 1};
    l.lights = {light};
    const VertexLighter lighter(l, Matrix());
    // Eye, light and normal all along -z: full highlight.
    EXPECT_EQ(lighter.light({0, 0, 10}, {0, 0, -1}).specular, 0xFFFFFFFFu);
    // Eye off to the side at 90 degrees from the light: h is 45 degrees off the normal;
    // cos^4 45 = 0.25.
    EXPECT_EQ(red(lighter.light({-10, 0, 0}, {0, 0, -1}).specular), 64u);
}

// Lights are given in world space: the view moves them with the scene.
TEST(Lighting, TheViewTransformMovesLights) {
    Lighting l = whiteMaterial();
    Light point;
    point.type = LightType::Point;
    point.position = {0, 0, -10}; // in the world
    point.range = 100;
    Light slanted;
    slanted.direction = {0, 1, 0}; // along world +y, which the view below turns onto +z
    Matrix turn;                   // (x, y, z) -> (x, -z, y): world +y becomes view +z
    turn.m[1][1] = 0;
    turn.m[1][2] = 1;
    turn.m[2][1] = -1;
    turn.m[2][2] = 0;
    struct Case {
        Light light;
        Matrix view;
        uint32_t wantRed;
    };
    const Case cases[] = {
        {point, Matrix(), 255},                    // in front of the surface
        {point, Matrix::translation(0, 0, 30), 0}, // moved behind it (view z 20 > 10)
        {slanted, Matrix(), 0},                    // grazing the surface
        {slanted, turn, 255},                      // turned onto it
    };
    for (const Case& c : cases) {
        l.lights = {c.light};
        EXPECT_EQ(red(VertexLighter(l, c.view).light({0, 0, 10}, {0, 0, -1}).diffuse), c.wantRed);
    }
}
