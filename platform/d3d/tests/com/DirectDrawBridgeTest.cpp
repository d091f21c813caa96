// The 3D interfaces reached through real DirectDraw objects and surfaces.
#include <d3d.h>
#include <ddraw.h>
#include <machine/Machine.h>
#include <d3d/Parts.h>
#include <ddraw/DirectDraw.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr int kSide = 32;

// Describes a kSide by kSide surface of 16 bits per pixel in either case: a depth buffer if the
// caps ask for one, otherwise 5-6-5 colour. Both can therefore be read with wordAt.
DDSURFACEDESC2 surfaceDesc(DWORD caps) {
    DDSURFACEDESC2 d{};
    d.dwSize = DDSURFACEDESC2_SIZE;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    d.dwWidth = d.dwHeight = kSide;
    d.ddsCaps.dwCaps = caps;
    d.ddpfPixelFormat.dwSize = DDPIXELFORMAT_SIZE;
    if (caps & DDSCAPS_ZBUFFER) {
        d.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
        d.ddpfPixelFormat.dwZBufferBitDepth = 16;
        d.ddpfPixelFormat.dwZBitMask = 0xFFFF;
    } else {
        d.ddpfPixelFormat.dwFlags = DDPF_RGB;
        d.ddpfPixelFormat.dwRGBBitCount = 16;
        d.ddpfPixelFormat.dwRBitMask = 0xF800;
        d.ddpfPixelFormat.dwGBitMask = 0x07E0;
        d.ddpfPixelFormat.dwBBitMask = 0x001F;
    }
    return d;
}

// Reads one 16-bit pixel by locking the surface. Rows are found by the pitch, which may exceed the
// width in bytes, so pixel (3, 2) is at 2 * lPitch + 6. It suits surfaces with two bytes per pixel
// only, and the surface must not already be locked.
uint16_t wordAt(IDirectDrawSurface4* surface, int x, int y) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = DDSURFACEDESC2_SIZE;
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    uint16_t word = 0;
    std::memcpy(&word, static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
    EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
    return word;
}

// COM has no call that reads a reference count, so this adds a reference and returns what Release
// reports after dropping it. The count ends as it began.
ULONG referencesOf(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// A DirectDraw object at the normal level with a 16-bit 3D target and its attached z-buffer.
class DirectDrawJoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::machine::Machine::resetForTest();
        LPDIRECTDRAW first = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
        // DirectDrawCreate hands out the oldest interface. The newer one is queried from it, and
        // the first is then released so that dd is the reference the test keeps.
        ASSERT_EQ(first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&dd)), DD_OK);
        first->Release();
        ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
        target = create(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
        depth = create(DDSCAPS_ZBUFFER);
        // The z-buffer is attached before any device is created on the target, so the device finds
        // it there.
        ASSERT_EQ(target->AddAttachedSurface(depth), DD_OK);
        ASSERT_EQ(dd->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&d3d)), DD_OK);
    }
    // Doubles as a leak check for every test of this fixture: once the surfaces and Direct3D are
    // released, the last reference to dd must go and no DirectDraw object may remain alive. A test
    // that forgets a release fails here.
    void TearDown() override {
        if (d3d) d3d->Release();
        depth->Release();
        target->Release();
        EXPECT_EQ(dd->Release(), 0u);
        EXPECT_TRUE(standin::ddraw::liveObjects().empty());
    }

    // Returns null if the creation fails, after recording the failure. The caller owns the
    // reference.
    IDirectDrawSurface4* create(DWORD caps) {
        DDSURFACEDESC2 desc = surfaceDesc(caps);
        IDirectDrawSurface4* surface = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }

    // The software device on the target, drawing through a viewport over the whole target.
    IDirect3DDevice3* deviceOnTarget(IDirect3DViewport3** viewport) {
        return deviceOn(target, viewport);
    }
    // Creates both objects and leaves one reference to each with the caller, who must release them
    // before the tear-down. It uses EXPECT because ASSERT cannot return from a function with a
    // result, hence the explicit check before the pointers are used.
    IDirect3DDevice3* deviceOn(IDirectDrawSurface4* surface, IDirect3DViewport3** viewport) {
        IDirect3DDevice3* device = nullptr;
        EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, surface, &device, nullptr), D3D_OK);
        EXPECT_EQ(d3d->CreateViewport(viewport, nullptr), D3D_OK);
        if (!device || !*viewport) return device;
        EXPECT_EQ(device->AddViewport(*viewport), D3D_OK);
        // Zeroed first, so the origin and the near depth stay 0 without being set.
        D3DVIEWPORT2 area{};
        area.dwSize = D3DVIEWPORT2_SIZE;
        area.dwWidth = area.dwHeight = kSide;
        area.dvClipX = -1;
        area.dvClipY = 1;
        area.dvClipWidth = area.dvClipHeight = 2;
        area.dvMaxZ = 1;
        EXPECT_EQ((*viewport)->SetViewport2(&area), D3D_OK);
        EXPECT_EQ(device->SetCurrentViewport(*viewport), D3D_OK);
        return device;
    }

    IDirectDraw4* dd = nullptr;
    IDirectDrawSurface4* target = nullptr;
    IDirectDrawSurface4* depth = nullptr;
    IDirect3D3* d3d = nullptr;
};

// A triangle lit by ambient light lands in the surface's memory where the viewport puts it,
// with its depths in the attached z-buffer; everything released, nothing is left.
TEST_F(DirectDrawJoinTest, ALitTriangleIsDrawnIntoTheSurfaceAndItsZBuffer) {
    IDirect3DViewport3* viewport = nullptr;
    IDirect3DDevice3* device = deviceOnTarget(&viewport);
    ASSERT_NE(device, nullptr);
    IDirect3DMaterial3* material = nullptr;
    ASSERT_EQ(d3d->CreateMaterial(&material, nullptr), D3D_OK);
    D3DMATERIAL white{};
    white.dwSize = D3DMATERIAL_SIZE;
    // The vertices carry no colour of their own, so the white comes from the material's ambient
    // colour times the white ambient light set below. No other light is needed.
    white.diffuse = white.ambient = {1, 1, 1, 0};
    ASSERT_EQ(material->SetMaterial(&white), D3D_OK);
    D3DMATERIALHANDLE handle = 0;
    ASSERT_EQ(material->GetHandle(device, &handle), D3D_OK);
    ASSERT_EQ(device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle), D3D_OK);
    ASSERT_EQ(device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0xFFFFFFFF), D3D_OK);

    D3DRECT whole{0, 0, kSide, kSide};
    // Clearing depth to 1 stores 0xFFFF, the farthest value, so the triangle at 0.5 passes the z
    // test and any pixel it misses can be recognised.
    ASSERT_EQ(viewport->Clear2(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0), D3D_OK);
    // Clockwise on the screen, covering the left half's middle.
    const D3DVERTEX vertices[3] = {{-0.9f, 0.9f, 0.5f, 0, 0, -1, 0, 0},
                                   {0.0f, 0.0f, 0.5f, 0, 0, -1, 1, 0},
                                   {-0.9f, -0.9f, 0.5f, 0, 0, -1, 0, 1}};
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, D3DFVF_VERTEX, (LPVOID)vertices, 3, 0),
              D3D_OK);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    // No transform is set, so the viewport alone maps the vertices: x = -0.9 goes to 0.1 * 16 =
    // 1.6 and x = 0 to 16. On row 16 the triangle thus spans about 1.6 to 16, with pixel 8 inside
    // and pixel 28 outside.
    EXPECT_EQ(wordAt(target, 8, 16), 0xFFFF) << "lit white inside the triangle";
    EXPECT_EQ(wordAt(target, 28, 16), 0) << "the right half keeps the clear colour";
    EXPECT_LT(wordAt(depth, 8, 16), 0xFFFF) << "the triangle's depth is written";
    EXPECT_EQ(wordAt(depth, 28, 16), 0xFFFF);

    material->Release();
    viewport->Release();
    // The test itself holds one reference to dd, so anything above 1 belongs to the 3D objects.
    EXPECT_GT(referencesOf(dd), 1u) << "the device holds the DirectDraw object";
    EXPECT_EQ(device->Release(), 0u);
}

// The device follows its surfaces: lost, they refuse a scene; restored, the device clears the
// memory they have now.
TEST_F(DirectDrawJoinTest, TheDeviceFollowsTheLostStateOfItsSurfaces) {
    IDirect3DViewport3* viewport = nullptr;
    IDirect3DDevice3* device = deviceOnTarget(&viewport);
    ASSERT_NE(device, nullptr);
    // The event affects the target and the z-buffer alike, so both have to be restored before the
    // device works again.
    standin::machine::Machine::current().notify(standin::machine::MachineEvent::AllSurfacesLost);
    EXPECT_EQ(device->BeginScene(), DDERR_SURFACELOST);
    IDirect3DDevice3* refused = nullptr;
    // Creating a new device on the lost target is refused with the same code that the existing
    // device gives for a scene.
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DRGBDevice, target, &refused, nullptr),
              DDERR_SURFACELOST);

    ASSERT_EQ(target->Restore(), DD_OK);
    ASSERT_EQ(depth->Restore(), DD_OK);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    D3DRECT whole{0, 0, kSide, kSide};
    // Restoring brings back the memory but not its contents, so the test clears both surfaces
    // before it reads them.
    ASSERT_EQ(viewport->Clear2(1, &whole, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00FF0000, 0.5f, 0),
              D3D_OK);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    // Red 0x00FF0000 fills the top five bits of a 5-6-5 pixel, 0xF800, and a depth of 0.5 becomes
    // 0x8000.
    EXPECT_EQ(wordAt(target, 5, 5), 0xF800);
    EXPECT_EQ(wordAt(depth, 5, 5), 0x8000);
    viewport->Release();
    device->Release();
}

// IDirect3D3 and IDirect3DTexture2 share the count of the object they belong to; only texture
// surfaces are textures; an injected fault fails the query without a reference.
TEST_F(DirectDrawJoinTest, TheInterfacesAreCountedWithTheirObjects) {
    // The count is taken as a baseline because the fixture's d3d already adds to it. The checks
    // that follow look at differences from it.
    const ULONG held = referencesOf(dd);
    IDirect3D3* again = nullptr;
    ASSERT_EQ(dd->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&again)), DD_OK);
    EXPECT_EQ(again, d3d);
    EXPECT_EQ(referencesOf(dd), held + 1);
    again->Release();
    EXPECT_EQ(referencesOf(dd), held);

    standin::machine::Machine::current().faults().failNext("QueryInterface(IID_IDirect3D3)", DDERR_GENERIC);
    // Pointing the variable at itself gives it a non-null value, so the null check shows that the
    // failed query cleared it.
    void* failed = &failed;
    EXPECT_EQ(dd->QueryInterface(IID_IDirect3D3, &failed), DDERR_GENERIC);
    EXPECT_EQ(failed, nullptr);
    EXPECT_EQ(referencesOf(dd), held);

    IDirectDrawSurface4* texture = create(DDSCAPS_TEXTURE);
    IDirect3DTexture2* face = nullptr;
    ASSERT_EQ(texture->QueryInterface(IID_IDirect3DTexture2, reinterpret_cast<void**>(&face)),
              DD_OK);
    EXPECT_EQ(referencesOf(texture), 2u);
    // The texture interface has no count of its own: its Release reports the surface's count,
    // which falls from 2 to 1.
    EXPECT_EQ(face->Release(), 1u);
    void* refused = &refused;
    // The target was created without DDSCAPS_TEXTURE, so it has no texture interface, and the
    // refused query must leave its count at 1.
    EXPECT_EQ(target->QueryInterface(IID_IDirect3DTexture2, &refused), E_NOINTERFACE);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(referencesOf(target), 1u);
    EXPECT_EQ(texture->Release(), 0u);
}

// What the 3D layer reads of a surface is the surface's state at the time of asking.
TEST_F(DirectDrawJoinTest, TheSurfaceViewAnswersWithTheSurfaceAsItIsNow) {
    // The view comes with a reference on its surface, which the test returns through
    // surface()->Release() at the end.
    standin::ddraw::D3DSurfaceAccess* view = standin::d3d::surfaceAccess(target);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->surface(), target);
    EXPECT_TRUE(view->caps() & DDSCAPS_3DDEVICE);
    DDSURFACEDESC2 desc{};
    desc.dwSize = DDSURFACEDESC2_SIZE;
    // The address and pitch are compared while the lock is held, since the pointer it returns is
    // valid only until Unlock.
    ASSERT_EQ(target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(view->pixels().bits, desc.lpSurface);
    EXPECT_EQ(view->pixels().pitch, desc.lPitch);
    ASSERT_EQ(target->Unlock(nullptr), DD_OK);
    EXPECT_EQ(view->palette(), nullptr);
    EXPECT_FALSE(view->sourceColourKey());
    DDCOLORKEY key{0x1234, 0x1234};
    ASSERT_EQ(target->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    // The same view reported no key a moment ago. It must see the new one without being fetched
    // again.
    ASSERT_TRUE(view->sourceColourKey());
    EXPECT_EQ(view->sourceColourKey()->dwColorSpaceLowValue, 0x1234u);

    standin::ddraw::D3DSurfaceAccess* z = view->attachedZBuffer();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->surface(), depth);
    EXPECT_EQ(z->depthMask(), 0xFFFFu);
    EXPECT_EQ(z->pixels().format.bitsPerPixel, 16);
    // Asking for the attached z-buffer adds no reference, unlike surfaceAccess, so there is
    // nothing to release for z.
    EXPECT_EQ(referencesOf(depth), 2u) << "held by the caller and the attachment only";
    EXPECT_FALSE(view->lost());
    standin::machine::Machine::current().notify(standin::machine::MachineEvent::AllSurfacesLost);
    EXPECT_TRUE(view->lost());
    // The remaining 1 is the fixture's own reference, released in the tear-down.
    EXPECT_EQ(view->surface()->Release(), 1u);
}

// An 8-bit texture shows its palette's colours, opaque.
TEST_F(DirectDrawJoinTest, ATextureViewShowsItsPalette) {
    DDSURFACEDESC2 desc = surfaceDesc(DDSCAPS_TEXTURE);
    // The 5-6-5 format from surfaceDesc is wiped completely, so no colour masks are left beside
    // the palette flags.
    desc.ddpfPixelFormat = {};
    desc.ddpfPixelFormat.dwSize = DDPIXELFORMAT_SIZE;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
    desc.ddpfPixelFormat.dwRGBBitCount = 8;
    IDirectDrawSurface4* texture = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &texture, nullptr), DD_OK);
    PALETTEENTRY entries[256] = {};
    // The entry's fields are red, green, blue and flags. The view must turn them into 0xFF123456,
    // with alpha set to 0xFF although the flags byte is 0.
    entries[7] = {0x12, 0x34, 0x56, 0};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr),
              DD_OK);
    ASSERT_EQ(texture->SetPalette(palette), DD_OK);
    standin::ddraw::D3DSurfaceAccess* view = standin::d3d::surfaceAccess(texture);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->palette(), nullptr);
    EXPECT_EQ((*view->palette())[7], 0xFF123456u);
    // Returns the reference that came with the view. Without this the texture's last Release below
    // would not reach 0.
    view->surface()->Release();
    palette->Release();
    EXPECT_EQ(texture->Release(), 0u);
}

// A device on the back buffer of a flip chain draws into the buffer the back buffer names after
// each flip.
TEST_F(DirectDrawJoinTest, ADeviceOnABackBufferDrawsIntoTheBufferBehindItAfterAFlip) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "DirectDrawJoinTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowExA(0, "DirectDrawJoinTest", "test", WS_POPUP | WS_VISIBLE, 0, 0, 320,
                                  240, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Replaces the normal level from the set-up, because a flip chain on the primary surface needs
    // exclusive full-screen access, and that in turn needs a window.
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // The mode has 16 bits per pixel, which wordAt relies on when it reads the front and back
    // buffers.
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = DDSURFACEDESC2_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps =
        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    desc.dwBackBufferCount = 1;
    IDirectDrawSurface4* front = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &front, nullptr), DD_OK);
    DDSCAPS2 backCaps{DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface4* back = nullptr;
    // The back buffer was created along with the front one. Fetching it adds a reference that has
    // to be released separately.
    ASSERT_EQ(front->GetAttachedSurface(&backCaps, &back), DD_OK);

    IDirect3DViewport3* viewport = nullptr;
    IDirect3DDevice3* device = deviceOn(back, &viewport);
    ASSERT_NE(device, nullptr);
    // The viewport covers just the top left 32 x 32 pixels of the screen, which is enough for the
    // pixel read below. This chain has no z-buffer, so only the target is cleared.
    D3DRECT corner{0, 0, kSide, kSide};
    ASSERT_EQ(viewport->Clear2(1, &corner, D3DCLEAR_TARGET, 0x00FF0000, 1, 0), D3D_OK);
    // A flip exchanges the memory behind the two surfaces while the surface objects stay the same.
    // The red drawn first moves to the front, and the blue must go into the memory that back
    // stands for now, not the memory it had when the device was created.
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    ASSERT_EQ(viewport->Clear2(1, &corner, D3DCLEAR_TARGET, 0x000000FF, 1, 0), D3D_OK);
    EXPECT_EQ(wordAt(front, 3, 3), 0xF800) << "the first drawing is on the screen";
    EXPECT_EQ(wordAt(back, 3, 3), 0x001F) << "the second went to the buffer behind";

    viewport->Release();
    // The device goes before the surfaces because it holds a reference to the back buffer. After
    // that the front surface's release can reach 0.
    EXPECT_EQ(device->Release(), 0u);
    back->Release();
    EXPECT_EQ(front->Release(), 0u);
    DestroyWindow(window);
}

} // namespace

// The Direct3D of a secondary driver's object lists the devices the profile gives that driver.
TEST(DirectDrawJoin, EachDriversDirect3DListsThatDriversDevices) {
    standin::machine::Machine& m = standin::machine::Machine::resetForTest();
    // Drivers are separated by semicolons and their fields by bars. The first field is the name
    // that the key below uses as its suffix.
    m.profile().set("ddraw.drivers", "display|Primary|0x80000;accel|Accelerator|0");
    // Naming the same device twice yields two entries, a count that cannot be confused with the
    // four of the default list.
    m.profile().set("d3d.devices.accel", "hal,hal");
    GUID secondary{};
    // The primary driver is reported with a null GUID, so the callback keeps the only one that is
    // not null, that of the second driver.
    DirectDrawEnumerateA(
        [](GUID* guid, LPSTR, LPSTR, LPVOID context) -> BOOL {
            if (guid) *static_cast<GUID*>(context) = *guid;
            return TRUE;
        },
        &secondary);
    // A null driver selects the primary display, which has no devices key of its own here and so
    // lists the default four. The second driver lists its two.
    for (GUID* driver : {static_cast<GUID*>(nullptr), &secondary}) {
        LPDIRECTDRAW first = nullptr;
        ASSERT_EQ(DirectDrawCreate(driver, &first, nullptr), DD_OK);
        IDirect3D3* d3d = nullptr;
        ASSERT_EQ(first->QueryInterface(IID_IDirect3D3, reinterpret_cast<void**>(&d3d)), DD_OK);
        int count = 0;
        d3d->EnumDevices(
            [](GUID*, LPSTR, LPSTR, LPD3DDEVICEDESC, LPD3DDEVICEDESC, LPVOID context) -> HRESULT {
                ++*static_cast<int*>(context);
                return D3DENUMRET_OK;
            },
            &count);
        EXPECT_EQ(count, driver ? 2 : 4);
        d3d->Release();
        first->Release();
    }
}
