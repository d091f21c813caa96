/*
 * Checks a device through its public interface: default states, the log of state changes, scene
 * rules, texture formats, viewport clears and material handles. The fixture supplies a device with
 * a z-buffer, and the tests read results back through getters, the state log or the pixels of the
 * fake surfaces. Where a rule depends on a missing z-buffer or on a second device, the test builds
 * another device on a bare surface and releases it itself.
 */
#include "DeviceFixture.h"

#include <d3d/DeviceLog.h>

#include <vector>

namespace {

using DeviceTest = DeviceFixture;

TEST_F(DeviceTest, StartsWithTheDefaultStates) {
    const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } renderStates[] = {{D3DRENDERSTATE_ZENABLE, 1},
                        {D3DRENDERSTATE_ZWRITEENABLE, 1},
                        {D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL},
                        {D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID},
                        {D3DRENDERSTATE_CULLMODE, D3DCULL_CCW}};
    for (const auto& s : renderStates) {
        DWORD value = 0;
        ASSERT_EQ(device->GetRenderState(s.state, &value), D3D_OK);
        EXPECT_EQ(value, s.value) << s.state;
    }
    const struct {
        D3DTEXTURESTAGESTATETYPE state;
        DWORD value;
    } stageStates[] = {{D3DTSS_COLOROP, D3DTOP_MODULATE},
                       {D3DTSS_COLORARG1, D3DTA_TEXTURE},
                       {D3DTSS_COLORARG2, D3DTA_DIFFUSE}};
    for (const auto& s : stageStates) {
        DWORD value = 0;
        ASSERT_EQ(device->GetTextureStageState(0, s.state, &value), D3D_OK);
        EXPECT_EQ(value, s.value) << s.state;
    }
    // The pointer starts as a non-null dummy, so the null seen below must have been written by
    // GetTexture. It is never dereferenced.
    IDirect3DTexture2* texture = reinterpret_cast<IDirect3DTexture2*>(1);
    ASSERT_EQ(device->GetTexture(0, &texture), D3D_OK);
    EXPECT_EQ(texture, nullptr);

    // This target has no z-buffer attached, unlike the fixture's, and that changes the default of
    // the z test from 1 to 0.
    FakeSurface bare(8, 8, standin::machine::PixelFormat::rgb565(), DDSCAPS_3DDEVICE);
    IDirect3DDevice3* withoutDepth = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, &bare, &withoutDepth, nullptr), D3D_OK);
    // Starts at 1 so that the expected 0 cannot be a leftover of the initial value.
    DWORD z = 1;
    withoutDepth->GetRenderState(D3DRENDERSTATE_ZENABLE, &z);
    EXPECT_EQ(z, 0u) << "no z test without a z-buffer";
    withoutDepth->Release();
}

// Eight setters are called and three of them are refused: fill mode 7, material handle 9 and
// texture stage 1. The log must hold the five accepted calls in call order, with no gap or entry
// for a refused one.
TEST_F(DeviceTest, LogsTheStatesItAcceptsInOrder) {
    D3DMATRIX world{};
    world._11 = world._22 = world._33 = world._44 = 1;
    world._42 = -200;
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    EXPECT_EQ(device->SetRenderState(D3DRENDERSTATE_FILLMODE, 7), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world), D3D_OK);
    EXPECT_EQ(device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0x50505050), D3D_OK);
    EXPECT_EQ(device->SetLightState(D3DLIGHTSTATE_MATERIAL, 9), D3DERR_INVALIDMATERIALHANDLE);
    EXPECT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1), D3D_OK);
    EXPECT_EQ(device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE), DDERR_INVALIDPARAMS);
    // Setting a null texture is an accepted change too, so it gets a log entry although no texture
    // was bound before.
    EXPECT_EQ(device->SetTexture(0, nullptr), D3D_OK);

    const std::vector<standin::d3d::D3DStateChange>& log = *standin::d3d::deviceStateLog(device);
    ASSERT_EQ(log.size(), 5u);
    using Kind = standin::d3d::D3DStateChange::Kind;
    EXPECT_EQ(log[0].kind, Kind::Render);
    EXPECT_EQ(log[0].state, DWORD(D3DRENDERSTATE_CULLMODE));
    EXPECT_EQ(log[0].value, DWORD(D3DCULL_NONE));
    EXPECT_EQ(log[1].kind, Kind::Transform);
    // The log entry carries the matrix itself, and the y translation of -200 identifies it as the
    // one passed in.
    EXPECT_EQ(log[1].matrix._42, -200.0f);
    EXPECT_EQ(log[2].kind, Kind::Light);
    EXPECT_EQ(log[2].value, 0x50505050u);
    EXPECT_EQ(log[3].kind, Kind::TextureStage);
    EXPECT_EQ(log[3].state, DWORD(D3DTSS_COLOROP));
    EXPECT_EQ(log[3].value, DWORD(D3DTOP_SELECTARG1));
    EXPECT_EQ(log[4].kind, Kind::Texture);
    EXPECT_EQ(log[4].texture, nullptr);
}

TEST_F(DeviceTest, ScenesDoNotNestAndNeedATarget) {
    EXPECT_EQ(device->EndScene(), D3DERR_SCENE_NOT_IN_SCENE);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3DERR_SCENE_IN_SCENE);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    // The scene was closed just before, so the refusal that follows comes from the lost target and
    // not from nesting.
    surfaces.target.isLost = true;
    EXPECT_EQ(device->BeginScene(), DDERR_SURFACELOST);
}

// Keeps just the flags of each format, so formats that differ in their bit masks alone look the
// same in the list.
HRESULT CALLBACK collectBits(LPDDPIXELFORMAT format, LPVOID context) {
    static_cast<std::vector<DWORD>*>(context)->push_back(format->dwFlags);
    return D3DENUMRET_OK;
}

TEST_F(DeviceTest, ListsTheTextureFormatsOfTheProfile) {
    std::vector<DWORD> flags;
    ASSERT_EQ(device->EnumTextureFormats(collectBits, &flags), D3D_OK);
    // Repeated entries are separate formats with equal flags. The comparison fixes both the number
    // of formats and their order.
    const std::vector<DWORD> expected = {DDPF_RGB | DDPF_PALETTEINDEXED8,
                                         DDPF_RGB,
                                         DDPF_RGB | DDPF_ALPHAPIXELS,
                                         DDPF_RGB | DDPF_ALPHAPIXELS,
                                         DDPF_RGB,
                                         DDPF_RGB | DDPF_ALPHAPIXELS,
                                         DDPF_LUMINANCE,
                                         DDPF_FOURCC};
    EXPECT_EQ(flags, expected);
}

TEST_F(DeviceTest, Clear2KeepsToTheViewport) {
    // The viewport now covers pixels 4 to 11 in both directions, while the clear rectangle still
    // spans the whole target. The pixels read below sit just inside and just outside that edge.
    D3DVIEWPORT2 inner = viewportData(4, 4, 8, 8);
    ASSERT_EQ(viewport->SetViewport2(&inner), D3D_OK);
    D3DRECT whole{0, 0, 16, 16};
    ASSERT_EQ(viewport->Clear2(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FFFFFF, 0.5f, 0),
              D3D_OK);
    EXPECT_EQ(surfaces.target.pixel(3, 3), 0u);
    EXPECT_EQ(surfaces.target.pixel(4, 4), 0xFFFFu);
    EXPECT_EQ(surfaces.target.pixel(11, 11), 0xFFFFu);
    EXPECT_EQ(surfaces.target.pixel(12, 11), 0u);
    // A depth of 0.5 on a 16-bit scale is 0.5 * 65535 = 32767.5, stored as 0x8000. Outside the
    // viewport the depth keeps its initial 0.
    EXPECT_EQ(surfaces.depth.pixel(4, 4), 0x8000u);
    EXPECT_EQ(surfaces.depth.pixel(12, 12), 0u);

    FakeSurface bare(8, 8, standin::machine::PixelFormat::rgb565(), DDSCAPS_3DDEVICE);
    IDirect3DDevice3* withoutDepth = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, &bare, &withoutDepth, nullptr), D3D_OK);
    // This viewport goes through its stages one at a time: no device, a device but no data, then
    // data but no z-buffer to clear. Each Clear2 must name the first thing still lacking, so the
    // order of these calls matters.
    IDirect3DViewport3* loose = nullptr;
    ASSERT_EQ(d3d->CreateViewport(&loose, nullptr), D3D_OK);
    EXPECT_EQ(loose->Clear2(1, &whole, D3DCLEAR_TARGET, 0, 1, 0), D3DERR_VIEWPORTHASNODEVICE);
    ASSERT_EQ(withoutDepth->AddViewport(loose), D3D_OK);
    EXPECT_EQ(loose->Clear2(1, &whole, D3DCLEAR_TARGET, 0, 1, 0), D3DERR_VIEWPORTDATANOTSET);
    D3DVIEWPORT2 data = viewportData(0, 0, 8, 8);
    ASSERT_EQ(loose->SetViewport2(&data), D3D_OK);
    EXPECT_EQ(loose->Clear2(1, &whole, D3DCLEAR_ZBUFFER, 0, 1, 0), D3DERR_ZBUFFER_NOTPRESENT);
    loose->Release();
    withoutDepth->Release();
}

TEST_F(DeviceTest, MaterialHandlesBelongToTheirDevice) {
    IDirect3DMaterial3* grey = nullptr;
    IDirect3DMaterial3* red = nullptr;
    ASSERT_EQ(d3d->CreateMaterial(&grey, nullptr), D3D_OK);
    ASSERT_EQ(d3d->CreateMaterial(&red, nullptr), D3D_OK);
    D3DMATERIALHANDLE greyHandle = 0, redHandle = 0, again = 0;
    ASSERT_EQ(grey->GetHandle(device, &greyHandle), D3D_OK);
    ASSERT_EQ(red->GetHandle(device, &redHandle), D3D_OK);
    // Asking again for the same material and device must return the same handle, not allocate
    // another.
    ASSERT_EQ(grey->GetHandle(device, &again), D3D_OK);
    EXPECT_NE(greyHandle, 0u);
    EXPECT_NE(greyHandle, redHandle);
    EXPECT_EQ(again, greyHandle);
    EXPECT_EQ(device->SetLightState(D3DLIGHTSTATE_MATERIAL, redHandle), D3D_OK);

    FakeSurface otherTarget(8, 8, standin::machine::PixelFormat::rgb565(), DDSCAPS_3DDEVICE);
    IDirect3DDevice3* other = nullptr;
    ASSERT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, &otherTarget, &other, nullptr), D3D_OK);
    // The handle resolves on the device that issued it, as the accepted call above shows, yet
    // means nothing to a second device.
    EXPECT_EQ(other->SetLightState(D3DLIGHTSTATE_MATERIAL, redHandle),
              D3DERR_INVALIDMATERIALHANDLE);
    other->Release();

    // The red material is still the one selected in the light state here, but its handle must stop
    // resolving once the last reference is gone.
    red->Release();
    EXPECT_EQ(device->SetLightState(D3DLIGHTSTATE_MATERIAL, redHandle),
              D3DERR_INVALIDMATERIALHANDLE)
        << "a released material's handle no longer resolves";
    grey->Release();
}

} // namespace
