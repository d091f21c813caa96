/*
 * Drives the framework's Initialize and ReleaseAll through failing, refused and successful starts,
 * and checks the objects, rectangles, formats and palette they leave. Tests with several cases
 * call Start and Stop for each one, so a setting or a pending fault stays with its own machine.
 * Where the calls themselves matter, recording is switched on between Start and Initialize and
 * read back through CallsOf. ExpectAllReleased is called before Stop, because Stop releases the
 * framework as well and would hide a leftover.
 */
#include "FrameworkFixture.h"

#include <ddraw/DirectDraw.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kViewerWindowed = FW_BACKBUFFER | FW_ZBUFFER;
constexpr DWORD kViewerFullScreen = FW_FULLSCREEN | FW_BACKBUFFER | FW_ZBUFFER;

// The calls of one DirectDraw operation while recording, their arguments in order.
std::vector<std::string> CallsOf(const std::string& api) {
    // An operation that was not called gives an empty list, so callers check the size before they
    // take an element.
    std::vector<std::string> arguments;
    for (const standin::ddraw::Call& call : standin::ddraw::calls())
        if (call.api == api) arguments.push_back(call.arguments);
    return arguments;
}

} // namespace

// Each row breaks one step of a start and states the message boxes, the returned code and the
// flags that lead to that step. The same cleanup checks then run for all rows, whether the start
// broke off early or with most objects already made.
TEST_F(FrameworkTest, EveryFailingStepShowsItsBoxesAndLeavesNothingBehind) {
    struct Row {
        const char* what;
        // Two rows fail through these settings instead of a fault. With display.memory at 700000,
        // one 640 x 480 buffer at 16 bits fits (640 * 480 * 2 = 614400 bytes), but the front and
        // back buffer together need 1228800, so creating the full-screen primary with its back
        // buffer runs out of memory.
        ProfileKeys keys;
        // Empty (given as nullptr) in the rows whose keys already cause the failure; the loop
        // tests for that, as calling an empty std::function throws.
        std::function<void(standin::machine::Faults&)> fault;
        const GUID* device;
        DWORD flags;
        DWORD bits; // of the 640 x 480 mode
        std::vector<std::string> boxes;
        HRESULT result;
    };
    const GUID* hal = &IID_IDirect3DHALDevice;
    const GUID* rgb = &IID_IDirect3DRGBDevice;
    // Returns a closure, because the machine it acts on exists only once the row has been started.
    // The captures are copies, since the parameters are gone by then. One start creates several
    // surfaces through the same CreateSurface call, so those rows add a filter on the caps to pick
    // the one that fails.
    const auto fail = [](const char* op, HRESULT code, const char* filter = "") {
        return [=](standin::machine::Faults& f) { f.failNext(op, code, 1, filter); };
    };
    // The second pair of texts expected when a primary or back buffer does not fit; it follows the
    // pair that names the surface. The z-buffer row has its own single pair instead.
    const std::vector<std::string> outOfVideoMemory = {"error in CreateBuffers",
                                                       "Out of video memory"};
    // The first list is taken by value and extended, so the shared outOfVideoMemory list stays
    // unchanged for the next row that uses it.
    const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // One failing call can have different outcomes by its code. A windowed back buffer refused
    // with DDERR_GENERIC gives two texts and FWERR_NOBACKBUFFER; with DDERR_OUTOFVIDEOMEMORY it
    // gives four texts and that DirectDraw code itself. Likewise an unsupported display mode is
    // reported in a box, while a mode refused for another reason returns the same
    // FWERR_BADDISPLAYMODE without one.
    const std::vector<Row> rows = {
        {"DirectDrawCreate", {}, fail("DirectDrawCreate", DDERR_GENERIC), hal, kViewerWindowed, 16,
         {"Error in function 'CD3DFramework::createDirectDraw'\n"
          "Function 'DirectDrawCreate' failed\nCannot create a DirectDraw object"},
         FWERR_NODIRECTDRAW},
        {"IDirectDraw4", {}, fail("QueryInterface(IID_IDirectDraw4)", E_NOINTERFACE), hal,
         kViewerWindowed, 16,
         {"Error in function 'CD3DFramework::createDirectDraw'\n"
          "Function 'QueryInterface' failed\nCould not query IDirectDraw4 interface"},
         FWERR_NODIRECTDRAW},
        {"cooperative level", {}, fail("IDirectDraw4::SetCooperativeLevel", DDERR_GENERIC), hal,
         kViewerFullScreen, 16,
         {"Error in function 'CD3DFramework::createDirectDraw'\n"
          "Function 'SetCooperativeLevel' failed\nCould not set the cooperative level"},
         FWERR_NOCOOPLEVEL},
        {"IDirect3D3", {}, fail("QueryInterface(IID_IDirect3D3)", E_NOINTERFACE), hal,
         kViewerWindowed, 16,
         {"error in CreateDirect3D", "Couldn't query the Direct3D interface"}, FWERR_NODIRECT3D},
        {"FindDevice", {}, fail("IDirect3D3::FindDevice", DDERR_NOTFOUND), hal, kViewerWindowed,
         16, {"error in CreateDirect3D", "Couldn't find the specified device"}, FWERR_NODIRECT3D},
        {"no z-buffer format with the flags", {{"d3d.zformats.software", "z24s8"}}, nullptr, rgb,
         FW_BACKBUFFER, 16,
         {"error in CreateDirect3D", "Device doesn't support requested z buffer format"},
         FWERR_NOZBUFFER},
        {"display mode unsupported", {}, fail("IDirectDraw4::SetDisplayMode", DDERR_UNSUPPORTED),
         hal, kViewerFullScreen, 16, {"error in CreateBuffers", "Unsupported Display Mode"},
         FWERR_BADDISPLAYMODE},
        {"display mode refused", {}, fail("IDirectDraw4::SetDisplayMode", DDERR_GENERIC), hal,
         kViewerFullScreen, 16, {}, FWERR_BADDISPLAYMODE},
        {"windowed primary", {}, fail("IDirectDraw4::CreateSurface", DDERR_GENERIC, "caps=0x200 "),
         hal, kViewerWindowed, 16, {"error in CreateBuffers", "Cannot create primary surface"},
         FWERR_NOPRIMARY},
        {"full-screen primary out of video memory", {},
         fail("IDirectDraw4::CreateSurface", DDERR_OUTOFVIDEOMEMORY, "caps=0x2218 "), hal,
         kViewerFullScreen, 16,
         with({"error in CreateBuffers", "Cannot create primary surface"}, outOfVideoMemory),
         DDERR_OUTOFVIDEOMEMORY},
        {"full-screen back buffer", {},
         fail("IDirectDrawSurface4::GetAttachedSurface", DDERR_NOTFOUND), hal, kViewerFullScreen,
         16, {"error in CreateBuffers", "Cannot get/create the back buffer"}, FWERR_NOBACKBUFFER},
        {"full-screen back buffer beyond the video memory", {{"display.memory", "700000"}},
         nullptr, hal, kViewerFullScreen, 16,
         with({"error in CreateBuffers", "Cannot create primary surface"}, outOfVideoMemory),
         DDERR_OUTOFVIDEOMEMORY},
        {"windowed back buffer", {},
         fail("IDirectDraw4::CreateSurface", DDERR_GENERIC, "caps=0x2040 "), hal, kViewerWindowed,
         16, {"error in CreateBuffers", "Could not create the backbuffer"}, FWERR_NOBACKBUFFER},
        {"windowed back buffer out of video memory", {},
         fail("IDirectDraw4::CreateSurface", DDERR_OUTOFVIDEOMEMORY, "caps=0x2040 "), hal,
         kViewerWindowed, 16,
         with({"error in CreateBuffers", "Could not create the backbuffer"}, outOfVideoMemory),
         DDERR_OUTOFVIDEOMEMORY},
        {"clipper", {}, fail("IDirectDraw4::CreateClipper", DDERR_GENERIC), hal, kViewerWindowed,
         16, {"error in CreateBuffers", "Could not create clipper"}, FWERR_NOCLIPPER},
        {"palette", {}, fail("IDirectDraw4::CreatePalette", DDERR_GENERIC), hal, kViewerFullScreen,
         8,
         {"error in CreateBuffers", "Could not create the palette",
          "this occurred during fullscreen mode"},
         FWERR_NOPALETTE},
        {"palette attach", {}, fail("IDirectDrawSurface4::SetPalette", DDERR_GENERIC), hal,
         kViewerFullScreen, 8,
         {"error in CreateBuffers", "Could not set the palette",
          "this occurred during fullscreen mode"},
         FWERR_SETPALETTEFAILED},
        {"z-buffer out of video memory", {},
         fail("IDirectDraw4::CreateSurface", DDERR_OUTOFVIDEOMEMORY, "caps=0x24000 "), hal,
         kViewerWindowed, 16, {"error in CreateZBuffer", "Out of video memory"},
         DDERR_OUTOFVIDEOMEMORY},
        {"z-buffer", {}, fail("IDirectDraw4::CreateSurface", DDERR_GENERIC, "caps=0x20800 "), rgb,
         kViewerWindowed, 16, {"error in CreateZBuffer", "Could not create a z buffer surface"},
         FWERR_NOZBUFFER},
        {"z-buffer attach", {}, fail("IDirectDrawSurface4::AddAttachedSurface", DDERR_GENERIC), hal,
         kViewerWindowed, 16, {"error in CreateZBuffer", "Could not attach z buffer to rend surf"},
         FWERR_NOZBUFFER},
        {"device", {}, fail("IDirect3D3::CreateDevice", DDERR_GENERIC), hal, kViewerFullScreen, 16,
         {"error in Create3DDevice", "Couldn't create the D3DDevice"}, FWERR_NO3DDEVICE},
        {"viewport", {}, fail("IDirect3D3::CreateViewport", DDERR_GENERIC), hal, kViewerWindowed,
         16, {"error in CreateViewport", "Could not create a viewport"}, FWERR_NOVIEWPORT},
        {"viewport added", {}, fail("IDirect3DDevice3::AddViewport", DDERR_GENERIC), hal,
         kViewerWindowed, 16, {"error in CreateViewport", "Could not add the viewport"},
         FWERR_NOVIEWPORT},
        {"viewport data", {}, fail("IDirect3DViewport3::SetViewport2", DDERR_GENERIC), hal,
         kViewerWindowed, 16, {"error in CreateViewport", "Couldn't set the viewport data"},
         FWERR_NOVIEWPORT},
        {"current viewport", {}, fail("IDirect3DDevice3::SetCurrentViewport", DDERR_GENERIC), hal,
         kViewerWindowed, 16, {"error in CreateViewport", "Could not set current viewport to device"},
         FWERR_NOVIEWPORT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start(row.keys);
        standin::ddraw::recordCalls(true);
        // Start points machine at the row's new machine, so a fault set earlier would land on the
        // previous one.
        if (row.fault) row.fault(machine->faults());
        EXPECT_EQ(Initialize(row.device, row.flags, 640, 480, row.bits), row.result);
        // The whole list is compared, so a missing, additional or reordered box fails the row too.
        EXPECT_EQ(BoxTexts(), row.boxes);
        EXPECT_TRUE(BoxesArePlainErrors());
        // Stop has not run yet, so it is the failed Initialize that must have released everything
        // and brought back the desktop mode.
        ExpectAllReleased();
        const std::vector<std::string> levels = CallsOf("IDirectDraw4::SetCooperativeLevel");
        // A start that fails before this call records no level, and back() needs a non-empty list.
        // Only the last recorded level is checked, because a full-screen start may set another one
        // before it fails.
        if (!levels.empty()) {
            EXPECT_TRUE(levels.back().ends_with(" 0x8")) << levels.back();
        }
        Stop();
    }
}

TEST_F(FrameworkTest, BadArgumentsChangeNothing) {
    // Start leaves the framework without any objects, so whatever the two refused calls had made
    // or stored would show below.
    Start();
    EXPECT_EQ(framework.Initialize(nullptr, &g_SelectedDriver->guid, nullptr, nullptr, 0),
              E_INVALIDARG);
    // The window is valid here, but full screen without a mode is refused. A windowed start does
    // accept a null mode and then goes by the desktop's depth.
    EXPECT_EQ(framework.Initialize(window, &g_SelectedDriver->guid, nullptr, nullptr,
                                   FW_FULLSCREEN),
              E_INVALIDARG);
    // The second call passed a real window, so a null member shows that the arguments are checked
    // before any of them is stored.
    EXPECT_EQ(framework.window, nullptr);
    EXPECT_TRUE(BoxTexts().empty());
    ExpectAllReleased();
}

TEST_F(FrameworkTest, TheViewersWindowedStartMakesEverythingAndReleasesItAgain) {
    Start();
    ASSERT_EQ(Initialize(&IID_IDirect3DHALDevice, kViewerWindowed), S_OK);
    EXPECT_EQ(framework.window, window);
    EXPECT_FALSE(framework.fullScreen);
    const RECT client = ClientOnScreen();
    EXPECT_TRUE(EqualRect(&framework.screenRect, &client));
    // The back buffer has its own coordinates starting at 0, 0, so the viewport rectangle is the
    // client area's size without its place on the screen. A client area from (44, 53) to (364,
    // 293), for instance, would give 0, 0, 320, 240.
    const RECT whole{0, 0, client.right - client.left, client.bottom - client.top};
    EXPECT_TRUE(EqualRect(&framework.viewportRect, &whole));
    EXPECT_EQ(framework.renderWidth, DWORD(whole.right));
    EXPECT_EQ(framework.renderTarget, framework.backBuffer);
    // The surfaces for the HAL device belong in video memory; the z-buffer's caps are checked for
    // the same below.
    EXPECT_EQ(framework.deviceMemoryType, DWORD(DDSCAPS_VIDEOMEMORY));
    EXPECT_NE(framework.deviceDesc.dwFlags, 0u);
    EXPECT_EQ(framework.palette, nullptr);

    // With a back buffer, the primary only receives the finished picture: it has the clipper that
    // keeps the copy inside the window, but not the 3D capability.
    const auto front = standin::ddraw::surfaceInfo(framework.frontBuffer);
    EXPECT_TRUE(front->caps.dwCaps & DDSCAPS_PRIMARYSURFACE);
    EXPECT_FALSE(front->caps.dwCaps & DDSCAPS_3DDEVICE) << "the back buffer is drawn into";
    EXPECT_NE(front->clipper, 0) << "the primary keeps the clipper";
    const auto z = standin::ddraw::surfaceInfo(framework.zBuffer);
    EXPECT_TRUE(z->caps.dwCaps & DDSCAPS_VIDEOMEMORY);
    // Comparing the ids shows that this very z-buffer is attached to the back buffer, not merely
    // that both surfaces exist.
    EXPECT_EQ(standin::ddraw::surfaceInfo(framework.backBuffer)->zBuffer, z->id);

    D3DVIEWPORT2 data{};
    // DirectX reads dwSize to tell which version of the structure it is given, so it must be set
    // before the call.
    data.dwSize = D3DVIEWPORT2_SIZE;
    ASSERT_EQ(framework.viewport->GetViewport2(&data), D3D_OK);
    EXPECT_EQ(data.dwWidth, framework.renderWidth);
    LPDIRECT3DVIEWPORT3 current = nullptr;
    ASSERT_EQ(framework.device->GetCurrentViewport(&current), D3D_OK);
    EXPECT_EQ(current, framework.viewport);
    // GetCurrentViewport adds a reference for the caller. Without this Release the viewport would
    // outlive ReleaseAll and ExpectAllReleased would find it among the live objects.
    current->Release();

    EXPECT_EQ(framework.ReleaseAll(), S_OK);
    ExpectAllReleased();
    EXPECT_EQ(framework.window, window) << "window and mode stay known";
    // A released framework answers Present with an error code, and the next line shows that the
    // same object can be initialized again.
    EXPECT_EQ(framework.Present(), FWERR_NOTINITIALIZED);
    EXPECT_EQ(Initialize(&IID_IDirect3DHALDevice, kViewerWindowed), S_OK) << "and it starts again";
}

TEST_F(FrameworkTest, WithoutADeviceOnlyDirectDrawAndTheSurfaces) {
    Start();
    // kViewerWindowed includes FW_ZBUFFER, yet no z-buffer is expected: without a device there is
    // no Direct3D object to ask for a format.
    ASSERT_EQ(Initialize(nullptr, kViewerWindowed), S_OK);
    EXPECT_NE(framework.backBuffer, nullptr);
    EXPECT_EQ(framework.direct3D, nullptr);
    EXPECT_EQ(framework.zBuffer, nullptr);
    EXPECT_EQ(framework.device, nullptr);
    EXPECT_EQ(framework.viewport, nullptr);
}

// In the first case z16 wins although z24 comes before it and z32 after it. Without a 16-bit
// format the last suitable one is taken, so "z24,z32" gives 32. In "z24,z24s8" the format with
// stencil bits is passed over, which leaves 24.
TEST_F(FrameworkTest, TheZBufferFormatIsTheFirstSixteenBitOneElseTheLast) {
    struct Case {
        const char* formats;
        DWORD depth;
    };
    for (const Case& c : {Case{"z24,z16,z32", 16}, Case{"z24,z32", 32}, Case{"z24,z24s8", 24}}) {
        SCOPED_TRACE(c.formats);
        Start({{"d3d.zformats.hal", c.formats}});
        ASSERT_EQ(Initialize(&IID_IDirect3DHALDevice, kViewerWindowed), S_OK);
        EXPECT_EQ(framework.zBufferFormat.dwSize, DWORD(DDPIXELFORMAT_SIZE));
        // Equality, not a bit test: a format that carries a stencil flag besides DDPF_ZBUFFER
        // would fail here.
        EXPECT_EQ(framework.zBufferFormat.dwFlags, DWORD(DDPF_ZBUFFER));
        EXPECT_EQ(framework.zBufferFormat.dwZBufferBitDepth, c.depth);
        Stop();
    }
}

TEST_F(FrameworkTest, ADeviceThatHidesSurfacesItselfGetsNoZBuffer) {
    // kViewerFullScreen still asks for a z-buffer, so its absence comes from these raster caps
    // alone. The device itself must be created all the same.
    Start({{"d3d.rastercaps.hal", "0x8010"}});
    ASSERT_EQ(Initialize(&IID_IDirect3DHALDevice, kViewerFullScreen), S_OK);
    EXPECT_EQ(framework.zBuffer, nullptr);
    EXPECT_NE(framework.device, nullptr);
}

TEST_F(FrameworkTest, OnlyThreeTwentyByTwoHundredAtEightBitsIsTheVgaMode) {
    struct Case {
        DWORD width, height, bits;
        const char* flags;
    };
    // The second case differs from the first only in depth, and the third shares only the depth
    // with it, so neither the size nor the 8 bits alone may set the flag.
    for (const Case& c : {Case{320, 200, 8, "0x1"}, Case{320, 200, 16, "0x0"},
                          Case{640, 480, 8, "0x0"}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.bits));
        // The three modes must be in the machine's list, otherwise Mode finds nothing and the
        // full-screen start is refused for its null mode.
        Start({{"display.modes", "320x200x8,320x200x16,640x480x8,640x480x16"}});
        standin::ddraw::recordCalls(true);
        ASSERT_EQ(Initialize(&IID_IDirect3DHALDevice, kViewerFullScreen, c.width, c.height, c.bits),
                  S_OK);
        const std::vector<std::string> modes = CallsOf("IDirectDraw4::SetDisplayMode");
        // The mode is to be set exactly once. The assertion also protects the access to modes[0]
        // below.
        ASSERT_EQ(modes.size(), 1u);
        // The recorded arguments are width, height, depth, refresh rate and flags; the VGA case
        // reads "320 200 8 0 0x1".
        EXPECT_EQ(modes[0], std::to_string(c.width) + " " + std::to_string(c.height) + " " +
                                std::to_string(c.bits) + " 0 " + c.flags);
        EXPECT_EQ(machine->display().mode().width, int(c.width));
        Stop();
    }
}

TEST_F(FrameworkTest, TheEightBitPaletteMarksItsEntriesAsTheSystemPaletteUseAllows) {
    struct Case {
        const char* use;
        BYTE low, middle, high; // peFlags of entries 0, 128 and 255
    };
    // With static system colours, Windows keeps the first and last ten entries for itself, so only
    // the 236 between them are free. With "nostatic" and "nostatic256" no such division is
    // expected, and all three columns are equal.
    for (const Case& c : {Case{"static", D3DPAL_READONLY, 0xFF, D3DPAL_READONLY},
                          Case{"nostatic", PC_NOCOLLAPSE, PC_NOCOLLAPSE, PC_NOCOLLAPSE},
                          Case{"nostatic256", 0, 0, 0}}) {
        SCOPED_TRACE(c.use);
        Start({{"system.palette_use", c.use}});
        ASSERT_EQ(Initialize(&IID_IDirect3DHALDevice, kViewerFullScreen, 640, 480, 8), S_OK);
        ASSERT_NE(framework.palette, nullptr);
        PALETTEENTRY entries[256] = {};
        ASSERT_EQ(framework.palette->GetEntries(0, 0, 256, entries), DD_OK);
        EXPECT_EQ(entries[0].peFlags, c.low);
        // Entries 9 and 10, and 245 and 246, are the two borders: the low block is 0 to 9 and the
        // high block 246 to 255. A limit that is off by one shows here, not at 0, 128 or 255.
        EXPECT_EQ(entries[9].peFlags, c.low);
        EXPECT_EQ(entries[10].peFlags, c.middle);
        EXPECT_EQ(entries[128].peFlags, c.middle);
        EXPECT_EQ(entries[245].peFlags, c.middle);
        EXPECT_EQ(entries[246].peFlags, c.high);
        EXPECT_EQ(entries[255].peFlags, c.high);
        EXPECT_NE(standin::ddraw::surfaceInfo(framework.backBuffer)->palette, 0)
            << "the palette hangs on the back buffer";
        // Called directly and not left to Stop, so that the next line checks what ReleaseAll did,
        // the palette included.
        framework.ReleaseAll();
        ExpectAllReleased();
        Stop();
    }
}
