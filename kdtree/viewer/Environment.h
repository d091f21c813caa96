#pragma once
// The viewer's one 3D environment: the framework for the main window and the selected device,
// with the scene's device objects on top; started, re-started, driven, paused and destroyed here.
#include "D3DFramework.h"

#include <windows.h>

extern CD3DFramework* g_Framework;
extern int g_PauseCount;

HRESULT Env_Create(HWND window);
HRESULT Env_Initialize(HWND window);
// On failure the error has been shown and the window destroyed.
HRESULT Env_Change(HWND window);
// 0 also when the frame was skipped; E_FAIL when the camera or the rendering failed.
HRESULT Env_RenderFrame(HWND window);
void Env_Cleanup(HWND window);
// TRUE nests one pause deeper, FALSE leaves one; rendering is ready outside every pause.
void Env_Pause(BOOL pause);
