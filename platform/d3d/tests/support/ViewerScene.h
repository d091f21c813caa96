#pragma once
#include <d3d/raster/Draw.h>

#include <vector>

// The viewer's default scene: a cube of corners +-100 as 12 triangles, seen from the camera at
// rest (eye (0, 6, -20) looking along +z), moved by the world translation (0, -200, 400), with a
// 90-degree perspective from 10 to 5000, lit by a grey material under the ambient 0x50505050.
namespace viewer_scene {

std::vector<standin::d3d::raster::Vertex> cube();
standin::d3d::raster::Transforms camera();
standin::d3d::raster::Lighting greyMaterial();

// A look-at view matrix (eye, target, up), rows right, up and forward.
standin::d3d::raster::Matrix lookAt(standin::d3d::raster::Vector3 eye, standin::d3d::raster::Vector3 target, standin::d3d::raster::Vector3 up);
// A left-handed perspective projection with a full field of view in radians.
standin::d3d::raster::Matrix perspective(float fov, float aspect, float nearPlane, float farPlane);

} // namespace viewer_scene
