#pragma once
// What the enumeration and the default choice share besides the lists.
#include "D3DEnum.h"

#include <cstring>

// A device other than the null device was reported (never cleared).
extern bool g_DeviceReported;
// The reference rasterizer was reported by the latest enumeration.
extern bool g_RefDeviceReported;

// The bit depth the display runs at now as the DirectDraw object reports it; 0 when it cannot
// say. Desc is the description record of the object's interface version.
template <class DirectDraw, class Desc> DWORD DisplayDepthOf(DirectDraw* directDraw) {
    Desc mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dwSize = sizeof(Desc) == sizeof(DDSURFACEDESC2) ? DDSURFACEDESC2_SIZE : DDSURFACEDESC_SIZE;
    if (FAILED(directDraw->GetDisplayMode(&mode))) return 0;
    return mode.ddpfPixelFormat.dwRGBBitCount;
}

inline bool HasModeOfDepth(const D3DEnum_Device* device, DWORD depth) {
    for (const D3DEnum_Mode* mode = device->modes; mode; mode = mode->next)
        if (mode->surfaceDesc.ddpfPixelFormat.dwRGBBitCount == depth) return true;
    return false;
}
