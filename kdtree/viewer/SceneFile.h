#pragma once
// The ".3d" scene file: signature, render choice, the model's 36 vertices and the camera,
// 1,318 bytes, little-endian.
#include <windows.h>

#include <cstddef>

inline constexpr size_t SCENE_FILE_SIZE = 1318;

// 1 when the whole file was read and valid; else 0 and nothing of the viewer changed.
int Read3DFile(HWND window, const char* path);
// 1 when the whole file was written; else 0 and the file at path is as it was.
int Write3DFile(HWND window, const char* path);
