/*
 * Each helper zeroes its record before setting dwSize, since DirectDraw and Direct3D check that
 * size and would otherwise read stack leftovers in the fields a caller leaves alone.
 */
#include "Descriptions.h"

#include <cstring>

void Desc_InitSurface(DDSURFACEDESC2& desc, DWORD flags, DWORD caps) {
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = DDSURFACEDESC2_SIZE;
    desc.dwFlags = flags;
    desc.ddsCaps.dwCaps = caps;
    // The nested pixel format carries a size of its own; a caller that assigns a whole format, as
    // CreateZBuffer does, replaces it.
    desc.ddpfPixelFormat.dwSize = DDPIXELFORMAT_SIZE;
}

void Desc_InitViewport(D3DVIEWPORT2& viewport, DWORD width, DWORD height) {
    std::memset(&viewport, 0, sizeof viewport);
    viewport.dwSize = D3DVIEWPORT2_SIZE;
    viewport.dwX = 0;
    viewport.dwY = 0;
    viewport.dwWidth = width;
    viewport.dwHeight = height;
    viewport.dvClipX = -1.0f;
    viewport.dvClipY = 1.0f;
    viewport.dvClipWidth = 2.0f;
    viewport.dvClipHeight = 2.0f;
    viewport.dvMinZ = 0.0f;
    viewport.dvMaxZ = 1.0f;
}

void Desc_InitMaterial(D3DMATERIAL& material, D3DVALUE r, D3DVALUE g, D3DVALUE b) {
    std::memset(&material, 0, sizeof material);
    material.dwSize = D3DMATERIAL_SIZE;
    material.diffuse = {r, g, b, 0.0f};
    material.ambient = {r, g, b, 0.0f};
    material.dwRampSize = 16;
}
