/*
 * Draws a frame in layers: the grey model, the outlines of the split planes while a reveal runs,
 * then the picked triangle. The first frame of a reveal turns the records in outList into a line
 * buffer with eight vertices for each record, and g_RevealedVertices says how much of it is drawn.
 * Picking uses the world matrix set for the model, so it has to follow that step. During a drag
 * the earlier pick in g_PickedVertexIndex is kept.
 */
#include "Render.h"

#include "ErrorBoxes.h"
#include "KdTree.h"
#include "LockedVertices.h"
#include "Matrix.h"
#include "Model.h"
#include "ReleaseAndClear.h"
#include "Reveal.h"
#include "Scene.h"
#include "Steering.h"
#include "ViewerIds.h"
#include "ViewerState.h"

#include <windows.h>

namespace {

constexpr D3DCOLOR kBackground = 0x00555555;

// The cell's cross-section at the record's point, as four lines.
bool writeOutline(const kDNode& r, D3DVERTEX* v) {
    // The corners go round the rectangle, so neighbours in the array share an edge. On the split
    // axis all four have the point's own coordinate.
    D3DVECTOR corners[4];
    switch (r.axisState) {
    case AXIS_X:
        corners[0] = {r.x, r.minY, r.minZ}, corners[1] = {r.x, r.minY, r.maxZ};
        corners[2] = {r.x, r.maxY, r.maxZ}, corners[3] = {r.x, r.maxY, r.minZ};
        break;
    case AXIS_Y:
        corners[0] = {r.minX, r.y, r.minZ}, corners[1] = {r.minX, r.y, r.maxZ};
        corners[2] = {r.maxX, r.y, r.maxZ}, corners[3] = {r.maxX, r.y, r.minZ};
        break;
    case AXIS_Z:
        corners[0] = {r.minX, r.minY, r.z}, corners[1] = {r.minX, r.maxY, r.z};
        corners[2] = {r.maxX, r.maxY, r.z}, corners[3] = {r.maxX, r.minY, r.z};
        break;
    default:
        return false;
    }
    const D3DVECTOR none{0, 0, 0};
    for (int line = 0; line < 4; ++line) {
        MakeVertex(v[2 * line], corners[line], none, 0, 0);
        // The remainder closes the outline: the fourth line runs from corner 3 to (3 + 1) % 4 = 0.
        MakeVertex(v[2 * line + 1], corners[(line + 1) % 4], none, 0, 0);
    }
    return true;
}

HRESULT createPlaneBuffer(LPDIRECT3D3 direct3D) {
    const int32_t records = outListRecordCount();
    D3DVERTEXBUFFERDESC desc{};
    desc.dwSize = D3DVERTEXBUFFERDESC_SIZE;
    desc.dwCaps = D3DVBCAPS_SYSTEMMEMORY;
    desc.dwFVF = D3DFVF_VERTEX;
    // Four lines of two vertices for each record, so 5 records need 40.
    desc.dwNumVertices = DWORD(records) * 8;
    // An empty outList fails here, before a buffer of no vertices is asked for.
    if (records == 0 || FAILED(direct3D->CreateVertexBuffer(&desc, &g_PlaneBuffer, 0, nullptr)))
        return E_FAIL;
    const LockedVertices<D3DVERTEX> planes(g_PlaneBuffer);
    if (!planes.get()) return E_FAIL;
    D3DVERTEX* v = planes.get();
    for (const kDNode* r = outList->next; r != outList; r = r->next, v += 8)
        if (!writeOutline(*r, v)) {
            ShowErrorBoxes({"Error in function 'App_Render'", "'tempPtr->axisState' is invalid"});
            return E_FAIL;
        }
    return 0;
}

HRESULT drawReveal(LPDIRECT3D3 direct3D, LPDIRECT3DDEVICE3 device) {
    if (g_RevealFirstFrame) {
        g_RevealFirstFrame = 0;
        EnableMenuItem(GetMenu(g_MainWindow), IDM_BUILDKDTREE, MF_GRAYED);
        if (FAILED(createPlaneBuffer(direct3D))) {
            // The buffer may already exist when its lock or a record's axis failed, so it is
            // released here.
            ReleaseAndClear(g_PlaneBuffer);
            return E_FAIL;
        }
        // The first record's outline, shown at once without waiting for a timer tick.
        g_RevealedVertices = 8;
        SetTimer(g_MainWindow, REVEAL_TIMER_ID, REVEAL_TIMER_MS, nullptr);
    }
    if (FAILED(App_SetRedMaterial(direct3D, device))) return E_FAIL;
    device->DrawPrimitiveVB(D3DPT_LINELIST, g_PlaneBuffer, 0, DWORD(g_RevealedVertices), 0);
    // Tested after the draw, so the frame that ends the reveal still shows its outlines.
    if (g_RevealRemaining <= 0) {
        Reveal_Stop();
        g_RevealDoneBoxDue = 1;
    }
    return 0;
}

void drawPickedTriangle(LPDIRECT3DDEVICE3 device) {
    {
        // The inner block ends the lock before the draw call below, because a vertex buffer must
        // not be locked while Direct3D draws from it.
        const LockedVertices<D3DVERTEX> model(g_ModelBuffer);
        if (!model.get()) return;
        for (int k = 0; k < 3; ++k) PickedTriangle[k] = model.get()[g_PickedVertexIndex + k];
    }
    device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, g_ModelBuffer, g_PickedVertexIndex, 3, 0);
}

} // namespace

HRESULT App_Render(LPDIRECT3DDEVICE3 device, LPDIRECT3DVIEWPORT3 viewport, const RECT& rect) {
    LPDIRECT3D3 direct3D = nullptr;
    if (FAILED(device->GetDirect3D(&direct3D))) return E_FAIL;
    direct3D->Release(); // the device keeps it alive
    D3DRECT clear{rect.left, rect.top, rect.right, rect.bottom};
    viewport->Clear2(1, &clear, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    if (FAILED(device->BeginScene())) return 0;
    if (FAILED(App_SetGreyMaterial(direct3D, device))) return E_FAIL;
    D3DMATRIX world;
    Matrix_Identity(world);
    // The fourth row holds the translation: a model vertex at (0, 0, 0) lands at (0, -200, 400).
    world._42 = -200.0f;
    world._43 = 400.0f;
    device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, g_ModelBuffer, 0, MODEL_VERTEX_COUNT, 0);
    if (g_RevealActive && FAILED(drawReveal(direct3D, device))) return E_FAIL;
    // No triangle is picked or highlighted while rotating, so the scene ends here.
    if (g_Rotating) {
        device->EndScene();
        return 0;
    }
    // A drag skips the picking, so the highlighted triangle stays the same even when the cursor
    // leaves it.
    if (!g_Dragging) {
        uint32_t picked = 0;
        if (!App_PickTriangle(device, picked)) {
            device->EndScene();
            return 0;
        }
        g_PickedVertexIndex = picked;
        g_TrianglePicked = 1;
    }
    if (FAILED(App_SetYellowMaterial(direct3D, device))) return E_FAIL;
    drawPickedTriangle(device);
    device->EndScene();
    return 0;
}
