#pragma once
// The states a device was given, in order, for tests.
#include <d3d.h>

#include <vector>

namespace standin::d3d {

struct D3DStateChange {
    enum class Kind { Render, Transform, Light, TextureStage, Texture };
    Kind kind;
    DWORD state;                // the state's type; the stage of a texture
    DWORD value;                // render, light and texture-stage states
    D3DMATRIX matrix;           // transforms
    IDirect3DTexture2* texture; // textures (null: none)
};

// Every render state, transform, light state, texture-stage state and texture the device
// accepted; null for a device that is not the stand-in's.
const std::vector<D3DStateChange>* deviceStateLog(IDirect3DDevice3* device);

} // namespace standin::d3d
