/*
 * Creates and releases the Direct3D objects the model is drawn with and applies the chosen render
 * modes to a device. Two lifetimes meet here: the vertex buffers are made once and outlive a
 * device, while textures and material objects are dropped with it. App_SetupDevice runs the main
 * path: buffers, then the default cube if it is still wanted, then render states, projection, fill
 * and culling. The three material setters share one helper, and App_Shutdown ends both lifetimes
 * together with the reveal and the kD tree.
 */
#include "Scene.h"

#include "Camera.h"
#include "D3DTexture.h"
#include "Descriptions.h"
#include "KdTree.h"
#include "Matrix.h"
#include "Model.h"
#include "ReleaseAndClear.h"
#include "Reveal.h"
#include "Vector.h"
#include "ViewerIds.h"
#include "ViewerState.h"

#include <cmath>

LPDIRECT3DVERTEXBUFFER g_PickBuffer = nullptr;
int g_CreateBuffers = 1;

namespace {

// One colour the scene can be drawn in. The object is null until setMaterial first needs it and
// becomes null again when the device objects are released.
struct SceneMaterial {
    LPDIRECT3DMATERIAL3 object;
    D3DVALUE r, g, b;
    DWORD ambient;
};
SceneMaterial g_GreyMaterial{nullptr, 0.5f, 0.5f, 0.5f, 0x50505050};
SceneMaterial g_YellowMaterial{nullptr, 1.0f, 1.0f, 0.0f, 0xFFFFFFFF};
SceneMaterial g_RedMaterial{nullptr, 1.0f, 0.0f, 0.0f, 0xFFFFFFFF};

constexpr D3DVALUE kPi = 3.1415927f;
const char kWallTexture[] = "wall.bmp";

HRESULT createBuffer(LPDIRECT3D3 direct3D, DWORD fvf, LPDIRECT3DVERTEXBUFFER& buffer) {
    // An existing buffer is kept, so a call after a partial failure makes just the one that is
    // still absent.
    if (buffer) return 0;
    D3DVERTEXBUFFERDESC desc{};
    desc.dwSize = D3DVERTEXBUFFERDESC_SIZE;
    desc.dwCaps = D3DVBCAPS_SYSTEMMEMORY;
    desc.dwFVF = fvf;
    desc.dwNumVertices = MODEL_VERTEX_COUNT;
    return FAILED(direct3D->CreateVertexBuffer(&desc, &buffer, 0, nullptr)) ? E_FAIL : 0;
}

// The vector must not have length zero, since it is divided by its own length.
D3DVECTOR unit(const D3DVECTOR& v) {
    return Vector_Divide(v, std::sqrt(Vector_LengthSquared(v)));
}

// The normal is stored as an index, because the vectors themselves are computed when the buffer is
// filled.
struct CubeVertex {
    D3DVECTOR position;
    int normal; // 0, 1 or 2: the normal of faces y, x or z
    D3DVALUE tu, tv;
};

// Two triangles a face; faces y = +100, y = -100, x = -100, x = +100, z = -100, z = +100.
constexpr CubeVertex kCube[MODEL_VERTEX_COUNT] = {
    {{-100, 100, -100}, 0, 0, 1}, {{-100, 100, 100}, 0, 0, 0},   {{100, 100, 100}, 0, 1, 0},
    {{-100, 100, -100}, 0, 0, 1}, {{100, 100, 100}, 0, 1, 0},    {{100, 100, -100}, 0, 1, 1},
    {{100, -100, 100}, 0, 0, 1},  {{-100, -100, 100}, 0, 0, 0},  {{-100, -100, -100}, 0, 1, 0},
    {{100, -100, -100}, 0, 0, 1}, {{100, -100, 100}, 0, 1, 0},   {{-100, -100, -100}, 0, 1, 1},
    {{-100, 100, -100}, 1, 1, 0}, {{-100, -100, 100}, 1, 0, 1},  {{-100, 100, 100}, 1, 0, 0},
    {{-100, 100, -100}, 1, 1, 0}, {{-100, -100, -100}, 1, 1, 1}, {{-100, -100, 100}, 1, 0, 1},
    {{100, 100, 100}, 1, 1, 0},   {{100, -100, 100}, 1, 1, 1},   {{100, 100, -100}, 1, 0, 0},
    {{100, 100, -100}, 1, 0, 0},  {{100, -100, 100}, 1, 1, 1},   {{100, -100, -100}, 1, 0, 1},
    {{-100, 100, -100}, 2, 0, 0}, {{100, 100, -100}, 2, 1, 0},   {{-100, -100, -100}, 2, 0, 1},
    {{100, 100, -100}, 2, 1, 0},  {{100, -100, -100}, 2, 1, 1},  {{-100, -100, -100}, 2, 0, 1},
    {{-100, 100, 100}, 2, 1, 0},  {{-100, -100, 100}, 2, 1, 1},  {{100, 100, 100}, 2, 0, 0},
    {{100, 100, 100}, 2, 0, 0},   {{-100, -100, 100}, 2, 1, 1},  {{100, -100, 100}, 2, 0, 1},
};

// The three normals from cross products of cube edges (vertices 12 to 23 get negative zeros).
void cubeNormals(D3DVECTOR (&normals)[3]) {
    // Named corners of the cube. For example, a minus b is (0, 0, -200); crossed with (200, 0, 0)
    // it gives a vector of length 40000, which unit brings down to 1.
    const D3DVECTOR a{-100, 100, -100}, b{-100, 100, 100}, d{100, 100, -100};
    const D3DVECTOR g{-100, -100, 100}, h{-100, -100, -100};
    normals[0] = unit(Vector_Cross(Vector_Subtract(a, b), {200, 0, 0}));
    normals[1] = unit(Vector_Cross(Vector_Subtract(a, b), Vector_Subtract(g, b)));
    normals[2] = unit(Vector_Cross(Vector_Subtract(d, a), Vector_Subtract(h, a)));
}

// The object is created on first use, but its description and the two light states are set on each
// call, so switching between materials needs no other step.
HRESULT setMaterial(SceneMaterial& material, LPDIRECT3D3 direct3D, LPDIRECT3DDEVICE3 device) {
    if (!material.object && FAILED(direct3D->CreateMaterial(&material.object, nullptr)))
        return E_FAIL;
    D3DMATERIAL desc;
    Desc_InitMaterial(desc, material.r, material.g, material.b);
    desc.dwRampSize = 16;
    material.object->SetMaterial(&desc);
    // The light state takes a handle and not the object, and a handle is valid for the device it
    // was obtained from.
    D3DMATERIALHANDLE handle = 0;
    material.object->GetHandle(device, &handle);
    device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
    device->SetLightState(D3DLIGHTSTATE_AMBIENT, material.ambient);
    return 0;
}

// Applies the checked fill item; an item other than these four leaves the device as it is.
void setFill(LPDIRECT3DDEVICE3 device) {
    switch (g_FillModeItem) {
    case IDM_POINT:
        device->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_POINT);
        break;
    case IDM_WIREFRAME:
        device->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_WIREFRAME);
        break;
    case IDM_SOLID:
        device->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
        break;
    case IDM_TEXTURED:
        // The order matters: the texture is created by name, restored on this device, and only
        // then looked up for stage 0.
        Texture_Create(kWallTexture, 0, 0);
        Texture_RestoreAll(device);
        device->SetTexture(0, Texture_GetTexture(kWallTexture));
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        // Modulate multiplies the texture colour by the lit vertex colour, so a diffuse value of
        // 0.5 halves the brightness of the wall.
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        break;
    }
}

// Applies the checked culling item, which names the winding order that is thrown away and not the
// one that stays visible.
void setCulling(LPDIRECT3DDEVICE3 device) {
    switch (g_CullModeItem) {
    case IDM_CWCULLING:
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
        break;
    case IDM_CCWCULLING:
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
        break;
    case IDM_NOCULLING:
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        break;
    }
}

} // namespace

// If the pick buffer fails, the model buffer stays in its global and is found there by the next
// call.
HRESULT App_CreateVertexBuffers(LPDIRECT3D3 direct3D) {
    if (FAILED(createBuffer(direct3D, D3DFVF_VERTEX, g_ModelBuffer)) ||
        FAILED(createBuffer(direct3D, D3DFVF_TLVERTEX, g_PickBuffer)))
        return E_FAIL;
    return 0;
}

D3DVERTEX& MakeVertex(D3DVERTEX& vertex, const D3DVECTOR& position, const D3DVECTOR& normal,
                      D3DVALUE tu, D3DVALUE tv) {
    // The values follow the member order of D3DVERTEX: position, normal, texture coordinates.
    vertex = {position.x, position.y, position.z, normal.x, normal.y, normal.z, tu, tv};
    return vertex;
}

HRESULT App_InitDefaultScene() {
    Camera_Reset(*g_Camera);
    LPVOID data = nullptr;
    // Without a buffer that can be locked only the camera is reset, and the result is still 0.
    if (!g_ModelBuffer || FAILED(g_ModelBuffer->Lock(DDLOCK_WAIT, &data, nullptr)) || !data)
        return 0;
    g_ModelVertices = static_cast<D3DVERTEX*>(data);
    D3DVECTOR normals[3];
    cubeNormals(normals);
    for (int i = 0; i < MODEL_VERTEX_COUNT; ++i)
        MakeVertex(g_ModelVertices[i], kCube[i].position, normals[kCube[i].normal], kCube[i].tu,
                   kCube[i].tv);
    g_ModelBuffer->Unlock();
    return 0;
}

HRESULT App_SetupDevice(LPDIRECT3DDEVICE3 device, LPDIRECT3DVIEWPORT3 viewport) {
    if (!device || !viewport) return E_INVALIDARG;
    LPDIRECT3D3 direct3D = nullptr;
    if (FAILED(device->GetDirect3D(&direct3D))) return E_FAIL;
    direct3D->Release(); // the device keeps it alive
    if (g_CreateBuffers) {
        if (FAILED(App_CreateVertexBuffers(direct3D))) return E_FAIL;
        // Cleared only after both buffers exist, so a failed set-up tries again with the next
        // device.
        g_CreateBuffers = 0;
    }
    // A one-time request: a later device keeps the model and camera in use. It has to follow the
    // buffer creation, because the cube is written into g_ModelBuffer.
    if (g_WantDefaultScene) {
        g_WantDefaultScene = 0;
        App_InitDefaultScene();
    }
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_DITHERENABLE, 1);
    device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 0);
    D3DMATRIX projection;
    // The angle passed is half of pi, about 1.5708 radians or 90 degrees.
    Matrix_Perspective(projection, kPi * 0.5f, 1.0f, 10.0f, 5000.0f);
    device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
    setFill(device);
    setCulling(device);
    return 0;
}

HRESULT App_SetGreyMaterial(LPDIRECT3D3 direct3D, LPDIRECT3DDEVICE3 device) {
    return setMaterial(g_GreyMaterial, direct3D, device);
}

HRESULT App_SetYellowMaterial(LPDIRECT3D3 direct3D, LPDIRECT3DDEVICE3 device) {
    return setMaterial(g_YellowMaterial, direct3D, device);
}

HRESULT App_SetRedMaterial(LPDIRECT3D3 direct3D, LPDIRECT3DDEVICE3 device) {
    return setMaterial(g_RedMaterial, direct3D, device);
}

// Clearing the pointers is what makes setMaterial create fresh objects for the next device. The
// vertex buffers are left alone, so the model survives a change of device.
HRESULT App_ReleaseDeviceObjects(LPDIRECT3DDEVICE3, LPDIRECT3DVIEWPORT3) {
    Texture_InvalidateAll();
    ReleaseAndClear(g_GreyMaterial.object);
    ReleaseAndClear(g_YellowMaterial.object);
    ReleaseAndClear(g_RedMaterial.object);
    return 0;
}

void App_ReleaseVertexBuffers() {
    ReleaseAndClear(g_ModelBuffer);
    ReleaseAndClear(g_PickBuffer);
}

// The reveal is stopped before outList is freed, because its tick walks that list to count the
// records.
HRESULT App_Shutdown(LPDIRECT3DDEVICE3 device, LPDIRECT3DVIEWPORT3 viewport) {
    if (FAILED(App_ReleaseDeviceObjects(device, viewport))) return E_FAIL;
    App_ReleaseVertexBuffers();
    Reveal_Stop();
    freeRoot(1);
    freeOutList();
    return 0;
}

HRESULT App_AcceptDevice(DDCAPS*, D3DDEVICEDESC*) {
    return 0;
}
