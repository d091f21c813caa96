/*
 * Runs textures through real drawing and through a change of device. Each test starts a device
 * with StartOn, creates an entry from a bitmap file and then calls Texture_RestoreAll, because an
 * entry has no surface until it is restored. The results are read back from the back buffer, the
 * entry's fields or the surface description. The second test also releases the whole framework and
 * restores the same entry on another device.
 */
#include "TextureFixture.h"

#include <ddraw/DirectDraw.h>

#include <filesystem>
#include <string>

namespace {

constexpr uint32_t kColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

} // namespace

TEST_F(TextureTest, ATexturedQuadShowsTheBitmapsColours) {
    StartOn(IID_IDirect3DRGBDevice);
    const std::string name = createQuadrantTexture("quad", 64, 64, kColours, 24);
    ASSERT_EQ(Texture_RestoreAll(framework.device), S_OK);

    LPDIRECT3DDEVICE3 device = framework.device;
    D3DRECT all{0, 0, LONG(framework.renderWidth), LONG(framework.renderHeight)};
    // The target is cleared to 0, which is what the sample at x = 80 must still read, and depth to
    // 1.0, behind the quad's 0.5.
    ASSERT_EQ(framework.viewport->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0),
              D3D_OK);
    ASSERT_EQ(device->SetTexture(0, Texture_GetTexture(name.c_str())), D3D_OK);
    const auto corner = [](float x, float y, float u, float v) {
        // Transformed vertices carry pixel coordinates, so no matrices are needed; the white
        // diffuse colour leaves texel colours unchanged when the two are multiplied.
        return D3DTLVERTEX{x, y, 0.5f, 1.0f, 0xFFFFFFFF, 0, u, v};
    };
    D3DTLVERTEX quad[6] = {corner(0, 0, 0, 0),   corner(64, 0, 1, 0), corner(0, 64, 0, 1),
                           corner(64, 0, 1, 0),  corner(64, 64, 1, 1), corner(0, 64, 0, 1)};
    ASSERT_EQ(device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_TLVERTEX, quad, 6, 0), D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);
    device->SetTexture(0, nullptr);

    const auto info = standin::ddraw::surfaceInfo(framework.backBuffer);
    const auto at = [&](int x, int y) {
        return standin::machine::rawToRgb(info->format,
                                 standin::machine::readPixel(info->format, info->pixels.row(y), x));
    };
    // The 64x64 bitmap is drawn at its own size with its seams at 32, so 16 and 48 are quadrant
    // centres, far from any blending at the edges.
    EXPECT_EQ(at(16, 16), kColours[0]);
    EXPECT_EQ(at(48, 16), kColours[1]);
    EXPECT_EQ(at(16, 48), kColours[2]);
    EXPECT_EQ(at(48, 48), kColours[3]);
    EXPECT_EQ(at(80, 16), 0u) << "outside the quad";
}

TEST_F(TextureTest, SurfacesComeAndGoWithTheDeviceWhileTheBitmapsStay) {
    StartOn(IID_IDirect3DRGBDevice);
    const std::string name = createQuadrantTexture("kept", 8, 8, kColours, 24);
    ASSERT_EQ(Texture_RestoreAll(framework.device), S_OK);
    TextureEntry* entry = Texture_Find(name.c_str());
    LPDIRECTDRAWSURFACE4 surface = entry->surface;
    ASSERT_NE(surface, nullptr);

    EXPECT_EQ(Texture_Restore(name.c_str(), nullptr), E_INVALIDARG);
    EXPECT_EQ(entry->surface, surface) << "left as it was";
    EXPECT_EQ(Texture_Restore("unknown.bmp", framework.device), DDERR_NOTFOUND);

    // Only the device-side objects go: the entry stays in the list with its bitmap, from which the
    // later restore builds a new surface.
    EXPECT_EQ(Texture_InvalidateAll(), S_OK);
    EXPECT_EQ(entry->surface, nullptr);
    EXPECT_EQ(entry->texture, nullptr);
    EXPECT_NE(entry->bitmap, nullptr);
    EXPECT_EQ(Texture_GetTexture(name.c_str()), nullptr);

    // The same bitmap on the next device, from the cache: the file is gone by now.
    std::filesystem::remove(hostFolder() + "/" + name);
    framework.ReleaseAll();
    ASSERT_EQ(Initialize(&IID_IDirect3DMMXDevice, FW_BACKBUFFER | FW_ZBUFFER), S_OK);
    EXPECT_EQ(Texture_Restore(name.c_str(), framework.device), S_OK);
    EXPECT_NE(Texture_GetTexture(name.c_str()), nullptr);
}

// The viewer's own texture, found through D3DPATH as the viewer's textured mode finds it.
TEST_F(TextureTest, TheViewersWallIsFoundThroughD3dPath) {
    StartOn(IID_IDirect3DRGBDevice, {{"env.D3DPATH", windowsPath(WALL_BMP_DIR)}});
    // The test's own folder is new and holds no wall.bmp, so the lookup has to go on to D3DPATH.
    ASSERT_EQ(Texture_Create("wall.bmp", 0, 0), S_OK);
    ASSERT_EQ(Texture_RestoreAll(framework.device), S_OK);
    const DDSURFACEDESC2 desc = surfaceDescOf("wall.bmp");
    EXPECT_EQ(desc.dwWidth, 128u);
    EXPECT_EQ(desc.dwHeight, 128u);
    EXPECT_TRUE(desc.ddpfPixelFormat.dwFlags & DDPF_PALETTEINDEXED8) << "8 bits with a table";
    BITMAP bitmap{};
    GetObjectA(Texture_Find("wall.bmp")->bitmap, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmBitsPixel, 8);
}
