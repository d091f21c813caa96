// DirectInput over the machine's keyboard and mouse: snapshots, acquisition with window
// activation, loss, cooperative levels, formats and sizes, creation and reference counting.
#include <dinput.h>
#include <machine/Machine.h>
#include <dinput/InputDevices.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using Keys = std::array<uint8_t, 256>;

// Window procedure hook: what a test's window does with a message before DefWindowProcA.
std::function<void(HWND, UINT, WPARAM)> g_onMessage;

// The hook only observes: it has no result, so every message still reaches DefWindowProcA. The
// test for an empty hook is needed because calling an empty std::function throws.
LRESULT CALLBACK testProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_onMessage) g_onMessage(hwnd, msg, wParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A shown, active main window, a second window to take the activation, and DirectInput set up
// as the viewer does: the keyboard shared in the foreground, the mouse exclusive in the foreground.
class DirectInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because the window class, windows and devices below are made after
        // it and belong to the fresh state. RegisterClassA returns 0 for a name already
        // registered, so running several tests in one process depends on the reset having dropped
        // the class.
        machine = &standin::machine::Machine::resetForTest();
        g_onMessage = nullptr;
        WNDCLASSA wc{};
        wc.lpfnWndProc = testProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "InputTest";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // The order of creation matters: both windows are created visible and the later one ends
        // up active. With main made first, the check of GetActiveWindow below would find other,
        // and the foreground devices could not be acquired.
        other = CreateWindowExA(0, "InputTest", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 420, 0,
                                200, 200, nullptr, nullptr, wc.hInstance, nullptr);
        main = CreateWindowExA(0, "InputTest", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                               300, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_EQ(GetActiveWindow(), main);
        ASSERT_EQ(DirectInputCreateA(wc.hInstance, DIRECTINPUT_VERSION, &di, nullptr), DI_OK);
        ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
        ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
        // Formats and cooperative levels are set here while nothing is acquired. Acquire refuses a
        // device without a format, and both setters return DIERR_ACQUIRED on an acquired one.
        ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse), DI_OK);
        ASSERT_EQ(keyboard->SetCooperativeLevel(main, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
                  DI_OK);
        ASSERT_EQ(mouse->SetCooperativeLevel(main, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    }

    // The hook goes first, since a test's lambda may capture locals that no longer exist by now.
    // The null checks serve a SetUp that stopped at a failed ASSERT and tests that release a
    // pointer themselves and then clear it. A reference a test forgot shows up as a live object.
    void TearDown() override {
        g_onMessage = nullptr;
        if (mouse) mouse->Release();
        if (keyboard) keyboard->Release();
        if (di) di->Release();
        EXPECT_EQ(standin::dinput::liveInputObjects(), 0);
        EXPECT_FALSE(machine->input().mouseExclusive());
    }

    // One poll has to carry out the whole text, so a script that needs longer fails here. The
    // ASSERT leaves only this helper; the calling test runs on after the failure.
    void runScript(const char* text) {
        machine->automation().script().loadText(text);
        machine->poll();
        ASSERT_TRUE(machine->automation().script().finished());
    }

    // The device accepts only the exact size of its format: 256 bytes for the keyboard, one for
    // each key code, and 16 for the mouse, which is three 4-byte axes and four button bytes.
    HRESULT readKeys(Keys& keys) { return keyboard->GetDeviceState(256, keys.data()); }
    HRESULT readMouse(DIMOUSESTATE& state) { return mouse->GetDeviceState(16, &state); }

    // Removes the waiting messages in [low, high] and gives them in order.
    std::vector<MSG> take(UINT low, UINT high) {
        // The null window in PeekMessageA covers all windows of the thread, so main and other are
        // both drained. Tests also call this for its side effect alone, to discard messages left
        // by earlier steps before they count new ones.
        std::vector<MSG> out;
        MSG m;
        while (PeekMessageA(&m, nullptr, low, high, PM_REMOVE)) out.push_back(m);
        return out;
    }

    standin::machine::Machine* machine = nullptr;
    HWND main = nullptr;
    HWND other = nullptr;
    // Null means never created or already released. A test that gives up one of these references
    // must set the pointer to null, or TearDown releases it a second time.
    LPDIRECTINPUTA di = nullptr;
    LPDIRECTINPUTDEVICEA keyboard = nullptr;
    LPDIRECTINPUTDEVICEA mouse = nullptr;
};

// Compares two views of the same input. The snapshot holds only Up and Delete, because Comma was
// released again before the read, while the queue holds four messages: Up down, Comma down, Comma
// up and Delete down.
TEST_F(DirectInput, KeyboardSnapshotHoldsTheKeysDownWhileKeyMessagesStillFlow) {
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    take(WM_KEYFIRST, WM_KEYLAST);
    runScript("key Up down\npress Comma\nkey Delete down\n");
    Keys keys;
    // The filler is neither 0 nor 0x80, so the loop below also proves that the read writes all 256
    // bytes, including those of keys that are up.
    keys.fill(0x55);
    ASSERT_EQ(readKeys(keys), DI_OK);
    for (int code = 0; code < 256; ++code) {
        const bool down = code == DIK_UP || code == DIK_DELETE;
        EXPECT_EQ(keys[code], down ? 0x80 : 0) << "code " << code;
    }
    const auto messages = take(WM_KEYFIRST, WM_KEYLAST);
    ASSERT_EQ(messages.size(), 4u) << "the shared keyboard takes no key messages away";
    EXPECT_EQ(messages[0].message, UINT(WM_KEYDOWN));
    EXPECT_EQ(messages[0].wParam, WPARAM(VK_UP));

    // Delete was pressed by the previous script and is still down: key state outlasts the script
    // that set it.
    runScript("key Up up\n");
    ASSERT_EQ(readKeys(keys), DI_OK);
    EXPECT_EQ(keys[DIK_UP], 0);
    EXPECT_EQ(keys[DIK_DELETE], 0x80);
}

// The dik value of a key is its index in the keyboard snapshot. The table includes codes with the
// high bit set, such as DIK_UP, 0xC8; without that bit it would be 0x48, the code of numpad 8.
TEST_F(DirectInput, KeyCodesAreTheKeysOfTheMachine) {
    const struct {
        int code;
        const char* key;
    } cases[] = {
        {DIK_UP, "Up"},
        {DIK_DOWN, "Down"},
        {DIK_COMMA, "Comma"},
        {DIK_PERIOD, "Period"},
        {DIK_DELETE, "Delete"},
        {DIK_INSERT, "Insert"},
        {DIK_LEFT, "Left"},
        {DIK_RIGHT, "Right"},
        {DIK_PRIOR, "PageUp"},
        {DIK_NEXT, "PageDown"},
        {DIK_SEMICOLON, "Semicolon"},
        {DIK_APOSTROPHE, "Apostrophe"},
        {DIK_END, "End"},
        {DIK_ESCAPE, "Escape"},
        {DIK_A, "A"},
        {DIK_0, "0"},
        {DIK_SPACE, "Space"},
        {DIK_F12, "F12"},
        {DIK_LSHIFT, "Shift"},
        {DIK_RCONTROL, "RightCtrl"},
        {DIK_NUMPADENTER, "NumpadEnter"},
        {DIK_SYSRQ, "PrintScreen"},
        {DIK_RMENU, "RightAlt"},
        {DIK_APPS, "Apps"},
    };
    for (const auto& c : cases) {
        // The ASSERT guards the dereference that follows, so an unknown name ends the test, while
        // a wrong code is reported and the remaining rows are still checked.
        const standin::machine::Key* key = standin::machine::keyByName(c.key);
        ASSERT_NE(key, nullptr) << c.key;
        EXPECT_EQ(key->dik, c.code) << c.key;
    }
}

TEST_F(DirectInput, ExclusiveMouseCountsMotionSinceTheLastReadAndHoldsThePointer) {
    // The pointer goes from 100 to 140 before the mouse is acquired. Those 40 counts must not
    // appear in the first read, which expects 7 and not 47.
    machine->input().moveTo(100, 100); // over the client area
    runScript("mouse rel 40 0\n");     // before the acquisition: not the device's
    take(WM_MOUSEFIRST, WM_MOUSELAST);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_TRUE(machine->input().mouseExclusive());

    // Motion adds up until it is read: 5 + 2 gives 7 across and -3 + 1 gives -2 down. One wheel
    // step counts as 120, the WHEEL_DELTA of Windows.
    runScript("mouse rel 5 -3\nmouse rel 2 1\nwheel 1\nmouse down left\n");
    DIMOUSESTATE state;
    ASSERT_EQ(readMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 7);
    EXPECT_EQ(state.lY, -2);
    EXPECT_EQ(state.lZ, 120);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    EXPECT_EQ(state.rgbButtons[1], 0);
    ASSERT_EQ(readMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 0) << "the read took the counts";
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
    EXPECT_EQ(state.rgbButtons[0], 0x80) << "buttons are state, not counts";

    // Had the exclusive mouse still moved the pointer, x would be 147 here. The queue was emptied
    // just before Acquire, so the next check covers exactly the time the mouse was held.
    EXPECT_EQ(machine->input().x(), 140) << "the pointer stays where it was";
    EXPECT_EQ(machine->input().y(), 100);
    EXPECT_TRUE(take(WM_MOUSEFIRST, WM_MOUSELAST).empty()) << "no mouse messages";

    runScript("mouse up left\n");
    // The program may place the pointer while the mouse is held exclusively; the new position is
    // what counts once Unacquire gives the pointer back.
    SetCursorPos(200, 150);
    ASSERT_EQ(mouse->Unacquire(), DI_OK);
    EXPECT_FALSE(machine->input().mouseExclusive());
    EXPECT_EQ(machine->input().x(), 200) << "shown where the program placed it";
    EXPECT_EQ(machine->input().y(), 150);
    // Drops whatever SetCursorPos and the pointer's return have queued, so that the single
    // WM_MOUSEMOVE expected below can only come from the script.
    take(WM_MOUSEFIRST, WM_MOUSELAST);
    runScript("mouse rel 3 3\n");
    const auto messages = take(WM_MOUSEFIRST, WM_MOUSELAST);
    ASSERT_EQ(messages.size(), 1u) << "mouse messages resume";
    EXPECT_EQ(messages[0].message, UINT(WM_MOUSEMOVE));
    EXPECT_EQ(readMouse(state), DIERR_NOTACQUIRED);
}

// Uses three mice: the fixture's exclusive one, a shared background one that may run beside it,
// and a second exclusive one that has to wait until the first is unacquired.
TEST_F(DirectInput, SharedMiceEachSeeEveryCountAndOnlyOneHoldsTheMouseExclusively) {
    LPDIRECTINPUTDEVICEA second = nullptr, third = nullptr;
    ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &second, nullptr), DI_OK);
    ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &third, nullptr), DI_OK);
    for (LPDIRECTINPUTDEVICEA d : {second, third}) ASSERT_EQ(d->SetDataFormat(&c_dfDIMouse), DI_OK);
    ASSERT_EQ(second->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(third->SetCooperativeLevel(main, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);

    ASSERT_EQ(mouse->Acquire(), DI_OK);
    ASSERT_EQ(second->Acquire(), DI_OK);
    EXPECT_EQ(third->Acquire(), DIERR_OTHERAPPHASPRIO) << "the first exclusive mouse holds it";
    // Each acquired mouse keeps its own total. The first reads 4 and starts again from zero, while
    // second still has that 4 when 1 more arrives and so reads 5.
    runScript("mouse rel 4 0\n");
    DIMOUSESTATE a, b;
    ASSERT_EQ(readMouse(a), DI_OK);
    runScript("mouse rel 1 0\n");
    ASSERT_EQ(second->GetDeviceState(16, &b), DI_OK);
    EXPECT_EQ(a.lX, 4);
    EXPECT_EQ(b.lX, 5) << "one device's read takes nothing from the other";

    ASSERT_EQ(mouse->Unacquire(), DI_OK);
    EXPECT_EQ(third->Acquire(), DI_OK);
    EXPECT_TRUE(machine->input().mouseExclusive());
    second->Release();
    third->Release(); // releasing an acquired device gives the pointer back
    EXPECT_FALSE(machine->input().mouseExclusive());
}

TEST_F(DirectInput, ForegroundDevicesAcquireOnlyWhileTheirWindowIsActive) {
    // Both fixture devices are in the foreground of main, so activating other is enough to have
    // them refused.
    SetActiveWindow(other);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_FALSE(machine->input().mouseExclusive());

    // The program acquires when its window hears that it is active, as the viewer does.
    std::vector<HRESULT> acquired;
    // SetActiveWindow delivers WM_ACTIVATE before it returns, so acquired is filled by the time it
    // is compared. The low word of wParam tells activation from deactivation. Messages to other
    // are ignored, as it is told of the same changes with the opposite meaning.
    g_onMessage = [&](HWND hwnd, UINT msg, WPARAM wParam) {
        if (hwnd != main || msg != WM_ACTIVATE) return;
        if (LOWORD(wParam) == WA_INACTIVE)
            for (auto d : {keyboard, mouse}) d->Unacquire();
        else
            for (auto d : {keyboard, mouse}) acquired.push_back(d->Acquire());
    };
    SetActiveWindow(main);
    EXPECT_EQ(acquired, (std::vector<HRESULT>{DI_OK, DI_OK}));
    // DI_NOEFFECT is a success code: the device was already acquired from within the message
    // handler and stays so.
    EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
    Keys keys;
    EXPECT_EQ(readKeys(keys), DI_OK);

    SetActiveWindow(other); // the program unacquired them itself: nothing was lost
    EXPECT_EQ(readKeys(keys), DIERR_NOTACQUIRED);
}

TEST_F(DirectInput, DeactivationLosesForegroundDevicesOnceThenTheyAreNotAcquired) {
    const struct {
        const char* how;
        std::function<void()> deactivate;
        std::function<void()> reactivate;
    } cases[] = {
        {"another window", [&] { SetActiveWindow(other); }, [&] { SetActiveWindow(main); }},
        {"focus loss", [&] { machine->display().loseFocus(); },
         [&] { machine->display().gainFocus(); }},
        {"minimised", [&] { ShowWindow(main, SW_MINIMIZE); },
         [&] { ShowWindow(main, SW_RESTORE); }},
    };
    // Shares the keyboard with the fixture's device and names the same window, but in the
    // background. It is acquired once, before the loop, and must stay readable through all three
    // deactivations.
    LPDIRECTINPUTDEVICEA background = nullptr;
    ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &background, nullptr), DI_OK);
    ASSERT_EQ(background->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    ASSERT_EQ(background->SetCooperativeLevel(main, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(background->Acquire(), DI_OK);
    // Each round relies on the one before: main has to be active again and both foreground devices
    // unacquired, or Acquire would return DI_NOEFFECT where DI_OK is expected.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(GetActiveWindow(), main);
        ASSERT_EQ(keyboard->Acquire(), DI_OK);
        ASSERT_EQ(mouse->Acquire(), DI_OK);
        c.deactivate();
        EXPECT_FALSE(machine->input().mouseExclusive()) << "the pointer is free again";
        Keys keys;
        DIMOUSESTATE state;
        // The first read after a loss reports DIERR_INPUTLOST and uses the report up; later reads
        // find a device that is merely not acquired. The keyboard and the mouse each report their
        // own loss.
        EXPECT_EQ(readKeys(keys), DIERR_INPUTLOST);
        EXPECT_EQ(readKeys(keys), DIERR_NOTACQUIRED);
        EXPECT_EQ(readMouse(state), DIERR_INPUTLOST);
        EXPECT_EQ(readMouse(state), DIERR_NOTACQUIRED);
        EXPECT_EQ(background->GetDeviceState(256, keys.data()), DI_OK) << "background stays";
        c.reactivate();
        ASSERT_EQ(GetActiveWindow(), main);
        EXPECT_EQ(readKeys(keys), DIERR_NOTACQUIRED) << "coming back does not re-acquire";
    }
    background->Release();
    // Devices are visited in the order they were made, so the keyboard's loss is recorded before
    // the mouse's. Failed reads and the release of background must add no later input record.
    const auto records = machine->log().recordsOf("input");
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().text, "lost mouse");
}

TEST_F(DirectInput, InjectedLossAndRefusedAcquisition) {
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    standin::dinput::inputLost(standin::dinput::InputDeviceKind::Mouse);
    EXPECT_FALSE(machine->input().mouseExclusive());
    Keys keys;
    DIMOUSESTATE state;
    EXPECT_EQ(readKeys(keys), DI_OK) << "only the mouse was taken";
    EXPECT_EQ(readMouse(state), DIERR_INPUTLOST);
    // The viewer's answer: acquire again and read.
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_EQ(readMouse(state), DI_OK);

    // The count covers the next two calls of Acquire for the mouse. The loss that follows is not
    // read first, which shows that a device may be acquired again without its loss having been
    // reported.
    standin::dinput::refuseAcquire(standin::dinput::InputDeviceKind::Mouse, 2);
    standin::dinput::inputLost(standin::dinput::InputDeviceKind::Mouse);
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(mouse->Acquire(), DI_OK);

    // The same faults driven from a script. Without a number, refuse-acquire refuses once, so the
    // second Acquire succeeds. The mouse, acquired above, is untouched by the keyboard's faults.
    runScript("input-lost keyboard\nrefuse-acquire keyboard\n");
    EXPECT_EQ(readKeys(keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(readMouse(state), DI_OK);
}

TEST_F(DirectInput, InjectedReadFailuresAreConsumedWithoutTakingTheCounts) {
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    // Faults queued for one call are used up in order: two DIERR_INPUTLOST, then one E_FAIL. The
    // last argument limits them to the mouse, so the keyboard read passes without consuming any.
    machine->faults().failNext("IDirectInputDevice::GetDeviceState", DIERR_INPUTLOST, 2, "mouse");
    machine->faults().failNext("IDirectInputDevice::GetDeviceState", E_FAIL, 1, "mouse");
    runScript("mouse rel 6 2\n");
    Keys keys;
    DIMOUSESTATE state;
    EXPECT_EQ(readKeys(keys), DI_OK);
    EXPECT_EQ(readMouse(state), DIERR_INPUTLOST);
    EXPECT_EQ(readMouse(state), DIERR_INPUTLOST);
    EXPECT_EQ(readMouse(state), E_FAIL);
    // An injected result does not change the device: it is still acquired without a new Acquire,
    // and the motion from before the three failures is complete.
    ASSERT_EQ(readMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 6);
    EXPECT_EQ(state.lY, 2);
    EXPECT_EQ(machine->log().recordsOf("fault").size(), 3u);
}

TEST_F(DirectInput, WrongFormatsAndSizesAreRefusedAndTheBufferIsLeftAlone) {
    // Equal contents at another address. Its refusal shows that a format is recognised by being
    // the library's own object, not by comparing fields.
    const DIDATAFORMAT lookalike = c_dfDIKeyboard;
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->SetDataFormat(&lookalike), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
    DIDATAFORMAT wider = c_dfDIMouse;
    wider.dwSize = 24;
    EXPECT_EQ(mouse->SetDataFormat(&wider), DIERR_INVALIDPARAM);
    // Only wider has an unexpected dwSize. The refusals before it have other reasons and must
    // leave no size record.
    const auto sizes = machine->log().recordsOf("size");
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].text, "IDirectInputDevice::SetDataFormat DIDATAFORMAT.dwSize 24, expected "
                             "sizeof(DIDATAFORMAT) (8)");

    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    runScript("key A down\nmouse rel 1 1\n");
    // Larger than the largest size tried, 257, so a read that wrongly went ahead would still stay
    // inside the array and be caught by the filler check.
    std::array<uint8_t, 300> buffer;
    buffer.fill(0x55);
    for (DWORD size : {0u, 16u, 255u, 257u})
        EXPECT_EQ(keyboard->GetDeviceState(size, buffer.data()), DIERR_INVALIDPARAM) << size;
    // The sizes include the neighbours of 16, the three axes without buttons at 12, and the
    // keyboard's 256. A larger buffer is refused just like a smaller one.
    for (DWORD size : {0u, 12u, 15u, 17u, 256u})
        EXPECT_EQ(mouse->GetDeviceState(size, buffer.data()), DIERR_INVALIDPARAM) << size;
    EXPECT_EQ(keyboard->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);
    for (uint8_t b : buffer) ASSERT_EQ(b, 0x55);
    DIMOUSESTATE state;
    ASSERT_EQ(readMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 1) << "refused reads took no counts";

    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
    EXPECT_EQ(keyboard->SetCooperativeLevel(main, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
              DIERR_ACQUIRED);

    LPDIRECTINPUTDEVICEA fresh = nullptr;
    ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &fresh, nullptr), DI_OK);
    EXPECT_EQ(fresh->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
    // The size and the buffer are valid, so the result can only come from the device not being
    // acquired.
    EXPECT_EQ(fresh->GetDeviceState(256, buffer.data()), DIERR_NOTACQUIRED);
    fresh->Release();
}

TEST_F(DirectInput, CooperativeLevels) {
    const HWND child = CreateWindowExA(0, "InputTest", "child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                       main, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Destroyed at once to obtain a handle that no longer names a window. Even a shared background
    // level, which accepts no window at all, must refuse it.
    const HWND gone = CreateWindowExA(0, "InputTest", "gone", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    DestroyWindow(gone);
    // A valid level has exactly one flag of each pair and no others. Exclusive requires
    // foreground, and foreground requires a top-level window. The rows run in order on one mouse,
    // so the accepted last row is the level in force afterwards.
    const struct {
        HWND window;
        DWORD flags;
        HRESULT result;
    } cases[] = {
        {main, 0, DIERR_INVALIDPARAM},
        {main, DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {main, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {main, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {main, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x100, DIERR_INVALIDPARAM},
        {main, DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {nullptr, DISCL_EXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {child, DISCL_EXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {gone, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DIERR_INVALIDPARAM},
        {nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {child, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {main, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        {main, DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mouse->SetCooperativeLevel(c.window, c.flags), c.result)
            << "flags " << c.flags << " window " << c.window;

    // A refused level keeps the one before: the device is still exclusive in the foreground.
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_TRUE(machine->input().mouseExclusive());
    const auto coop = machine->log().recordsOf("coop");
    ASSERT_GE(coop.size(), 2u);
    EXPECT_NE(coop.back().text.find("DirectInput mouse"), std::string::npos);
    // The level is logged in hexadecimal: DISCL_EXCLUSIVE is 1 and DISCL_FOREGROUND is 4, together
    // 0x5.
    EXPECT_NE(coop.back().text.find(" 0x5"), std::string::npos);
}

TEST_F(DirectInput, CreationFailuresAndReferenceCounts) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // Starts as a pointer that is not null, so the null check after the first failure proves that
    // the call cleared it. The value is never dereferenced.
    LPDIRECTINPUTA made = reinterpret_cast<LPDIRECTINPUTA>(this);
    machine->faults().failNext("DirectInputCreateA", E_OUTOFMEMORY);
    EXPECT_EQ(DirectInputCreateA(instance, DIRECTINPUT_VERSION, &made, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(DirectInputCreateA(instance, 0x0600, &made, nullptr), DIERR_OLDDIRECTINPUTVERSION);
    EXPECT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &made, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(
        DirectInputCreateA(instance, DIRECTINPUT_VERSION, &made, reinterpret_cast<LPUNKNOWN>(this)),
        DIERR_NOAGGREGATION);
    EXPECT_EQ(DirectInputCreateA(instance, DIRECTINPUT_VERSION, nullptr, nullptr),
              DIERR_INVALIDPARAM);
    // One DirectInput object and two devices make three; none of the failed creations may leave an
    // object behind.
    EXPECT_EQ(standin::dinput::liveInputObjects(), 3) << "the fixture's object and devices only";

    LPDIRECTINPUTDEVICEA device = nullptr;
    machine->faults().failNext("IDirectInputA::CreateDevice", E_FAIL, 1, "mouse");
    ASSERT_EQ(di->CreateDevice(GUID_SysKeyboard, &device, nullptr), DI_OK) << "filtered: mouse";
    device->Release();
    // The keyboard creation above left the mouse fault waiting, and it strikes here. At this point
    // device still holds the address of the released keyboard, so finding null afterwards shows
    // that failure clears it.
    EXPECT_EQ(di->CreateDevice(GUID_SysMouse, &device, nullptr), E_FAIL);
    EXPECT_EQ(device, nullptr);
    // A well-formed GUID that names an interface and not a device.
    EXPECT_EQ(di->CreateDevice(IID_IDirectInputA, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(standin::dinput::liveInputObjects(), 3);

    // The devices keep the DirectInput object: released first, it stays until they go.
    EXPECT_EQ(di->AddRef(), 4u) << "one reference of the program, one of each device, this one";
    EXPECT_EQ(di->Release(), 3u);
    void* same = nullptr;
    // A successful QueryInterface adds a reference, so the count is 2 until the Release below
    // returns it to 1. An unknown interface adds none and sets the result to null.
    ASSERT_EQ(mouse->QueryInterface(IID_IDirectInputDeviceA, &same), DI_OK);
    EXPECT_EQ(same, mouse);
    EXPECT_EQ(mouse->Release(), 1u);
    EXPECT_EQ(mouse->QueryInterface(IID_IDirectInputA, &same), E_NOINTERFACE);
    EXPECT_EQ(same, nullptr);
    // Gives up the program's own reference; the 2 that remain belong to the devices. From here on
    // di must not be used, hence the null.
    EXPECT_EQ(di->Release(), 2u);
    di = nullptr;
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->Release(), 0u);
    keyboard = nullptr;
    EXPECT_EQ(standin::dinput::liveInputObjects(), 2);
    // The last device takes the DirectInput object with it, so the live count drops from 2 to 0 in
    // one call. The mouse is still acquired, and TearDown checks that the pointer was given back.
    EXPECT_EQ(mouse->Release(), 0u);
    mouse = nullptr;
    EXPECT_EQ(standin::dinput::liveInputObjects(), 0);
}

TEST_F(DirectInput, TheModuleExportsDirectInputCreateA) {
    // The unusual case of the name is deliberate input: modules are found without regard to case.
    // The exported address must equal the linked function, so both ways of calling reach the same
    // code.
    const HMODULE module = LoadLibraryA("dinput.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "DirectInputCreateA")),
              reinterpret_cast<void*>(&DirectInputCreateA));
    EXPECT_EQ(GetProcAddress(module, "DirectInputCreateW"), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

} // namespace
