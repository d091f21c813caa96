// Keyboard and mouse input as posted messages: targets, parameters, characters, capture,
// activation by clicks, double clicks, the cursor, and the script's keys and clicks.
#include <testing/WindowTest.h>

#include <machine/Keys.h>

namespace {

// The name must be one that keyByName knows, since its result is dereferenced at once.
uint8_t dikOf(const char* name) {
    return standin::machine::keyByName(name)->dik;
}

} // namespace

using Input = WindowTest;

TEST_F(Input, KeysGoToTheFocusWindowWithTheirScanCodesAndTransitions) {
    const HWND main = create("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300);
    const HWND edit = create("edit", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, main);
    SetFocus(edit);
    pump();
    forget();
    standin::machine::Input& in = machine->input();
    in.key(dikOf("Up"), true);
    in.key(dikOf("Up"), true); // held: a repeat
    in.key(dikOf("Up"), false);
    pump();
    const auto keys = all(edit);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].msg, UINT(WM_KEYDOWN));
    EXPECT_EQ(keys[0].wParam, WPARAM(VK_UP));
    // The scan code sits in bits 16 to 23. The arrow shares 0x48 with the 8 of the number pad, so
    // only bit 24 below tells the two keys apart.
    EXPECT_EQ((keys[0].lParam >> 16) & 0xFF, 0x48) << "scan code";
    EXPECT_TRUE(keys[0].lParam & (1 << 24)) << "an extended key";
    EXPECT_FALSE(keys[0].lParam & (1 << 30));
    EXPECT_TRUE(keys[1].lParam & (1 << 30)) << "was down before";
    EXPECT_EQ(keys[2].msg, UINT(WM_KEYUP));
    // Bit 31 is the sign bit of a 32-bit lParam, so the value is tested as an unsigned DWORD.
    EXPECT_TRUE(DWORD(keys[2].lParam) & 0x80000000u) << "transition";
    EXPECT_TRUE(all(main).empty());

    // With Alt held keys are system keys; Print Screen goes down and up like any key.
    forget();
    in.key(standin::machine::dik::LMenu, true);
    in.key(dikOf("X"), true);
    in.key(dikOf("X"), false);
    in.key(standin::machine::dik::LMenu, false);
    in.key(dikOf("PrintScreen"), true);
    in.key(dikOf("PrintScreen"), false);
    pump();
    // The release of Alt itself still counts as a system key, which makes two ups in a row. Print
    // Screen comes after it and is a plain key again.
    EXPECT_EQ(received(edit, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}),
              (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP, WM_KEYDOWN,
                                 WM_KEYUP}));
    EXPECT_EQ(last(edit, WM_KEYUP)->wParam, WPARAM(VK_SNAPSHOT));
}

TEST_F(Input, TranslateMessageMakesCharactersFromTheKeyStateOfEachMessage) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump();
    forget();
    // Once C++ has taken its escapes, the script types a, B, a semicolon and a quote. Enter then
    // adds "\r" and Ctrl+C adds "\x03", the control character made from C with Ctrl down.
    machine->automation().script().loadText("type \"aB;\\\"\"\npress Enter\npress Ctrl+C\n");
    pump(); // the script runs at this poll point; the keys wait in the queue
    pump();
    std::string typed;
    for (const auto& d : all(w))
        if (d.msg == WM_CHAR) typed += char(d.wParam);
    // The keys are queued before they are translated, so B comes out as a capital only if Shift is
    // taken as it was at that key's message and not as it is at the end of the queue.
    EXPECT_EQ(typed, std::string("aB;\"\r\x03"));
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "all keys are up again";
}

TEST_F(Input, TypedTextArrivesOnceACharacterInWindows1252) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Both ways of making characters must give the same two. With text on, a key that also made
    // its own character would show up here as a third entry.
    for (bool fromText : {false, true}) {
        machine->input().setCharactersFromText(fromText);
        pump();
        forget();
        // The literal is split after \xA9 because 'a' is a hex digit and would be read as part of
        // the escape. The two UTF-8 bytes C3 A9 must arrive as the single character 0xE9.
        machine->automation().script().loadText("type \"\xC3\xA9"
                                                "a\"\n"); // "éa" in UTF-8
        pump();
        pump();
        std::vector<WPARAM> chars;
        for (const auto& d : all(w))
            if (d.msg == WM_CHAR) chars.push_back(d.wParam);
        EXPECT_EQ(chars, (std::vector<WPARAM>{0xE9, 'a'})) << fromText;
    }
}

TEST_F(Input, HostTextGivesThePrintableCharacters) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    machine->input().setCharactersFromText(true);
    pump();
    forget();
    // With characters taken from text, the A key gives no 'a' of its own; only character()
    // supplies a printable one. Backspace has no printable text, so its key still makes the 8.
    machine->input().key(dikOf("A"), true);
    machine->input().character(0xE9); // é typed on some layout
    machine->input().key(dikOf("A"), false);
    machine->input().key(dikOf("Backspace"), true);
    pump();
    std::vector<WPARAM> chars;
    for (const auto& d : all(w))
        if (d.msg == WM_CHAR) chars.push_back(d.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{0xE9, 8}));
}

TEST_F(Input, MouseMessagesCarrySignedClientCoordinatesAndFollowTheCapture) {
    const HWND main = create("main", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    const HWND child = create("child", WS_CHILD | WS_VISIBLE, 20, 30, 50, 50, main);
    pump();
    forget();
    standin::machine::Input& in = machine->input();
    // The child's client area starts at 100 + 20, 100 + 30 on the screen, so 125, 135 is 5, 5
    // inside it.
    in.moveTo(125, 135);
    pump();
    ASSERT_TRUE(last(child, WM_MOUSEMOVE));
    EXPECT_EQ(GET_X_LPARAM(last(child, WM_MOUSEMOVE)->lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(last(child, WM_MOUSEMOVE)->lParam), 5);
    EXPECT_TRUE(last(child, WM_SETCURSOR));

    // Without the capture a press at 50, 60 would belong to neither window, as main starts at 100,
    // 100. With it the child gets -70, -70. The coordinates must be read as signed: LOWORD would
    // give 65466 for the same x.
    SetCapture(child);
    in.moveTo(50, 60); // outside both windows
    in.button(standin::machine::MouseButton::Left, true);
    pump();
    ASSERT_TRUE(last(child, WM_LBUTTONDOWN));
    EXPECT_EQ(GET_X_LPARAM(last(child, WM_LBUTTONDOWN)->lParam), 50 - 120);
    EXPECT_EQ(GET_Y_LPARAM(last(child, WM_LBUTTONDOWN)->lParam), 60 - 130);
    EXPECT_TRUE(last(child, WM_LBUTTONDOWN)->wParam & MK_LBUTTON);
    // The capture ends while the button is still down, so the release that follows is aimed by
    // position alone and finds no window of the test.
    ReleaseCapture();
    EXPECT_TRUE(last(child, WM_CAPTURECHANGED));
    in.button(standin::machine::MouseButton::Left, false);
    pump();
    EXPECT_FALSE(last(child, WM_LBUTTONUP)) << "nothing under the pointer takes it";
}

TEST_F(Input, AClickOnAnInactiveWindowActivatesItFirst) {
    const HWND a = create("a", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    const HWND b = create("b", WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    // The window made last is the active one, which leaves a inactive for the click. The messages
    // of this first activation are cleared before the click, so that those recorded below come
    // from it alone.
    ASSERT_EQ(GetActiveWindow(), b);
    pump();
    forget();
    machine->input().moveTo(50, 50);
    machine->input().button(standin::machine::MouseButton::Left, true);
    pump();
    EXPECT_EQ(GetActiveWindow(), a);
    // The order matters: the window is asked first, then activated, and gets the button only after
    // that.
    EXPECT_EQ(received(a, {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}));
    EXPECT_EQ(LOWORD(last(a, WM_ACTIVATE)->wParam), WA_CLICKACTIVE);
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskAndWithinTimeAndDistance) {
    // The zeroed style leaves out CS_DBLCLKS, which the second half of the test depends on.
    WNDCLASSA plain{};
    plain.lpfnWndProc = DefWindowProcA;
    plain.lpszClassName = "Plain";
    RegisterClassA(&plain);
    const HWND probe = create("probe", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump();
    forget();
    // The double click gives a down and a double. After 600 ms the next click counts as new, a
    // down, and the one right behind it at the same spot is a double. The last is soon enough but
    // 30 pixels away in both directions, so it is a down again.
    machine->automation().script().loadText(
        "dblclick 10 10\nwait ms 600\nclick 10 10\nclick 10 10\n"
        "wait ms 10\nclick 40 40\n");
    // Each round moves the clock on by 300 ms. Four rounds make 1200 ms, enough for the script's
    // waits of 600 and 10 ms.
    for (int i = 0; i < 4; ++i) {
        pump();
        machine->clock().advanceUs(300'000);
    }
    EXPECT_EQ(received(probe, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK,
                                 WM_LBUTTONDOWN}));
    // A class without CS_DBLCLKS gets two downs.
    const HWND other = CreateWindowExA(0, "Plain", "", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100,
                                       nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(other);
    std::vector<UINT> seen;
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Only the second window is recorded, and the empty result lets the message go on to its
        // normal handling.
        if (hwnd == other) seen.push_back(msg);
        return std::nullopt;
    };
    // Just the procedure is exchanged. The window remains one of class Plain, so the missing
    // CS_DBLCLKS still decides what a second press becomes.
    SetWindowLongA(other, GWL_WNDPROC,
                   GetClassLongA(probe, GCL_WNDPROC)); // record through the probe procedure
    machine->automation().script().loadText("dblclick 310 10\n");
    pump();
    pump();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), UINT(WM_LBUTTONDOWN)), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), UINT(WM_LBUTTONDBLCLK)), 0);
}

TEST_F(Input, ScriptedKeysAndClicksReachTheRightWindow) {
    const HWND left = create("Left pane", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    const HWND right = create("Right pane", WS_POPUP | WS_VISIBLE, 300, 0, 200, 200);
    pump();
    forget();
    // The wait names the window in lower case and still finds "Left pane". The clicks count from
    // the named window's corner: 5 6 in the right pane, which starts at x 300, arrives there as 5,
    // 6.
    machine->automation().script().loadText("wait window \"left pane\"\n"
                                            "click 20 30 in \"Left pane\"\n"
                                            "type \"hi\"\n"
                                            "click 5 6 in \"Right pane\" right\n"
                                            "press F2\n");
    for (int i = 0; i < 3; ++i) pump();
    ASSERT_TRUE(last(left, WM_LBUTTONDOWN));
    EXPECT_EQ(GET_X_LPARAM(last(left, WM_LBUTTONDOWN)->lParam), 20);
    EXPECT_EQ(GET_Y_LPARAM(last(left, WM_LBUTTONDOWN)->lParam), 30);
    // The right pane was made last and so was active at first; the two characters reach the left
    // one only because the click activated it.
    EXPECT_EQ(received(left, {WM_CHAR}).size(), 2u) << "typed into the clicked, active window";
    ASSERT_TRUE(last(right, WM_RBUTTONDOWN));
    EXPECT_EQ(GET_X_LPARAM(last(right, WM_RBUTTONDOWN)->lParam), 5);
    // A press of the right button activates as well, so F2 no longer goes to the left pane.
    EXPECT_EQ(last(right, WM_KEYDOWN)->wParam, WPARAM(VK_F2));
    EXPECT_TRUE(machine->automation().script().finished());
}

TEST_F(Input, TheCursorFollowsTheClassAndTheShowCount) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    pump();
    machine->input().moveTo(10, 10);
    // Nothing is pumped between the move and this check: the shape does not wait for the program
    // to handle a message.
    EXPECT_EQ(machine->input().cursor(), standin::machine::CursorShape::Arrow);
    const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    ASSERT_TRUE(cross);
    SetClassLongA(w, GCL_HCURSOR, LONG_PTR(cross));
    // A move by one pixel gives the cursor an occasion to be chosen anew after the class has
    // changed.
    machine->input().moveTo(11, 10);
    EXPECT_EQ(machine->input().cursor(), standin::machine::CursorShape::Cross);
    // ShowCursor returns a count, not a state. The cursor is visible from 0 upwards, so one hide
    // gives -1 and one show brings it back to 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(machine->input().cursor(), standin::machine::CursorShape::Hidden);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cross, &info));
    EXPECT_EQ(info.xHotspot, 15u);
    EXPECT_EQ(info.yHotspot, 15u);
    // A null colour bitmap marks a monochrome cursor, whose mask bitmap holds both of its masks.
    EXPECT_EQ(info.hbmColor, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

TEST_F(Input, SetCursorPosMovesThePointerAndTheWindowUnderItHearsOfIt) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    pump();
    forget();
    SetCursorPos(150, 120);
    POINT p;
    // The position is read before any pump: it changes at once, while the window hears of it only
    // when messages are taken.
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 150);
    EXPECT_EQ(p.y, 120);
    pump();
    ASSERT_TRUE(last(w, WM_MOUSEMOVE));
    EXPECT_EQ(GET_X_LPARAM(last(w, WM_MOUSEMOVE)->lParam), 50);
    const auto motion = machine->input().takeMotion();
    EXPECT_EQ(motion.dx, 0) << "placing the pointer is no mouse motion";
    // An exclusive mouse holds the pointer and makes no messages.
    machine->input().setMouseExclusive(true);
    forget();
    // The five steps are added to the motion that takeMotion returns, while the pointer stays at x
    // 150.
    machine->input().moveBy(5, 5);
    pump();
    EXPECT_FALSE(last(w, WM_MOUSEMOVE));
    EXPECT_EQ(machine->input().takeMotion().dx, 5);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 150);
}
