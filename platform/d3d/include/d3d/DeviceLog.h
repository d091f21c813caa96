#pragma once
// The states a device was given, in order, for tests.
#include <d3d.h>

#include <vector>

namespace standin::d3d {

struct D3DStateChange {
    enum class Kind { Render, Transform, Light };
    Kind kind;
    DWORD state;
    DWORD value;      // render and light states
    D3DMATRIX matrix; // transforms
};

// Every render state, transform and light state the device accepted; null for a device that is
// not the stand-in's.
const std::vector<D3DStateChange>* deviceStateLog(IDirect3DDevice3* device);

} // namespace standin::d3d
