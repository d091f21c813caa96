/*
 * Checks how a finished picture reaches the screen and which surface gets the palette. In a window
 * the back buffer is copied onto the client area, in full screen the chain is flipped, and without
 * a back buffer the primary is drawn into directly. The tests clear the render target to one
 * colour and read pixels of the front buffer, or count recorded calls. Others move the window or
 * lose the surfaces and compare the rectangles and codes afterwards.
 */
#include "FrameworkFixture.h"

#include <ddraw/DirectDraw.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kCleared = 0xF81F; // magenta at 5-6-5

uint32_t PixelAt(LPDIRECTDRAWSURFACE4 surface, int x, int y) {
    const auto info = standin::ddraw::surfaceInfo(surface);
    return standin::machine::readPixel(info->pixels.format, info->pixels.row(y), x);
}

int CallCount(const std::string& api) {
    int count = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const standin::ddraw::Call& call : standin::ddraw::calls()) count += call.api == api;
    return count;
}

void ClearBackBuffer(CD3DFramework& framework) {
    D3DRECT all{0, 0, LONG(framework.renderWidth), LONG(framework.renderHeight)};
    // The clear colour has full red and blue, which at 16 bits is 31 << 11 | 31 = 0xF81F, the
    // value of kCleared. A failed assertion here leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(framework.viewport->Clear2(1, &all, D3DCLEAR_TARGET, 0x00FF00FF, 1.0f, 0), D3D_OK);
}

} // namespace

TEST_F(FrameworkTest, PresentInAWindowShowsTheBackBufferExactlyOnTheClientArea) {
    Start();
    ASSERT_EQ(Initialize(&IID_IDirect3DHALDevice, FW_BACKBUFFER | FW_ZBUFFER), S_OK);
    ClearBackBuffer(framework);
    ASSERT_EQ(framework.Present(), DD_OK);

    const RECT client = ClientOnScreen();
    // A RECT's right and bottom lie just outside it, so the last pixels are at right - 1 and
    // bottom - 1. These four corners must be covered.
    for (int y : {int(client.top), int(client.bottom) - 1})
        for (int x : {int(client.left), int(client.right) - 1})
            EXPECT_EQ(PixelAt(framework.frontBuffer, x, y), kCleared) << x << "," << y;
    // One pixel beyond each of the four sides must keep its old colour, so a copy shifted or
    // stretched by a single pixel is noticed.
    for (POINT outside : {POINT{client.left - 1, client.top}, POINT{client.left, client.top - 1},
                          POINT{client.right, client.bottom - 1},
                          POINT{client.right - 1, client.bottom}})
        EXPECT_NE(PixelAt(framework.frontBuffer, outside.x, outside.y), kCleared)
            << outside.x << "," << outside.y;
}

TEST_F(FrameworkTest, PresentInFullScreenFlipsTheChain) {
    Start();
    ASSERT_EQ(Initialize(&IID_IDirect3DHALDevice, FW_FULLSCREEN | FW_BACKBUFFER | FW_ZBUFFER),
              S_OK);
    const RECT whole{0, 0, 640, 480};
    EXPECT_TRUE(EqualRect(&framework.screenRect, &whole));
    EXPECT_TRUE(EqualRect(&framework.viewportRect, &whole));
    EXPECT_EQ(machine->display().mode().width, 640);
    ClearBackBuffer(framework);
    // Recording begins after Initialize, so the count covers just what Present does.
    standin::ddraw::recordCalls(true);
    ASSERT_EQ(framework.Present(), DD_OK);
    EXPECT_EQ(CallCount("IDirectDrawSurface4::Flip"), 1);
    EXPECT_EQ(PixelAt(framework.frontBuffer, 639, 479), kCleared) << "the cleared buffer shows";

    // Moving the window changes nothing in full screen; GDI's surface can be brought forward.
    framework.SetWindowOrigin(100, 100);
    EXPECT_TRUE(EqualRect(&framework.screenRect, &whole));
    EXPECT_EQ(framework.ShowGdiSurface(TRUE), S_OK);
    EXPECT_EQ(CallCount("IDirectDraw4::FlipToGDISurface"), 1);
}

TEST_F(FrameworkTest, WithoutABackBufferTheWindowsPrimaryIsDrawnIntoAndPresentOnlyTellsIfItIsLost) {
    Start();
    ASSERT_EQ(Initialize(&IID_IDirect3DRGBDevice, 0), S_OK);
    const RECT client = ClientOnScreen();
    EXPECT_TRUE(EqualRect(&framework.screenRect, &client));
    // Rendering goes straight to the primary, which spans the screen, so the viewport uses screen
    // coordinates and not a rectangle starting at 0, 0.
    EXPECT_TRUE(EqualRect(&framework.viewportRect, &client));
    EXPECT_EQ(framework.renderTarget, framework.frontBuffer);
    EXPECT_TRUE(standin::ddraw::surfaceInfo(framework.frontBuffer)->caps.dwCaps & DDSCAPS_3DDEVICE);
    EXPECT_EQ(framework.deviceMemoryType, DWORD(DDSCAPS_SYSTEMMEMORY));
    EXPECT_EQ(framework.Present(), DD_OK);

    // Present has nothing to copy here, but it still reports the loss, and it succeeds again only
    // after RestoreLostSurfaces.
    machine->notify(standin::machine::MachineEvent::AllSurfacesLost);
    EXPECT_EQ(framework.Present(), DDERR_SURFACELOST);
    EXPECT_EQ(framework.RestoreLostSurfaces(), S_OK);
    EXPECT_EQ(framework.Present(), DD_OK);

    framework.SetWindowOrigin(7, 9);
    const RECT moved{7, 9, 7 + client.right - client.left, 9 + client.bottom - client.top};
    EXPECT_TRUE(EqualRect(&framework.screenRect, &moved));
    // The viewport has to move along, or the scene would be drawn at the window's old place.
    EXPECT_TRUE(EqualRect(&framework.viewportRect, &moved));
}

TEST_F(FrameworkTest, MovingTheWindowMovesOnlyWhereTheBackBufferIsShown) {
    Start();
    ASSERT_EQ(Initialize(&IID_IDirect3DHALDevice, FW_BACKBUFFER | FW_ZBUFFER), S_OK);
    const RECT viewport = framework.viewportRect;
    framework.SetWindowOrigin(7, 9);
    // The viewport starts at 0, 0 here, so its right and bottom are the width and height to add to
    // the new origin.
    const RECT moved{7, 9, 7 + viewport.right, 9 + viewport.bottom};
    EXPECT_TRUE(EqualRect(&framework.screenRect, &moved));
    EXPECT_TRUE(EqualRect(&framework.viewportRect, &viewport));

    machine->notify(standin::machine::MachineEvent::AllSurfacesLost);
    EXPECT_EQ(framework.Present(), DDERR_SURFACELOST);
    framework.RestoreLostSurfaces();
    // The z-buffer is lost with the other two and must be restored as well, though Present does
    // not show it.
    for (LPDIRECTDRAWSURFACE4 s : {framework.frontBuffer, framework.backBuffer, framework.zBuffer})
        EXPECT_EQ(s->IsLost(), DD_OK);
}

// An 8-bit start without a back buffer hangs the palette on the primary.
TEST_F(FrameworkTest, AnEightBitStartWithoutBackBufferPutsThePaletteOnThePrimary) {
    Start();
    ASSERT_EQ(Initialize(&IID_IDirect3DRGBDevice, FW_FULLSCREEN | FW_ZBUFFER, 640, 480, 8), S_OK);
    ASSERT_NE(framework.palette, nullptr);
    EXPECT_NE(standin::ddraw::surfaceInfo(framework.frontBuffer)->palette, 0);
    framework.ReleaseAll();
    ExpectAllReleased();
}

// A windowed start without a mode description decides the palette by the primary's depth.
TEST_F(FrameworkTest, AWindowedStartWithoutModeTakesThePaletteDecisionFromTheDesktop) {
    Start({{"desktop.mode", "1024x768x8"}});
    // Calls the framework directly, because the fixture's Initialize looks up a mode and passes
    // that.
    ASSERT_EQ(framework.Initialize(window, &g_SelectedDriver->guid,
                                   &Device(IID_IDirect3DRGBDevice)->guid, nullptr,
                                   FW_BACKBUFFER | FW_ZBUFFER),
              S_OK);
    EXPECT_EQ(machine->display().mode().bitsPerPixel, 8);
    ASSERT_NE(framework.palette, nullptr);
    EXPECT_NE(standin::ddraw::surfaceInfo(framework.backBuffer)->palette, 0);
    framework.ReleaseAll();

    // The same start on a machine with default settings makes no palette, so the one above came
    // from the 8-bit desktop.
    Start();
    ASSERT_EQ(framework.Initialize(window, &g_SelectedDriver->guid,
                                   &Device(IID_IDirect3DRGBDevice)->guid, nullptr,
                                   FW_BACKBUFFER | FW_ZBUFFER),
              S_OK);
    EXPECT_EQ(framework.palette, nullptr);
}
