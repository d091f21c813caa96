#pragma once
#include <d3d/raster/Colour.h>
#include <d3d/raster/Math.h>

#include <cstdint>
#include <vector>

namespace standin::d3d::raster {

// How a surface answers light: colours in 0..1, power the sharpness of the highlight.
struct Material {
    Colour diffuse, ambient, specular, emissive;
    float power = 0;
};

enum class LightType { Point, Directional };

// A light in world space. A directional light shines along direction from infinitely far; a
// point light shines from position, reaches range units and fades by
// 1 / (attenuation0 + attenuation1 d + attenuation2 d^2) at distance d.
struct Light {
    LightType type = LightType::Directional;
    Colour colour{1, 1, 1, 1};
    Vector3 position;
    Vector3 direction{0, 0, 1};
    float range = 0;
    float attenuation0 = 1, attenuation1 = 0, attenuation2 = 0;
};

// The lighting of a draw: the material, the ambient light (0xAARRGGBB; alpha unused) and the
// active lights.
struct Lighting {
    Material material;
    uint32_t ambient = 0;
    std::vector<Light> lights;
};

// Colours of a lit vertex, 0xAARRGGBB.
struct LitColours {
    uint32_t diffuse = 0;
    uint32_t specular = 0;
};

// Lights vertices in view space, where the eye is at the origin: the lights are moved there once.
// Diffuse = emissive + ambient x ambient light + the sum over lights of diffuse x light x max(0,
// n.l) x attenuation, its alpha the material's diffuse alpha; specular = the sum of specular x
// light x (n.h)^power x attenuation with h halfway between the light and the eye. Clamped.
class VertexLighter {
public:
    VertexLighter(const Lighting& lighting, const Matrix& view);

    // position and unit normal in view space.
    LitColours light(Vector3 position, Vector3 normal) const;

private:
    struct ViewLight {
        Light light;
        Vector3 toLight; // directional lights: unit vector towards the light
    };
    Colour base_;
    Material material_;
    std::vector<ViewLight> lights_;
};

} // namespace standin::d3d::raster
