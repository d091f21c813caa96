/*
 * Draws through the device interface and checks the results against the rasteriser and against the
 * refusal codes. The first test sets material, light and world transform on the device, clears,
 * draws inside a scene, then builds the same state by hand for a second target and compares the
 * two memories byte for byte. The second test feeds one kind of bad input at a time. Both need an
 * open scene for their draws to get past the scene check.
 */
#include "DeviceFixture.h"

#include <d3d/raster/Draw.h>

#include <cstring>
#include <vector>

namespace {

using DrawTest = DeviceFixture;

// A triangle lit by the grey material under ambient light, drawn through the device and its
// viewport, gives the same pixels and depths as the rasteriser given the same state directly.
TEST_F(DrawTest, ALitTriangleMatchesTheRasteriserDrawingTheSameState) {
    IDirect3DMaterial3* material = nullptr;
    ASSERT_EQ(d3d->CreateMaterial(&material, nullptr), D3D_OK);
    D3DMATERIAL grey{};
    grey.dwSize = D3DMATERIAL_SIZE;
    grey.diffuse = grey.ambient = {0.5f, 0.5f, 0.5f, 0};
    grey.emissive = {0.1f, 0, 0, 0};
    ASSERT_EQ(material->SetMaterial(&grey), D3D_OK);
    D3DMATERIALHANDLE handle = 0;
    ASSERT_EQ(material->GetHandle(device, &handle), D3D_OK);
    ASSERT_EQ(device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle), D3D_OK);
    ASSERT_EQ(device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0x50505050), D3D_OK);
    D3DMATRIX world{};
    world._11 = world._22 = world._33 = world._44 = 1;
    // With row vectors _43 is the z translation, so the depths 0, 0.5 and 0.2 become 0.1, 0.6 and
    // 0.3, all inside 0 to 1. The hand-built state sets the same element as m[3][2].
    world._43 = 0.1f;
    ASSERT_EQ(device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world), D3D_OK);

    // Clockwise on the screen, so the default culling keeps it.
    const D3DVERTEX vertices[3] = {{-0.8f, 0.8f, 0, 0, 0, -1, 0, 0},
                                   {0.8f, 0.6f, 0.5f, 0, 0, -1, 1, 0},
                                   {-0.4f, -0.9f, 0.2f, 0, 0, -1, 0, 1}};
    D3DRECT whole{0, 0, 16, 16};
    ASSERT_EQ(viewport->Clear2(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00555555, 1, 0),
              D3D_OK);
    // The same call succeeds once BeginScene has run, so the missing scene is the only reason for
    // this refusal.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, (LPVOID)vertices, 3, 0),
              D3DERR_SCENE_NOT_IN_SCENE);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, (LPVOID)vertices, 3, 0),
              D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    TargetWithDepth expected;
    standin::d3d::raster::DrawState state;
    state.transforms.world.m[3][2] = 0.1f;
    state.viewport = {0, 0, 16, 16};
    state.lighting.material = {
        {0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f, 0}, {}, {0.1f, 0, 0, 0}, 0};
    state.lighting.ambient = 0x50505050;
    state.target = {expected.target.buffer, nullptr};
    // The 32 is the row pitch: 16 pixels of 2 bytes each.
    state.depth = standin::d3d::raster::DepthBuffer{expected.depth.buffer.bits, 16, 16, 32, 16, 0xFFFF};
    standin::d3d::raster::clearTarget(state.target, {0, 0, 16, 16}, 0x00555555);
    standin::d3d::raster::clearDepth(*state.depth, {0, 0, 16, 16}, 1);
    std::vector<standin::d3d::raster::Vertex> raw(3);
    // The copy relies on the rasteriser's Vertex having the layout of D3DVERTEX, 32 bytes each.
    std::memcpy(raw.data(), vertices, sizeof vertices);
    standin::d3d::raster::drawPrimitive(state, standin::d3d::raster::PrimitiveType::TriangleList,
                          std::span<const standin::d3d::raster::Vertex>(raw));

    EXPECT_EQ(surfaces.target.memory, expected.target.memory);
    EXPECT_EQ(surfaces.depth.memory, expected.depth.memory);
    // The bottom left corner lies outside the triangle, so it still holds the clear colour.
    const uint32_t background = surfaces.target.pixel(0, 15);
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) drawn += surfaces.target.pixel(x, y) != background;
    // Equal memories alone would also pass if neither side drew anything. Mapped over 16 x 16
    // pixels the corners fall near (1.6, 1.6), (14.4, 3.2) and (4.8, 15.2), an area of about 84
    // pixels, so 40 leaves ample room for edge rules.
    EXPECT_GT(drawn, 40) << "the triangle covers part of the target";
    material->Release();
}

TEST_F(DrawTest, DrawsRefuseWhatTheyCannotDraw) {
    const D3DVERTEX vertices[3] = {};
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_XYZ, (LPVOID)vertices, 3, 0),
              D3DERR_INVALIDVERTEXTYPE);
    EXPECT_EQ(device->DrawPrimitive(D3DPRIMITIVETYPE(9), D3DFVF_VERTEX, (LPVOID)vertices, 3, 0),
              D3DERR_INVALIDPRIMITIVETYPE);
    // This comes last because the two earlier refusals must be seen while a viewport is still
    // current.
    ASSERT_EQ(device->DeleteViewport(viewport), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, (LPVOID)vertices, 3, 0),
              D3DERR_NOCURRENTVIEWPORT);
    device->EndScene();
}

} // namespace
