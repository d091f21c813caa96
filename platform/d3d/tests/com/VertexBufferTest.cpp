/*
 * Exercises vertex buffers through their life: creation, locking, transforming from one buffer
 * into another, and drawing a range. Vertices are written through the pointer that Lock returns,
 * and the buffer must be unlocked before it serves as a source or is drawn. Each test releases the
 * buffers it creates, while the fixture supplies the device, viewport and surfaces.
 */
#include "DeviceFixture.h"

#include <cmath>
#include <cstring>

namespace {

D3DVERTEXBUFFERDESC description(DWORD fvf, DWORD count) {
    return {D3DVERTEXBUFFERDESC_SIZE, D3DVBCAPS_SYSTEMMEMORY, fvf, count};
}

class VertexBufferTest : public DeviceFixture {
protected:
    // EXPECT is used because ASSERT cannot return from a function with a result. On failure the
    // caller gets null, otherwise a reference it must release.
    IDirect3DVertexBuffer* create(DWORD fvf, DWORD count) {
        D3DVERTEXBUFFERDESC desc = description(fvf, count);
        IDirect3DVertexBuffer* buffer = nullptr;
        EXPECT_EQ(d3d->CreateVertexBuffer(&desc, &buffer, 0, nullptr), D3D_OK);
        return buffer;
    }
};

TEST_F(VertexBufferTest, LockGivesTheSameZeroedContiguousVerticesEachTime) {
    IDirect3DVertexBuffer* buffer = create(D3DFVF_VERTEX, 36);
    LPVOID data = nullptr;
    DWORD size = 0;
    ASSERT_EQ(buffer->Lock(DDLOCK_WAIT, &data, &size), D3D_OK);
    // A D3DVERTEX is eight 4-byte fields, so 36 of them take 1152 bytes.
    EXPECT_EQ(size, 36u * 32);
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (DWORD i = 0; i < size; ++i) ASSERT_EQ(bytes[i], 0) << i;
    // A mark in the last vertex, read back after the second Lock to show that the contents
    // survive.
    static_cast<D3DVERTEX*>(data)[35].tv = 0.25f;
    ASSERT_EQ(buffer->Unlock(), D3D_OK);
    // Each Unlock needs its own Lock, so the second one is refused.
    EXPECT_EQ(buffer->Unlock(), DDERR_INVALIDPARAMS);

    // The buffer outlives the device, the Direct3D object and the DirectDraw object.
    device->Release();
    viewport->Release();
    d3d->Release();
    // Only the count the fake began with is left, so the living buffer holds no reference to the
    // DirectDraw object.
    ASSERT_EQ(directDraw.references, 1u);
    LPVOID again = nullptr;
    ASSERT_EQ(buffer->Lock(DDLOCK_WAIT, &again, nullptr), D3D_OK);
    EXPECT_EQ(again, data);
    EXPECT_EQ(static_cast<D3DVERTEX*>(again)[35].tv, 0.25f);
    buffer->Unlock();
    EXPECT_EQ(buffer->Release(), 0u);
    // Give the fixture objects to release.
    ASSERT_EQ(standin::d3d::createDirect3D(&directDraw, "display", &d3d), D3D_OK);
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, &surfaces.target, &device, nullptr),
              D3D_OK);
    ASSERT_EQ(d3d->CreateViewport(&viewport, nullptr), D3D_OK);
}

TEST_F(VertexBufferTest, CreationChecksTheDescription) {
    IDirect3DVertexBuffer* buffer = nullptr;
    D3DVERTEXBUFFERDESC desc = description(D3DFVF_XYZ, 4);
    EXPECT_EQ(d3d->CreateVertexBuffer(&desc, &buffer, 0, nullptr), D3DERR_INVALIDVERTEXTYPE);
    desc = description(D3DFVF_VERTEX, 4);
    desc.dwSize = 20;
    EXPECT_EQ(d3d->CreateVertexBuffer(&desc, &buffer, 0, nullptr), DDERR_INVALIDPARAMS);
    desc.dwSize = D3DVERTEXBUFFERDESC_SIZE;
    // The description is valid again by now, so the failure can come only from the injected fault.
    standin::machine::Machine::current().faults().failNext("IDirect3D3::CreateVertexBuffer", E_OUTOFMEMORY);
    EXPECT_EQ(d3d->CreateVertexBuffer(&desc, &buffer, 0, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(buffer, nullptr);
}

// Screen x, y and z of each vertex follow v x World x View x Projection, divided by w and
// mapped onto the viewport; a point behind the eye is mirrored, not clipped.
TEST_F(VertexBufferTest, ProcessVerticesGivesTheViewportMappingOfTheTransformedVertices) {
    D3DVIEWPORT2 data = viewportData(10, 20, 300, 200);
    // The clip volume runs from -2 to 2 across and from 1.5 down to -1.5, and depth maps into 0.25
    // to 0.75. Uneven values make a swapped or ignored field show up in the results.
    data.dvClipX = -2;
    data.dvClipY = 1.5f;
    data.dvClipWidth = 4;
    data.dvClipHeight = 3;
    data.dvMinZ = 0.25f;
    data.dvMaxZ = 0.75f;
    ASSERT_EQ(viewport->SetViewport2(&data), D3D_OK);
    D3DMATRIX world{}, view{}, projection{};
    world._11 = world._22 = world._33 = world._44 = 1;
    world._41 = 1; // translate x by 1
    view = world;
    view._41 = 0;
    // Translation and scale do not commute, so this catches a wrong order: x = 0 gives 2 (0 + 1) =
    // 2 with world first, but 1 with view first.
    view._11 = 2; // scale x by 2
    projection = {};
    projection._11 = projection._22 = 1;
    projection._33 = 0.5f;
    projection._34 = 1; // w = z
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world), D3D_OK);
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view), D3D_OK);
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection), D3D_OK);

    IDirect3DVertexBuffer* model = create(D3DFVF_VERTEX, 3);
    IDirect3DVertexBuffer* picked = create(D3DFVF_TLVERTEX, 3);
    const D3DVERTEX in[3] = {
        {0, 0, 2, 0, 0, 1, 0.5f, 0.25f}, {1, -1, 4, 0, 0, 1, 0, 0}, {0, 1, -2, 0, 0, 1, 0, 0}};
    LPVOID data1 = nullptr;
    ASSERT_EQ(model->Lock(DDLOCK_WAIT, &data1, nullptr), D3D_OK);
    std::memcpy(data1, in, sizeof in);
    EXPECT_EQ(picked->ProcessVertices(D3DVOP_TRANSFORM, 0, 3, model, 0, device, 0),
              D3DERR_VERTEXBUFFERLOCKED);
    model->Unlock();
    ASSERT_EQ(picked->ProcessVertices(D3DVOP_TRANSFORM, 0, 3, model, 0, device, 0), D3D_OK);
    // Starting at 1, three vertices would need a fourth slot in a destination of three.
    EXPECT_EQ(picked->ProcessVertices(D3DVOP_TRANSFORM, 1, 3, model, 0, device, 0),
              DDERR_INVALIDPARAMS);
    // With the roles swapped the source is already transformed and the destination is not a
    // TLVERTEX buffer.
    EXPECT_EQ(model->ProcessVertices(D3DVOP_TRANSFORM, 0, 3, picked, 0, device, 0),
              D3DERR_INVALIDVERTEXTYPE);

    LPVOID out = nullptr;
    ASSERT_EQ(picked->Lock(DDLOCK_WAIT, &out, nullptr), D3D_OK);
    const auto* v = static_cast<const D3DTLVERTEX*>(out);
    for (int i = 0; i < 3; ++i) {
        // Clip coordinates by hand: x' = 2 (x + 1), y' = y, z' = z / 2, w = z.
        const float x = 2 * (in[i].x + 1), y = in[i].y, z = in[i].z * 0.5f, w = in[i].z;
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].sx, 10 + 300 * (x / w + 2) / 4);
        EXPECT_FLOAT_EQ(v[i].sy, 20 + 200 * (1.5f - y / w) / 3);
        EXPECT_FLOAT_EQ(v[i].sz, 0.25f + (z / w) * 0.5f);
        EXPECT_FLOAT_EQ(v[i].rhw, 1 / w);
    }
    // A separate check with x / w worked out as 1, so it does not lean on the loop's formula.
    EXPECT_FLOAT_EQ(v[0].sx, 10 + 300 * (1 + 2) / 4.0f);
    EXPECT_LT(v[2].rhw, 0) << "behind the eye: mirrored";
    EXPECT_EQ(v[0].tu, 0.5f);
    picked->Unlock();
    picked->Release();
    model->Release();
}

TEST_F(VertexBufferTest, DrawPrimitiveVBDrawsTheBuffersRange) {
    IDirect3DVertexBuffer* buffer = create(D3DFVF_TLVERTEX, 6);
    LPVOID data = nullptr;
    ASSERT_EQ(buffer->Lock(DDLOCK_WAIT, &data, nullptr), D3D_OK);
    auto* v = static_cast<D3DTLVERTEX*>(data);
    // Slots 0 to 2 stay zeroed, so drawing from the wrong start would give no red triangle. The
    // corners run clockwise on the screen.
    v[3] = {1, 1, 0.5f, 1, 0xFFFF0000, 0, 0, 0};
    v[4] = {15, 1, 0.5f, 1, 0xFFFF0000, 0, 0, 0};
    v[5] = {1, 15, 0.5f, 1, 0xFFFF0000, 0, 0, 0};
    D3DRECT whole{0, 0, 16, 16};
    // The fake depth memory starts at zero, the nearest depth, so it is cleared to 1 to let
    // vertices at 0.5 pass a depth test. The colour target is left at its initial zeros.
    ASSERT_EQ(viewport->Clear2(1, &whole, D3DCLEAR_ZBUFFER, 0, 1, 0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, buffer, 3, 3, 0),
              D3DERR_VERTEXBUFFERLOCKED);
    buffer->Unlock();
    // Vertices 4 to 6 would run past the buffer's last index, 5.
    EXPECT_EQ(device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, buffer, 4, 3, 0), DDERR_INVALIDPARAMS);
    ASSERT_EQ(device->DrawPrimitiveVB(D3DPT_TRIANGLELIST, buffer, 3, 3, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    // Opaque red becomes 0xF800 in a 5-6-5 pixel. The long edge follows x + y = 16, so (3, 3) is
    // inside and (14, 14) outside.
    EXPECT_EQ(surfaces.target.pixel(3, 3), 0xF800u);
    EXPECT_EQ(surfaces.target.pixel(14, 14), 0u);
    buffer->Release();
}

} // namespace
