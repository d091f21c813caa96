#pragma once
// The scene's vertex buffers, the default cube, the three materials and the set-up every new 3D
// device receives.
#include <d3d.h>

// The transformed copy of the model that picking reads.
extern LPDIRECT3DVERTEXBUFFER g_PickBuffer;
// The buffers are still to be made.
extern int g_CreateBuffers;

// Makes whichever of the model and pick buffers does not exist yet: 0 or E_FAIL.
HRESULT App_CreateVertexBuffers(LPDIRECT3D3 direct3D);
// The camera at rest and the cube of corners +-100 in the model buffer. 0.
HRESULT App_InitDefaultScene();
D3DVERTEX& MakeVertex(D3DVERTEX& vertex, const D3DVECTOR& position, const D3DVECTOR& normal,
                      D3DVALUE tu, D3DVALUE tv);
// Render states, projection, fill, texture and culling of a new device: 0, E_INVALIDARG, E_FAIL.
HRESULT App_SetupDevice(LPDIRECT3DDEVICE3 device, LPDIRECT3DVIEWPORT3 viewport);
// Make a material current (made once per device): 0 or E_FAIL.
HRESULT App_SetGreyMaterial(LPDIRECT3D3 direct3D, LPDIRECT3DDEVICE3 device);
HRESULT App_SetYellowMaterial(LPDIRECT3D3 direct3D, LPDIRECT3DDEVICE3 device);
HRESULT App_SetRedMaterial(LPDIRECT3D3 direct3D, LPDIRECT3DDEVICE3 device);
// Everything that belongs to one device: textures and materials. 0.
HRESULT App_ReleaseDeviceObjects(LPDIRECT3DDEVICE3 device, LPDIRECT3DVIEWPORT3 viewport);
void App_ReleaseVertexBuffers();
// Everything of the scene and the kD tree, at exit: 0 or E_FAIL.
HRESULT App_Shutdown(LPDIRECT3DDEVICE3 device, LPDIRECT3DVIEWPORT3 viewport);
// Every device is accepted.
HRESULT App_AcceptDevice(DDCAPS* driverCaps, D3DDEVICEDESC* deviceDesc);
