/*
 * Computes diffuse and specular vertex colours in view space, with the eye at the origin. The
 * constructor does the work that is the same for every vertex, and light then adds each light's
 * share.
 */
#include <d3d/raster/Lighting.h>

#include <cmath>

namespace standin::d3d::raster {

VertexLighter::VertexLighter(const Lighting& lighting, const Matrix& view)
    : material_(lighting.material) {
    // Light that depends on neither position nor normal, so it is summed once.
    base_ = material_.emissive + material_.ambient * colourFromArgb(lighting.ambient);
    for (const Light& l : lighting.lights) {
        ViewLight v{l, {}};
        const Vector4 p = transformPoint(l.position, view);
        v.light.position = {p.x, p.y, p.z};
        // Reversed, because shading needs the direction towards the light.
        v.toLight = normalised(transformDirection(l.direction, view) * -1.0f);
        lights_.push_back(v);
    }
}

LitColours VertexLighter::light(Vector3 position, Vector3 normal) const {
    Colour diffuse = base_;
    Colour specular;
    const Vector3 toEye = normalised(position * -1.0f);
    for (const ViewLight& v : lights_) {
        Vector3 toLight = v.toLight;
        float attenuation = 1;
        if (v.light.type == LightType::Point) {
            const Vector3 d = v.light.position - position;
            const float distance = length(d);
            if (distance > v.light.range) continue;
            toLight = normalised(d);
            const float falloff = v.light.attenuation0 + v.light.attenuation1 * distance +
                                  v.light.attenuation2 * distance * distance;
            // A falloff of zero or less leaves the attenuation at 1, avoiding a division by zero.
            if (falloff > 0) attenuation = 1 / falloff;
        }
        const float facing = dot(normal, toLight);
        // A surface facing away gets no highlight either.
        if (!(facing > 0)) continue;
        diffuse = diffuse + material_.diffuse * v.light.colour * (facing * attenuation);
        // The half-way vector between light and eye gives the highlight.
        const float highlight = dot(normal, normalised(toLight + toEye));
        if (highlight > 0)
            specular = specular + material_.specular * v.light.colour *
                                      (std::pow(highlight, material_.power) * attenuation);
    }
    // Alpha comes from the material alone, replacing whatever the sums built up.
    diffuse.a = material_.diffuse.a;
    specular.a = 1;
    return {colourToArgb(diffuse), colourToArgb(specular)};
}

} // namespace standin::d3d::raster
