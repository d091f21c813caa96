// The scene on a real device: its set-up, its materials, the reveal of the split planes through
// the window procedure and frames, and the system commands the main window follows.
#include "Camera.h"
#include "Document.h"
#include "Environment.h"
#include "IdleFrame.h"
#include "Input.h"
#include "MainWindow.h"
#include "Model.h"
#include "Render.h"
#include "Reveal.h"
#include "Scene.h"
#include "Steering.h"
#include "TextureFixture.h"
#include "ViewerIds.h"
#include "ViewerState.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SceneDeviceTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        StartOn(IID_IDirect3DRGBDevice, {{"automation.unanswered", "default"}});
        g_MainWindow = window;
        g_Active = 1;
        g_Ready = 1;
        Camera_Reset(camera);
        g_Camera = &camera;
        g_CreateBuffers = 1;
        g_WantDefaultScene = 1;
        ASSERT_EQ(App_SetupDevice(framework.device, framework.viewport), 0);
        std::strcpy(g_FileTitle, "cube.3d");
    }
    void TearDown() override {
        if (framework.device) {
            EXPECT_EQ(App_Shutdown(framework.device, framework.viewport), 0);
        }
        ReleaseInputDevices();
        g_Framework = nullptr;
        g_CreateBuffers = 1;
        g_Camera = nullptr;
        g_MainWindow = nullptr;
        g_FileTitle[0] = '\0';
        TextureTest::TearDown();
    }

    LRESULT send(UINT message, WPARAM wParam) { return WinProc(window, message, wParam, 0); }
    void build() {
        ASSERT_EQ(send(WM_COMMAND, IDM_BUILDKDTREE), 1)
            << testing::PrintToString(BoxTexts());
    }
    void tick() { send(WM_TIMER, REVEAL_TIMER_ID); }
    // A frame as the message loop runs it: the scene, then the box of an ended reveal.
    void frame() {
        ASSERT_EQ(App_Render(framework.device, framework.viewport, framework.viewportRect), 0);
        Reveal_ShowDoneBox();
    }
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
    frame();
    EXPECT_EQ(doneBoxes(), 1u);
}

TEST_F(SceneDeviceTest, TicksWithoutFramesThenANewBuildRevealExactlyItsPlanes) {
    build();
    frame();
    for (int i = 0; i < 10; ++i) tick();
    EXPECT_EQ(g_RevealRemaining, 0);
    EXPECT_EQ(g_RevealedVertices, 32);
    frame();
    EXPECT_EQ(doneBoxes(), 1u);
    build();
    EXPECT_EQ(g_RevealRemaining, 4);
    frame();
    EXPECT_EQ(g_RevealedVertices, 8);
    for (int i = 0; i < 3; ++i) tick();
    frame();
    EXPECT_EQ(g_RevealedVertices, 32);
    tick();
    frame();
    EXPECT_EQ(doneBoxes(), 2u);
}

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

TEST_F(SceneDeviceTest, QuittingDuringARevealKillsTheTimerAndReleasesThePlanes) {
    build();
    frame();
    tick();
    ASSERT_NE(g_PlaneBuffer, nullptr);
    EXPECT_EQ(App_Shutdown(framework.device, framework.viewport), 0);
    EXPECT_EQ(g_PlaneBuffer, nullptr);
    EXPECT_EQ(timerRecords("kill"), 1u);
    EXPECT_EQ(g_RevealActive, 0);
    TextureTest::Stop();
    ExpectAllReleased();
}

TEST_F(SceneDeviceTest, ARunOfFailedInputReadsShowsOnePairOfBoxesAndFramesGoOn) {
    g_Instance = GetModuleHandleA(nullptr);
    ASSERT_EQ(InitDirectInput(window), 0);
    AcquireInputDevices(window);
    g_Framework = &framework;
    const std::vector<std::string> pair = {"error in WinMain", "Error Reading Input State"};
    machine->faults().failNext("IDirectInputDevice::GetDeviceState", E_FAIL, 10, "keyboard");
    build();
    for (int i = 0; i < 10; ++i) RenderWhenIdle(window);
    EXPECT_EQ(BoxTexts(), pair);
    EXPECT_EQ(g_RevealedVertices, 8) << "the frames were drawn";
    RenderWhenIdle(window);
    machine->faults().failNext("IDirectInputDevice::GetDeviceState", E_FAIL, 2, "keyboard");
    RenderWhenIdle(window);
    RenderWhenIdle(window);
    EXPECT_EQ(BoxTexts().size(), 4u) << "a new run after a good read";
}

TEST_F(SceneDeviceTest, MaterialsAreMadeOncePerDevice) {
    frame();
    machine->faults().failNext("IDirect3D3::CreateMaterial", E_FAIL, 3);
    frame();
    EXPECT_TRUE(machine->log().recordsOf("fault").empty()) << "the frame made none";
    App_ReleaseDeviceObjects(framework.device, framework.viewport);
    EXPECT_EQ(App_Render(framework.device, framework.viewport, framework.viewportRect), E_FAIL);
    machine->faults().clear();
    frame();
}

TEST_F(SceneDeviceTest, SetUpRefusesWhatItCannotUseAndMakesTheBuffersOnce) {
    EXPECT_EQ(App_SetupDevice(nullptr, framework.viewport), E_INVALIDARG);
    EXPECT_EQ(App_SetupDevice(framework.device, nullptr), E_INVALIDARG);
    EXPECT_EQ(App_SetupDevice(framework.device, framework.viewport), 0);
    EXPECT_TRUE(machine->log().recordsOf("fault").empty());

    App_ReleaseVertexBuffers();
    g_CreateBuffers = 1;
    machine->faults().failNext("IDirect3D3::CreateVertexBuffer", E_FAIL);
    EXPECT_EQ(App_SetupDevice(framework.device, framework.viewport), E_FAIL);
    EXPECT_EQ(g_CreateBuffers, 1) << "tried again with the next device";
    EXPECT_EQ(App_SetupDevice(framework.device, framework.viewport), 0);
    EXPECT_EQ(g_CreateBuffers, 0);
    EXPECT_NE(g_ModelBuffer, nullptr);
    EXPECT_NE(g_PickBuffer, nullptr);
}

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
        g_Maximized = row.before;
        send(WM_SYSCOMMAND, row.command);
        EXPECT_EQ(g_Maximized, row.after);
    }
    g_Maximized = 0;
}

} // namespace
