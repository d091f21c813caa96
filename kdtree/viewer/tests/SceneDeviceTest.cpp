// The scene on a real device: its set-up, its materials, the reveal of the split planes through
// the window procedure and frames, and the window messages and system commands the main window
// follows.
#include "Camera.h"
#include "Document.h"
#include "Environment.h"
#include "IdleFrame.h"
#include "Input.h"
#include "MainWindow.h"
#include "Matrix.h"
#include "Model.h"
#include "Render.h"
#include "Resources.h"
#include "Reveal.h"
#include "Scene.h"
#include "Steering.h"
#include "TextureFixture.h"
#include "ViewerIds.h"
#include "ViewerState.h"

#include <d3d/DeviceLog.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Runs the viewer's own set-up, window procedure and frame code on the framework of TextureTest.
// Messages go straight to WinProc and timer ticks are sent by hand, so a test decides exactly how
// ticks and frames interleave. Results are read from the viewer's globals and from the machine's
// log.
class SceneDeviceTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        // The viewer's message boxes get their default answer, so none of them can hold up a test.
        StartOn(IID_IDirect3DRGBDevice, {{"automation.unanswered", "default"}});
        g_MainWindow = window;
        g_Active = 1;
        g_Ready = 1;
        Camera_Reset(camera);
        g_Camera = &camera;
        // Both requests have to stand before App_SetupDevice, which makes the vertex buffers only
        // when asked and clears g_CreateBuffers once it has them.
        g_CreateBuffers = 1;
        g_WantDefaultScene = 1;
        ASSERT_EQ(App_SetupDevice(framework.device, framework.viewport), 0);
        std::strcpy(g_FileTitle, "cube.3d");
    }
    void TearDown() override {
        // App_Shutdown needs the device, so it runs before the base class tears down, and not at
        // all when a test has left the framework without one.
        if (framework.device) {
            EXPECT_EQ(App_Shutdown(framework.device, framework.viewport), 0);
        }
        ReleaseInputDevices();
        g_Framework = nullptr;
        g_Windowed = 1;
        g_CreateBuffers = 1;
        g_Camera = nullptr;
        g_MainWindow = nullptr;
        g_FileTitle[0] = '\0';
        TextureTest::TearDown();
    }

    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        return WinProc(window, message, wParam, lParam);
    }
    // The viewer's environment on a new framework of these flags and depth on the same device.
    void restart(DWORD flags, DWORD bits = 16) {
        // The viewer's device objects go first, while the device they belong to still exists. A
        // failed ASSERT below leaves only this helper, not the calling test.
        App_ReleaseDeviceObjects(framework.device, framework.viewport);
        framework.ReleaseAll();
        ASSERT_EQ(Initialize(&IID_IDirect3DRGBDevice, flags, 640, 480, bits), S_OK);
        ASSERT_EQ(App_SetupDevice(framework.device, framework.viewport), 0);
        g_Framework = &framework;
        g_Windowed = !(flags & FW_FULLSCREEN);
    }
    bool gdiSurfaceShown() {
        return machine->display().visibleSurface().bits == machine->display().gdiSurface().bits;
    }
    void build() {
        ASSERT_EQ(send(WM_COMMAND, IDM_BUILDKDTREE), 1)
            << testing::PrintToString(BoxTexts());
    }
    // Takes the place of the real timer, so no test has to wait for time to pass.
    void tick() { send(WM_TIMER, REVEAL_TIMER_ID); }
    // A frame as the message loop runs it: the scene, then the box of an ended reveal.
    void frame() {
        ASSERT_EQ(App_Render(framework.device, framework.viewport, framework.viewportRect), 0);
        Reveal_ShowDoneBox();
    }
    // Counts over the whole log of the test, so an unchanged number after another frame means that
    // no further box came up.
    size_t doneBoxes() {
        size_t n = 0;
        for (const auto& r : machine->log().recordsOf("box"))
            n += r.text.find("caption=\"Build kD tree\" text=\"kD tree building done\"") !=
                 std::string::npos;
        return n;
    }
    size_t timerRecords(const char* verb) {
        size_t n = 0;
        for (const auto& r : machine->log().recordsOf("timer")) n += r.text.starts_with(verb);
        return n;
    }

    Camera camera{};
};

// The default scene gives four planes of eight vertices. The first frame shows one and sets the
// timer, three ticks bring 16, 24 and 32, and the fourth ends the reveal. Its box waits for the
// next frame, which also kills the timer and frees the plane buffer.
TEST_F(SceneDeviceTest, OnePlaneMoreEachTickAndTheBoxAfterTheFrameThatEndsIt) {
    build();
    EXPECT_EQ(g_RevealRemaining, 4);
    EXPECT_EQ(g_PlaneBuffer, nullptr) << "pending until the next frame";
    frame();
    EXPECT_EQ(g_RevealedVertices, 8);
    EXPECT_NE(g_PlaneBuffer, nullptr);
    EXPECT_EQ(timerRecords("set"), 1u);
    for (int expected : {16, 24, 32}) {
        tick();
        frame();
        EXPECT_EQ(g_RevealedVertices, expected);
    }
    tick();
    EXPECT_EQ(g_RevealedVertices, 32) << "the last tick adds no plane";
    EXPECT_EQ(doneBoxes(), 0u);
    frame();
    EXPECT_EQ(doneBoxes(), 1u);
    EXPECT_EQ(timerRecords("kill"), 1u);
    EXPECT_EQ(g_RevealActive, 0);
    EXPECT_EQ(g_PlaneBuffer, nullptr);
    // One more frame after the end must not bring the box up again.
    frame();
    EXPECT_EQ(doneBoxes(), 1u);
}

// The item has to be found through g_MainWindow. Going by the active window would miss the menu
// whenever a box or another window is in front.
TEST_F(SceneDeviceTest, BuildIsGreyOnTheMainWindowsMenuFromTheRevealsFirstFrameToItsEnd) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterViewerResources(instance);
    const HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAINMENU));
    // The main window is not the active one, as while a box of the viewer is up.
    g_MainWindow = CreateWindowExA(0, "TestWindow", "kD tree demo", WS_OVERLAPPEDWINDOW, 0, 0,
                                   300, 300, nullptr, menu, instance, nullptr);
    ASSERT_NE(GetActiveWindow(), g_MainWindow);
    // Reads the state from the menu itself, so it tells what a user would see.
    auto grey = [&] { return (GetMenuState(menu, IDM_BUILDKDTREE, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    build();
    EXPECT_FALSE(grey()) << "pending";
    frame();
    EXPECT_TRUE(grey());
    for (int i = 0; i < 3; ++i) {
        tick();
        frame();
        EXPECT_TRUE(grey());
    }
    tick();
    frame();
    EXPECT_EQ(doneBoxes(), 1u);
    EXPECT_FALSE(grey()) << "enabled again at the end";
    // Destroying the window also destroys the menu attached to it, so the menu needs no call of
    // its own.
    DestroyWindow(g_MainWindow);
    g_MainWindow = window;
}

TEST_F(SceneDeviceTest, TheEndBoxComesAfterThePresentedFrameInAPauseOverTheGdiSurface) {
    restart(FW_FULLSCREEN | FW_BACKBUFFER | FW_ZBUFFER);
    build();
    RenderWhenIdle(window);
    // Four ticks but only three frames: the reveal has ended, and its box is still waiting for the
    // frame drawn under the hook below.
    for (int i = 0; i < 4; ++i) {
        tick();
        if (i < 3) RenderWhenIdle(window);
    }
    struct {
        bool seen = false;
        int ready = -1;
        bool gdiShown = false;
        uint64_t presents = 0;
    } atBox;
    const uint64_t presentsBefore = machine->log().presentCount();
    // The state has to be caught at the moment the box is logged, because rendering is ready again
    // by the time RenderWhenIdle returns. Only the first box is kept.
    const int hook = machine->log().addHook([&](const standin::machine::EventRecord& r) {
        if (r.category == "box" && !atBox.seen)
            atBox = {true, g_Ready, gdiSurfaceShown(), machine->log().presentCount()};
    });
    RenderWhenIdle(window);
    // The hook refers to locals of this test, so it is removed as soon as the frame is done.
    machine->log().removeHook(hook);
    ASSERT_TRUE(atBox.seen);
    EXPECT_EQ(doneBoxes(), 1u);
    EXPECT_EQ(atBox.presents, presentsBefore + 1) << "the frame ended and was presented first";
    EXPECT_EQ(atBox.ready, 0) << "rendering paused while the box is up";
    EXPECT_TRUE(atBox.gdiShown) << "in full screen the box can be seen";
    EXPECT_EQ(g_Ready, 1);
}

TEST_F(SceneDeviceTest, APaintInPausedFullScreenKeepsTheGdiSurfaceInViewAndOtherwisePresents) {
    restart(FW_FULLSCREEN | FW_BACKBUFFER | FW_ZBUFFER);
    frame();
    ASSERT_EQ(framework.Present(), DD_OK);
    // The pause brings the GDI surface into view. A paint that presented now would put the
    // rendered frame over an open menu or dialog, so the number of presents must not change until
    // the pause ends.
    Env_Pause(TRUE);
    ASSERT_TRUE(gdiSurfaceShown());
    const uint64_t presents = machine->log().presentCount();
    send(WM_PAINT, 0);
    EXPECT_TRUE(gdiSurfaceShown()) << "a menu or dialog stays in view";
    EXPECT_EQ(machine->log().presentCount(), presents);
    Env_Pause(FALSE);
    send(WM_PAINT, 0);
    EXPECT_EQ(machine->log().presentCount(), presents + 1);
    EXPECT_FALSE(gdiSurfaceShown());
}

TEST_F(SceneDeviceTest, AMovedWindowShowsItsFrameAtTheNewClientAreaAlsoPartlyOffTheScreen) {
    g_Framework = &framework;
    standin::machine::Display& display = machine->display();
    // The view's clear colour, converted to the display's own pixel format so that it compares
    // with a raw pixel.
    const uint32_t grey = display.rawColour(0x555555);
    RECT before;
    GetWindowRect(window, &before);
    // The second place lies partly off the top left of the screen, which makes client coordinates
    // negative.
    for (const POINT to : {POINT{120, 90}, POINT{-40, -20}}) {
        SCOPED_TRACE(testing::Message() << to.x << "," << to.y);
        MoveWindow(window, to.x, to.y, before.right - before.left, before.bottom - before.top,
                   TRUE);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        // WM_MOVE packs the client origin into two 16-bit halves that must be read as signed: -40
        // travels as 0xFFD8 and would become 65496 if read unsigned.
        send(WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
        EXPECT_EQ(framework.screenRect.left, origin.x);
        EXPECT_EQ(framework.screenRect.top, origin.y);
        RECT now;
        GetWindowRect(window, &now);
        EXPECT_TRUE(EqualRect(&g_WindowRect, &now));
        EXPECT_EQ(g_Ready, 1);
        ASSERT_EQ(Env_RenderFrame(window), 0);
        const standin::machine::PixelBuffer screen = display.gdiSurface();
        // Two pixels in from the right and bottom edges, a spot that stays on the screen when the
        // window hangs over its top left. It shows the clear colour only if the frame was copied
        // to the new place.
        const POINT corner{origin.x + LONG(framework.renderWidth) - 2,
                           origin.y + LONG(framework.renderHeight) - 2};
        EXPECT_EQ(standin::machine::readPixel(screen.format, screen.row(corner.y), corner.x),
                  grey)
            << "the client's far corner shows the cleared view";
    }
}

// Realizing a palette itself sends WM_PALETTECHANGED, so a message naming the viewer's own window
// must be ignored; answering it would set off the next one. The other messages put the palette
// back.
TEST_F(SceneDeviceTest, PaletteMessagesFromOthersPutTheViewersPaletteBackAndRestoreLostSurfaces) {
    // Only a display of 8 bits per pixel works with a palette, hence the depth.
    restart(FW_FULLSCREEN | FW_BACKBUFFER | FW_ZBUFFER, 8);
    ASSERT_NE(framework.palette, nullptr);
    PALETTEENTRY entries[256];
    ASSERT_EQ(framework.palette->GetEntries(0, 0, 256, entries), DD_OK);
    standin::machine::Palette ours;
    // Each entry is packed as red, green and blue from the high byte down, to compare with the
    // display's palette as a whole.
    for (int i = 0; i < 256; ++i)
        ours[i] = uint32_t(entries[i].peRed) << 16 | uint32_t(entries[i].peGreen) << 8 |
                  entries[i].peBlue;
    standin::machine::Display& display = machine->display();
    const HWND other = CreateTestWindow(0, 0, 50, 50);
    const std::vector<uint32_t> black(256, 0);
    const struct {
        UINT message;
        WPARAM from;
        bool restored;
    } rows[] = {
        {WM_PALETTECHANGED, WPARAM(window), false},
        {WM_PALETTECHANGED, WPARAM(other), true},
        {WM_QUERYNEWPALETTE, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.message << " " << row.from);
        // Blacked out for every row, so a match afterwards can only come from the message just
        // sent.
        display.setPaletteEntries(0, black.data(), 256); // another program's palette
        send(row.message, row.from);
        EXPECT_EQ(display.palette() == ours, row.restored);
    }
    machine->notify(standin::machine::MachineEvent::AllSurfacesLost);
    send(WM_QUERYNEWPALETTE, 0);
    EXPECT_EQ(framework.frontBuffer->IsLost(), DD_OK);
    EXPECT_EQ(framework.backBuffer->IsLost(), DD_OK);
    DestroyWindow(other);
}

TEST_F(SceneDeviceTest, TicksWithoutFramesThenANewBuildRevealExactlyItsPlanes) {
    build();
    frame();
    // More ticks than planes: the count stops at 0 and the vertices at 32. The box still waits for
    // a frame, since ticks alone never show it.
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(g_RevealRemaining, 0);
    EXPECT_EQ(g_RevealedVertices, 32);
    frame();
    EXPECT_EQ(doneBoxes(), 1u);
    build();
    EXPECT_EQ(g_RevealRemaining, 4);
    frame();
    EXPECT_EQ(g_RevealedVertices, 8);
    // Three ticks with no frame between them reveal three more planes, so a single frame goes from
    // 8 to 32.
    for (int i = 0; i < 3; ++i) tick();
    frame();
    EXPECT_EQ(g_RevealedVertices, 32);
    tick();
    frame();
    EXPECT_EQ(doneBoxes(), 2u);
}

// One tick comes while the viewer is not ready and one while it is not active. Both are dropped,
// not saved up: the count stays at 4 and the vertices at 8.
TEST_F(SceneDeviceTest, TicksCountOnlyWhileActiveAndReady) {
    build();
    frame();
    g_Ready = 0;
    tick();
    g_Ready = 1;
    g_Active = 0;
    tick();
    g_Active = 1;
    EXPECT_EQ(g_RevealRemaining, 4);
    EXPECT_EQ(g_RevealedVertices, 8);
}

// Quits in the middle of a reveal, when the timer is still running and the plane buffer still
// exists, so the shutdown has to end both itself.
TEST_F(SceneDeviceTest, QuittingDuringARevealKillsTheTimerAndReleasesThePlanes) {
    build();
    frame();
    tick();
    ASSERT_NE(g_PlaneBuffer, nullptr);
    EXPECT_EQ(App_Shutdown(framework.device, framework.viewport), 0);
    EXPECT_EQ(g_PlaneBuffer, nullptr);
    EXPECT_EQ(timerRecords("kill"), 1u);
    EXPECT_EQ(g_RevealActive, 0);
    // The framework's own objects have to go before the check that nothing is left alive.
    TextureTest::Stop();
    ExpectAllReleased();
}

TEST_F(SceneDeviceTest, ARunOfFailedInputReadsShowsOnePairOfBoxesAndFramesGoOn) {
    g_Instance = GetModuleHandleA(nullptr);
    ASSERT_EQ(InitDirectInput(window), 0);
    AcquireInputDevices(window);
    g_Framework = &framework;
    const std::vector<std::string> pair = {"error in WinMain", "Error Reading Input State"};
    // E_FAIL is not retried within a read, so ten faults make ten frames in a row fail. Together
    // they count as one run and show one pair of boxes.
    machine->faults().failNext("IDirectInputDevice::GetDeviceState", E_FAIL, 10, "keyboard");
    build();
    for (int i = 0; i < 10; ++i) RenderWhenIdle(window);
    EXPECT_EQ(BoxTexts(), pair);
    EXPECT_EQ(g_RevealedVertices, 8) << "the frames were drawn";
    // This read succeeds and ends the run. Without it the next two failures would continue the old
    // run and show nothing.
    RenderWhenIdle(window);
    machine->faults().failNext("IDirectInputDevice::GetDeviceState", E_FAIL, 2, "keyboard");
    RenderWhenIdle(window);
    RenderWhenIdle(window);
    // Two more failed frames add one pair, not two, which makes four boxes in all.
    EXPECT_EQ(BoxTexts().size(), 4u) << "a new run after a good read";
}

TEST_F(SceneDeviceTest, MaterialsAreMadeOncePerDevice) {
    frame();
    // Any attempt to make a material would now fail and be logged, so a clean frame shows that the
    // materials of the first one are used again.
    machine->faults().failNext("IDirect3D3::CreateMaterial", E_FAIL, 3);
    frame();
    EXPECT_TRUE(machine->log().recordsOf("fault").empty()) << "the frame made none";
    // Releasing the device objects drops the materials. The next frame has to make them anew,
    // meets the armed fault and passes the failure on.
    App_ReleaseDeviceObjects(framework.device, framework.viewport);
    EXPECT_EQ(App_Render(framework.device, framework.viewport, framework.viewportRect), E_FAIL);
    machine->faults().clear();
    frame();
}

TEST_F(SceneDeviceTest, SetUpRefusesWhatItCannotUseAndMakesTheBuffersOnce) {
    EXPECT_EQ(App_SetupDevice(nullptr, framework.viewport), E_INVALIDARG);
    EXPECT_EQ(App_SetupDevice(framework.device, nullptr), E_INVALIDARG);
    // A second set-up of the same device finds the buffers already made and succeeds.
    EXPECT_EQ(App_SetupDevice(framework.device, framework.viewport), 0);
    EXPECT_TRUE(machine->log().recordsOf("fault").empty());

    App_ReleaseVertexBuffers();
    g_CreateBuffers = 1;
    // Only one creation fails. The request in g_CreateBuffers outlives that failure, so the next
    // call makes both buffers and then clears it.
    machine->faults().failNext("IDirect3D3::CreateVertexBuffer", E_FAIL);
    EXPECT_EQ(App_SetupDevice(framework.device, framework.viewport), E_FAIL);
    EXPECT_EQ(g_CreateBuffers, 1) << "tried again with the next device";
    EXPECT_EQ(App_SetupDevice(framework.device, framework.viewport), 0);
    EXPECT_EQ(g_CreateBuffers, 0);
    EXPECT_NE(g_ModelBuffer, nullptr);
    EXPECT_NE(g_PickBuffer, nullptr);
}

// Compares the states set by each App_SetupDevice with a full list, in order. The head is the same
// for every choice of menu items; the tail follows the fill and cull items.
TEST_F(SceneDeviceTest, SetUpGivesTheDeviceItsStatesInOrderByTheCheckedItems) {
    using Kind = standin::d3d::D3DStateChange::Kind;
    struct Change {
        Kind kind;
        DWORD state, value;
    };
    standin::machine::Image wall = quadrants(8, 8, {1, 2, 3, 4}, 24);
    // The textured row needs this file, because set-up loads its texture from it.
    writeBmp(hostFolder() + "/wall.bmp", wall, 24);
    D3DMATRIX projection;
    Matrix_Perspective(projection, 3.1415927f * 0.5f, 1.0f, 10.0f, 5000.0f);
    const std::vector<Change> head = {{Kind::Render, D3DRENDERSTATE_ZENABLE, 1},
                                      {Kind::Render, D3DRENDERSTATE_DITHERENABLE, 1},
                                      {Kind::Render, D3DRENDERSTATE_SPECULARENABLE, 0},
                                      {Kind::Transform, D3DTRANSFORMSTATE_PROJECTION, 0}};
    const struct {
        int fill, cull;
        std::vector<Change> tail;
    } rows[] = {
        {IDM_POINT, IDM_CWCULLING,
         {{Kind::Render, D3DRENDERSTATE_FILLMODE, D3DFILL_POINT},
          {Kind::Render, D3DRENDERSTATE_CULLMODE, D3DCULL_CW}}},
        {IDM_WIREFRAME, IDM_CCWCULLING,
         {{Kind::Render, D3DRENDERSTATE_FILLMODE, D3DFILL_WIREFRAME},
          {Kind::Render, D3DRENDERSTATE_CULLMODE, D3DCULL_CCW}}},
        {IDM_SOLID, IDM_NOCULLING,
         {{Kind::Render, D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID},
          {Kind::Render, D3DRENDERSTATE_CULLMODE, D3DCULL_NONE}}},
        // Textured keeps the device's own fill mode.
        {IDM_TEXTURED, IDM_CCWCULLING,
         {{Kind::Texture, 0, 0},
          {Kind::TextureStage, D3DTSS_COLORARG1, D3DTA_TEXTURE},
          {Kind::TextureStage, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
          {Kind::TextureStage, D3DTSS_COLOROP, D3DTOP_MODULATE},
          {Kind::Render, D3DRENDERSTATE_CULLMODE, D3DCULL_CCW}}},
    };
    const std::vector<standin::d3d::D3DStateChange>& log =
        *standin::d3d::deviceStateLog(framework.device);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.fill << " " << row.cull);
        g_FillModeItem = row.fill;
        g_CullModeItem = row.cull;
        // The device's log keeps growing, so only the changes after this point belong to the row.
        const size_t before = log.size();
        ASSERT_EQ(App_SetupDevice(framework.device, framework.viewport), 0);
        std::vector<Change> expected = head;
        expected.insert(expected.end(), row.tail.begin(), row.tail.end());
        ASSERT_EQ(log.size() - before, expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            const standin::d3d::D3DStateChange& got = log[before + i];
            EXPECT_EQ(got.kind, expected[i].kind);
            EXPECT_EQ(got.state, expected[i].state);
            // A matrix is compared byte for byte and a texture by its pointer, so the 0 given as
            // their value in the table is not used.
            if (got.kind == Kind::Transform)
                EXPECT_EQ(std::memcmp(&got.matrix, &projection, sizeof projection), 0);
            else if (got.kind == Kind::Texture)
                EXPECT_TRUE(got.texture && got.texture == Texture_GetTexture("wall.bmp"));
            else
                EXPECT_EQ(got.value, expected[i].value);
        }
    }
    // The last row left the textured mode in a global that outlives the test.
    g_FillModeItem = IDM_WIREFRAME;
}

// Windows uses the low four bits of a WM_SYSCOMMAND command for itself, so SC_MAXIMIZE, 0xF030,
// may arrive as 0xF032. Minimizing leaves g_Maximized at 1, which keeps the state for a later
// restore.
TEST_F(SceneDeviceTest, SystemCommandsAreKnownByTheirHighBits) {
    const struct {
        WPARAM command;
        int before, after;
    } rows[] = {
        {SC_MAXIMIZE, 0, 1}, {SC_MAXIMIZE | 2, 0, 1},  {SC_RESTORE, 1, 0},
        {SC_RESTORE | 2, 1, 0}, {SC_MINIMIZE | 2, 1, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.command);
        // Each row starts from the opposite of what it expects, except the minimize row, where
        // nothing may change.
        g_Maximized = row.before;
        send(WM_SYSCOMMAND, row.command);
        EXPECT_EQ(g_Maximized, row.after);
    }
    g_Maximized = 0;
}

} // namespace
