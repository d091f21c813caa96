#pragma once
// The statistics overlay: frame rate, render-target size, camera position and orientation.
#include <d3d.h>
#include <windows.h>

#include <cstddef>

// The text of the overlay for the given rate and render-target description.
void FormatStatistics(char* text, size_t size, float fps, const DDSURFACEDESC2& target);
// Whole degrees of an angle in radians, truncated toward zero; 0 for a non-finite product.
int Degrees(float radians);
// Yaw as shown: negated and wrapped into 0 to 359.
int ShownYawDegrees(float yaw);
// Updates the frame rate and draws the overlay onto the framework's render target.
void DrawStatistics(HWND window);
// Text in yellow at the top left of the client area, then the software cursor.
void DrawOverlayText(HWND window, LPDIRECT3DDEVICE3 device, const char* text);
