/*
 * Builds the vertices, transforms and lighting of one fixed scene. The functions share no state
 * and return fresh values; camera combines a world translation with lookAt and perspective.
 * Matrices are laid out for row vectors: the translation sits in the fourth row.
 */
#include "ViewerScene.h"

#include <cmath>

namespace viewer_scene {

using standin::d3d::raster::Matrix;
using standin::d3d::raster::Vector3;

// Six vertices per face, two triangles each, with nothing shared between triangles. Opposite faces
// carry the same normal.
std::vector<standin::d3d::raster::Vertex> cube() {
    const Vector3 up{0, -1, 0}, side{-1, -0.0f, -0.0f}, front{0, 0, -1};
    struct Row {
        float x, y, z;
        Vector3 n;
        float u, v;
    };
    const Row rows[36] = {
        {-100, 100, -100, up, 0, 1},     {-100, 100, 100, up, 0, 0},
        {100, 100, 100, up, 1, 0},       {-100, 100, -100, up, 0, 1},
        {100, 100, 100, up, 1, 0},       {100, 100, -100, up, 1, 1},
        {100, -100, 100, up, 0, 1},      {-100, -100, 100, up, 0, 0},
        {-100, -100, -100, up, 1, 0},    {100, -100, -100, up, 0, 1},
        {100, -100, 100, up, 1, 0},      {-100, -100, -100, up, 1, 1},
        {-100, 100, -100, side, 1, 0},   {-100, -100, 100, side, 0, 1},
        {-100, 100, 100, side, 0, 0},    {-100, 100, -100, side, 1, 0},
        {-100, -100, -100, side, 1, 1},  {-100, -100, 100, side, 0, 1},
        {100, 100, 100, side, 1, 0},     {100, -100, 100, side, 1, 1},
        {100, 100, -100, side, 0, 0},    {100, 100, -100, side, 0, 0},
        {100, -100, 100, side, 1, 1},    {100, -100, -100, side, 0, 1},
        {-100, 100, -100, front, 0, 0},  {100, 100, -100, front, 1, 0},
        {-100, -100, -100, front, 0, 1}, {100, 100, -100, front, 1, 0},
        {100, -100, -100, front, 1, 1},  {-100, -100, -100, front, 0, 1},
        {-100, 100, 100, front, 1, 0},   {-100, -100, 100, front, 1, 1},
        {100, 100, 100, front, 0, 0},    {100, 100, 100, front, 0, 0},
        {-100, -100, 100, front, 1, 1},  {100, -100, 100, front, 0, 1},
    };
    std::vector<standin::d3d::raster::Vertex> out;
    for (const Row& r : rows) out.push_back({r.x, r.y, r.z, r.n.x, r.n.y, r.n.z, r.u, r.v});
    return out;
}

// The eye must differ from the target and up must not be parallel to the view direction, or a zero
// vector gets normalised. For the scene's camera, forward is about (0, -0.27, 0.96), u (0, 0.96,
// 0.27) and right (1, 0, 0).
Matrix lookAt(Vector3 eye, Vector3 target, Vector3 up) {
    const Vector3 forward = standin::d3d::raster::normalised(target - eye);
    const Vector3 u = standin::d3d::raster::normalised(up - forward * standin::d3d::raster::dot(up, forward));
    // The cross product of two perpendicular unit vectors already has length 1.
    const Vector3 right{u.y * forward.z - u.z * forward.y, u.z * forward.x - u.x * forward.z,
                        u.x * forward.y - u.y * forward.x};
    Matrix m;
    const Vector3 axes[3] = {right, u, forward};
    for (int column = 0; column < 3; ++column) {
        m.m[0][column] = axes[column].x;
        m.m[1][column] = axes[column].y;
        m.m[2][column] = axes[column].z;
        // Moves the eye to the origin of view space.
        m.m[3][column] = -standin::d3d::raster::dot(axes[column], eye);
    }
    return m;
}

// At 90 degrees w is 1. With planes 10 and 5000, q is about 1.002, so z = 10 maps to depth 0 and z
// = 5000 to 1. The aspect scales x, so it is height over width.
Matrix perspective(float fov, float aspect, float nearPlane, float farPlane) {
    const float w = std::cos(fov * 0.5f) / std::sin(fov * 0.5f);
    const float q = farPlane / (farPlane - nearPlane);
    Matrix m;
    m.m[0][0] = aspect * w;
    m.m[1][1] = w;
    m.m[2][2] = q;
    // Copies the view depth into w for the perspective divide; m[3][3] has to be 0, or w would be
    // z + 1.
    m.m[2][3] = 1;
    m.m[3][2] = -q * nearPlane;
    m.m[3][3] = 0;
    return m;
}

standin::d3d::raster::Transforms camera() {
    standin::d3d::raster::Transforms t;
    // Puts the cube at y from -300 to -100 and z from 300 to 500, below the eye and beyond the
    // near plane.
    t.world = Matrix::translation(0, -200, 400);
    t.view = lookAt({0, 6, -20}, {0, 0, 1}, {0, 1, 0});
    t.projection = perspective(3.1415927f * 0.5f, 1.0f, 10.0f, 5000.0f);
    return t;
}

standin::d3d::raster::Lighting greyMaterial() {
    standin::d3d::raster::Lighting l;
    l.material.diffuse = l.material.ambient = {0.5f, 0.5f, 0.5f, 0};
    l.ambient = 0x50505050;
    return l;
}

} // namespace viewer_scene
