#pragma once

namespace standin::d3d {

// The 3D layer's start-up: IDirect3D3 as an interface of DirectDraw objects and IDirect3DTexture2
// as one of texture surfaces.
void start();

} // namespace standin::d3d
