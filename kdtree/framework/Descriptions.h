#pragma once
// Description records zeroed and then filled with what every caller sets.
#include <d3d.h>

void Desc_InitSurface(DDSURFACEDESC2& desc, DWORD flags, DWORD caps);
// The whole target: clip volume x from -1 to 1, y from 1 down to -1, depth 0 to 1.
void Desc_InitViewport(D3DVIEWPORT2& viewport, DWORD width, DWORD height);
// Diffuse and ambient the colour with alpha 0, nothing specular or emissive, no texture.
void Desc_InitMaterial(D3DMATERIAL& material, D3DVALUE r, D3DVALUE g, D3DVALUE b);
