// Steering by the machine's keyboard and mouse through DirectInput, and reads that fail.
#include "Camera.h"
#include "EnumMachine.h"
#include "Input.h"
#include "Steering.h"
#include "ViewerState.h"

#include <dinput.h>
#include <dinput/InputDevices.h>

#include <gtest/gtest.h>

namespace {

// Simulated keys and mouse moves travel one path: run plays a script into the machine,
// ReadInputState turns the device state into g_CameraInput, and fields flattens that for one
// comparison. The globals outlive a test, so SetUp gives the ones steering depends on known
// values.
class InputTest : public testing::Test {
protected:
    void SetUp() override {
        machine = &StartMachine();
        window = CreateTestWindow(40, 30, 320, 240);
        ASSERT_EQ(GetActiveWindow(), window);
        g_Instance = GetModuleHandleA(nullptr);
        g_Windowed = 1;
        g_Maximized = 0;
        g_Active = 1;
        g_Modified = 0;
        g_ShowCursor = 1;
        g_TrianglePicked = g_Rotating = g_Dragging = 0;
        g_CursorX = g_CursorY = 100;
        g_CameraInput = {};
        Camera_Reset(camera);
        g_Camera = &camera;
        // The devices have to be created before they can be acquired, and both calls report
        // success as 0.
        ASSERT_EQ(InitDirectInput(window), 0);
        ASSERT_EQ(AcquireInputDevices(window), 0);
    }
    void TearDown() override {
        // The devices were set up with this window, so they go before it. g_Camera points into the
        // fixture and is cleared before the fixture ends.
        ReleaseInputDevices();
        g_Camera = nullptr;
        DestroyWindow(window);
    }
    // The script has to finish within a single poll. A failed ASSERT returns only from this
    // helper, so the calling test carries on after it.
    void run(const std::string& script) {
        machine->automation().script().loadText(script.c_str());
        machine->poll();
        ASSERT_TRUE(machine->automation().script().finished());
    }
    static std::array<float, 6> fields() {
        const CameraInput& i = g_CameraInput;
        return {i.moveX, i.moveY, i.moveZ, i.pitchDelta, i.yawDelta, i.rollDelta};
    }

    standin::machine::Machine* machine = nullptr;
    HWND window = nullptr;
    Camera camera{};
};

// moveX, moveY, moveZ, pitchDelta, yawDelta, rollDelta.
using Fields = std::array<float, 6>;

// Each row holds its keys, reads once and compares all six fields, so a key that also moved
// another field would fail. With two opposite keys held the result is that of one key alone, not
// zero: Comma with Period gives -20.
TEST_F(InputTest, KeysSetTheirFieldAndTheFirstOfAPairWins) {
    const struct {
        const char* keys;
        Fields expected;
    } rows[] = {
        {"Up", {0, 0, 20, 0, 0, 0}},
        {"Down", {0, 0, -20, 0, 0, 0}},
        {"Up Down", {0, 0, 20, 0, 0, 0}},
        {"Comma", {-20, 0, 0, 0, 0, 0}},
        {"Period", {20, 0, 0, 0, 0, 0}},
        {"Comma Period", {-20, 0, 0, 0, 0, 0}},
        {"Delete Insert", {0, -2, 0, 0, 0, 0}},
        {"Insert", {0, 2, 0, 0, 0, 0}},
        {"Left", {0, 0, 0, 0, -0.05f, 0}},
        {"Right", {0, 0, 0, 0, 0.05f, 0}},
        {"PageUp", {0, 0, 0, 0.05f, 0, 0}},
        {"PageDown", {0, 0, 0, -0.05f, 0, 0}},
        {"Semicolon", {0, 0, 0, 0, 0, -0.05f}},
        {"Apostrophe", {0, 0, 0, 0, 0, 0.05f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        std::string down, up;
        // Splits the row at its spaces. "Up Down" yields "Up" and erases three characters, the
        // space included; "Down" is then the whole rest, so no extra character is erased and the
        // loop ends.
        for (std::string rest = row.keys; !rest.empty();) {
            const std::string key = rest.substr(0, rest.find(' '));
            rest.erase(0, key.size() + (key.size() < rest.size()));
            down += "key " + key + " down\n";
            up += "key " + key + " up\n";
        }
        // Cleared for each row, so the 1 expected below comes from this read and not from an
        // earlier one.
        g_Modified = 0;
        run(down);
        ASSERT_EQ(ReadInputState(window), 0);
        EXPECT_EQ(fields(), row.expected);
        EXPECT_EQ(g_Modified, 1);
        // Without the release the keys would still be held when the next row is read.
        run(up);
    }
    g_Modified = 0;
    // Starting from ones shows that a read with nothing held writes zeros to the fields instead of
    // leaving them as they were.
    g_CameraInput = {1, 1, 1, 1, 1, 1};
    ASSERT_EQ(ReadInputState(window), 0);
    EXPECT_EQ(fields(), Fields{}) << "nothing held";
    EXPECT_EQ(g_Modified, 0);
}

// Pitch and roll start on opposite sides of zero and must both be exactly zero after a single
// read.
TEST_F(InputTest, EndLevelsTheCameraButKeepsItsYaw) {
    camera.pitch = 0.5f;
    camera.roll = -0.5f;
    camera.yaw = 2.0f;
    run("key End down\n");
    ASSERT_EQ(ReadInputState(window), 0);
    EXPECT_EQ(camera.pitch, 0.0f);
    EXPECT_EQ(camera.roll, 0.0f);
    EXPECT_EQ(camera.yaw, 2.0f);
    EXPECT_EQ(g_Modified, 1);
}

// Only the sign of a movement counts: -4 and 3 both turn by 0.05. A downward move is positive in
// dy but gives a negative pitch or moveZ, so the right button with 1, 3 gives 20 and -20.
TEST_F(InputTest, TheLeftButtonTurnsTheRightButtonMovesAndReleaseShowsTheCursorInTheMiddle) {
    const struct {
        const char* button;
        int dx, dy;
        Fields expected;
    } rows[] = {
        {"left", -4, 0, {0, 0, 0, 0, -0.05f, 0}},
        {"left", 3, -2, {0, 0, 0, 0.05f, 0.05f, 0}},
        {"left", 0, 2, {0, 0, 0, -0.05f, 0, 0}},
        {"right", -4, 0, {-20, 0, 0, 0, 0, 0}},
        {"right", 1, 3, {20, 0, -20, 0, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.button << " " << row.dx << " " << row.dy);
        g_CursorX = g_CursorY = 100;
        // The press and the movement are in one script, so a single read sees both.
        run(std::string("mouse down ") + row.button + "\nmouse rel " + std::to_string(row.dx) +
            " " + std::to_string(row.dy) + "\n");
        ASSERT_EQ(ReadInputState(window), 0);
        EXPECT_EQ(fields(), row.expected);
        EXPECT_EQ(g_ShowCursor, 0);
        EXPECT_EQ(g_Rotating, row.button[0] == 'l');
        run(std::string("mouse up ") + row.button + "\n");
        // The release takes effect only when it is read, hence the second read before the cursor
        // checks.
        ASSERT_EQ(ReadInputState(window), 0);
        EXPECT_EQ(g_ShowCursor, 1);
        EXPECT_EQ(g_Rotating, 0);
        RECT client;
        GetClientRect(window, &client);
        EXPECT_EQ(g_CursorX, client.right / 2);
        EXPECT_EQ(g_CursorY, client.bottom / 2);
    }
}

// From (100, 100) a move of 400, 0 reaches x = 500, past the side. A maximized window stops the
// cursor there but lets it out past the top or bottom; a window that is not maximized lets it out
// only while the cursor is shown.
TEST_F(InputTest, TheCursorLeavesTheWindowWhereItCrossesTheEdgeOrStopsThere) {
    RECT client;
    GetClientRect(window, &client);
    // The client rectangle's right and bottom are one past the last pixel, so the cursor stops one
    // short of them.
    const int right = client.right - 1, bottom = client.bottom - 1;
    const struct {
        const char* name;
        int maximized, shown, dx, dy;
        bool leaves;
        int x, y; // the cursor after the move; where the system cursor goes when it leaves
    } rows[] = {
        {"maximized, past the side", 1, 1, 400, 0, false, right, 100},
        {"maximized, past the bottom", 1, 1, 0, 300, true, 100, 400},
        {"maximized, past the corner", 1, 1, 400, 300, true, 500, 400},
        {"maximized, steering past the top", 1, 0, 0, -120, true, 100, -20},
        {"shown, past the side", 0, 1, 400, 0, true, 500, 100},
        {"steering, past the corner", 0, 0, 400, 300, false, right, bottom},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_Maximized = row.maximized;
        g_ShowCursor = row.shown;
        // A row whose cursor left has cleared g_Active, so activity and acquisition are put back
        // before each move.
        g_Active = 1;
        AcquireInputDevices(window);
        g_CursorX = g_CursorY = 100;
        // A known place for the system cursor, so a row that stays inside can tell that nothing
        // moved it.
        SetCursorPos(0, 0);
        UpdateCursorPosition(window, row.dx, row.dy);
        EXPECT_EQ(g_Active, row.leaves ? 0 : 1);
        POINT cursor{};
        GetCursorPos(&cursor);
        if (row.leaves) {
            POINT at{row.x, row.y};
            // The table is in client coordinates, while GetCursorPos answers in screen
            // coordinates.
            ClientToScreen(window, &at);
            EXPECT_EQ(cursor.x, at.x);
            EXPECT_EQ(cursor.y, at.y);
        } else {
            EXPECT_EQ(g_CursorX, row.x);
            EXPECT_EQ(g_CursorY, row.y);
            EXPECT_EQ(cursor.x, 0) << "the system cursor stays";
        }
    }
}

TEST_F(InputTest, ADeviceNotAcquiredIsAcquiredAndReadAgain) {
    for (const HRESULT lost : {DIERR_NOTACQUIRED, DIERR_INPUTLOST})
        for (const char* device : {"keyboard", "mouse"}) {
            SCOPED_TRACE(device);
            // Two failures in a row stay within the first read and its three retries, so the Up
            // key still arrives as 20, whichever device failed.
            machine->faults().failNext("IDirectInputDevice::GetDeviceState", lost, 2, device);
            run("key Up down\n");
            EXPECT_EQ(ReadInputState(window), 0);
            EXPECT_EQ(g_CameraInput.moveZ, 20.0f);
            run("key Up up\n");
        }
}

// Ten faults are armed for a lost device but only four are used, one by the read and three by the
// retries. E_FAIL is not retried and uses one. A device that stays unacquired is also reported as
// DIERR_INPUTLOST.
TEST_F(InputTest, AFailedReadZeroesTheInputAndLostDevicesAreTriedThreeRoundsOnly) {
    const struct {
        HRESULT fault;
        int count;
        const char* device;
        HRESULT result;
    } rows[] = {
        {DIERR_INPUTLOST, 10, "keyboard", DIERR_INPUTLOST},
        {DIERR_NOTACQUIRED, 10, "mouse", DIERR_INPUTLOST},
        {E_FAIL, 1, "mouse", E_FAIL},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << row.fault << " " << row.device);
        // The log keeps the faults of earlier rows, so each row counts from here.
        const size_t faultsBefore = machine->log().recordsOf("fault").size();
        machine->faults().failNext("IDirectInputDevice::GetDeviceState", row.fault, row.count,
                                   row.device);
        g_CameraInput = {1, 1, 1, 1, 1, 1};
        EXPECT_EQ(ReadInputState(window), row.result);
        EXPECT_EQ(fields(), Fields{});
        EXPECT_EQ(machine->log().recordsOf("fault").size() - faultsBefore,
                  size_t(row.count == 1 ? 1 : 4))
            << "a read and three rounds";
        // Six of the ten faults are still armed and would fail the read that follows.
        machine->faults().clear();
        EXPECT_EQ(ReadInputState(window), 0);
    }
}

TEST_F(InputTest, WithoutDevicesReadsAndAcquisitionsReturnAtOnce) {
    // SetUp has already made both devices, so they are released to let the creation run again.
    ReleaseInputDevices();
    machine->faults().failNext("IDirectInputA::CreateDevice", E_FAIL, 1, "mouse");
    EXPECT_EQ(InitDirectInput(window), E_FAIL);
    EXPECT_EQ(standin::dinput::liveInputObjects(), 0) << "the keyboard is released again";
    g_CameraInput = {1, 1, 1, 1, 1, 1};
    // Having no devices counts as success and leaves the input untouched, unlike a failed read,
    // which zeroes it.
    EXPECT_EQ(ReadInputState(window), 0);
    EXPECT_EQ(g_CameraInput.moveX, 1.0f) << "nothing read";
    EXPECT_EQ(AcquireInputDevices(window), 1);
}

} // namespace
