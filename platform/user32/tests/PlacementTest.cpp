// Styles, the taskbar, placement, and moving and sizing with the mouse.
#include <testing/WindowTest.h>

#include <user32/WindowTree.h>

#include <algorithm>

namespace {

// Screen coordinates, with right and bottom exclusive, so right minus left is the width. The
// handle has to belong to a live window, since the answer of GetWindowRect is not looked at here.
RECT rectOf(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return r;
}

// Fetches the list anew at each call, so a style change made between two calls shows in the second
// answer.
bool onTaskbar(HWND w) {
    const auto bar = standin::user32::taskbarWindows();
    return std::find(bar.begin(), bar.end(), w) != bar.end();
}

} // namespace

using Placement = WindowTest;

TEST_F(Placement, StylesAreReadableAndWritableAndDecideTheTaskbar) {
    const HWND app = create("app", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    // Owned by app like the next window. The one difference that matters for the taskbar is
    // WS_EX_APPWINDOW, which outweighs the owner.
    const HWND form = create("form", WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU | WS_VISIBLE, 0, 0,
                             100, 100, app, WS_EX_APPWINDOW);
    const HWND owned = create("owned", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, app);
    // Masked to three of the bits passed in, so further style bits on the window do not disturb
    // the comparison.
    EXPECT_EQ(GetWindowLongA(form, GWL_STYLE) & (WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU),
              LONG_PTR(WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU));
    EXPECT_TRUE(GetWindowLongA(form, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindowLongA(form, GWL_HINSTANCE), LONG_PTR(GetModuleHandleA(nullptr)));
    EXPECT_TRUE(onTaskbar(app));
    EXPECT_TRUE(onTaskbar(form)) << "owned, but an app window";
    EXPECT_FALSE(onTaskbar(owned));
    // The write replaces the whole extended style, so the old value is read first and the new bit
    // added to it.
    SetWindowLongA(app, GWL_EXSTYLE, GetWindowLongA(app, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    EXPECT_FALSE(onTaskbar(app));
    // For a popup GetParent answers the owner, the same window that GW_OWNER gives. A child window
    // would answer its real parent.
    EXPECT_EQ(GetParent(owned), app);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), app);
    // Overlapped windows always have a caption; the class answers its name.
    const HWND overlapped = create("ov", 0, 0, 0, 50, 50);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Comparing with the full value demands
    // both, where a plain truth test would pass on a border alone.
    EXPECT_EQ(GetWindowLongA(overlapped, GWL_STYLE) & WS_CAPTION, LONG_PTR(WS_CAPTION));
    char name[16];
    // The count leaves out the terminating zero: five letters, though six bytes of the buffer are
    // used.
    EXPECT_EQ(GetClassNameA(overlapped, name, sizeof name), 5);
    EXPECT_STREQ(name, "Probe");
}

TEST_F(Placement, CaptionTextGoesThroughTheMessages) {
    const HWND w = create("kD tree demo", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300);
    char text[64];
    EXPECT_EQ(GetWindowTextA(w, text, sizeof text), 12);
    EXPECT_STREQ(text, "kD tree demo");
    SetWindowTextA(w, "kD tree demo - untitled");
    // Setting the text has to reach the window procedure as a message, which is how a program can
    // see or replace its own caption.
    EXPECT_TRUE(last(w, WM_SETTEXT));
    EXPECT_EQ(GetWindowTextLengthA(w), 23);
    // The size given includes the terminator, so 6 bytes hold five characters and the zero: "kD
    // tr".
    EXPECT_EQ(GetWindowTextA(w, text, 6), 5);
    EXPECT_STREQ(text, "kD tr");
    // Class and title both match without regard to case: the class is registered as "Probe" and
    // the title is in mixed case.
    EXPECT_EQ(FindWindowA("probe", "KD TREE DEMO - UNTITLED"), w);
}

TEST_F(Placement, DefaultPlacesCascadeAndClientAreasLeaveRoomForTheFrame) {
    const HWND a = create("a", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 300, 300);
    const HWND b = create("b", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 300, 300);
    // The first default place is 32, 32. This holds for the first window that asks for
    // CW_USEDEFAULT, so no such window may be created ahead of this one.
    EXPECT_EQ(rectOf(a).left, 32);
    EXPECT_EQ(rectOf(a).top, 32);
    // Asks just for a place further right, leaving the step of the cascade open.
    EXPECT_GT(rectOf(b).left, 32);
    RECT client;
    GetClientRect(a, &client);
    // A client rectangle starts at 0, 0, and growing it by the frame moves left and top below
    // zero. So the checks compare width and height, which must come back to the 300 given at
    // creation.
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, 300);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 300);
    // The client origin of the first window is taken to the screen and from there into the second
    // window. MapWindowPoints does both steps in one call and must land on the same point.
    POINT p{0, 0};
    ClientToScreen(a, &p);
    ScreenToClient(b, &p);
    POINT q{0, 0};
    MapWindowPoints(a, b, &q, 1);
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
}

TEST_F(Placement, PlacementNeedsItsLengthAndBringsTheNormalRectangleBack) {
    const HWND w = create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 300, 200);
    WINDOWPLACEMENT saved{};
    EXPECT_FALSE(GetWindowPlacement(w, &saved)) << "length not set";
    // The refusal also leaves a "size" record naming the call, the field, the value found and the
    // value expected. It is read right after the call because back() takes the newest record.
    EXPECT_EQ(standin::machine::Machine::current().log().recordsOf("size").back().text,
              "GetWindowPlacement WINDOWPLACEMENT.length 0, expected sizeof(WINDOWPLACEMENT) (44)");
    // Three UINTs, two POINTs and one RECT: 12 + 16 + 16 = 44 bytes.
    saved.length = 44;
    ASSERT_TRUE(GetWindowPlacement(w, &saved));
    EXPECT_EQ(saved.showCmd, UINT(SW_SHOWNORMAL));
    EXPECT_EQ(saved.rcNormalPosition.left, 100);
    // Full screen and topmost, as an exclusive program makes its window ...
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 640, 480, SWP_SHOWWINDOW);
    EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Clears the recorded messages, so the ones found below come from SetWindowPlacement and not
    // from the move to full screen.
    forget();
    // ... then put back with the ordinary messages.
    ASSERT_TRUE(SetWindowPlacement(w, &saved));
    EXPECT_EQ(rectOf(w).left, 100);
    // Left 100 plus the width of 300 from creation. The 640 of the full-screen size must leave no
    // trace.
    EXPECT_EQ(rectOf(w).right, 400);
    EXPECT_TRUE(last(w, WM_WINDOWPOSCHANGED));
    EXPECT_TRUE(last(w, WM_SIZE));
    EXPECT_TRUE(last(w, WM_MOVE));
    // From minimised the saved normal rectangle comes back too.
    ShowWindow(w, SW_MINIMIZE);
    WINDOWPLACEMENT iconic{};
    iconic.length = sizeof iconic;
    GetWindowPlacement(w, &iconic);
    EXPECT_EQ(iconic.showCmd, UINT(SW_SHOWMINIMIZED));
    // The normal rectangle is kept apart from where the minimised window sits, so it still reads
    // 100 while the window is iconic.
    EXPECT_EQ(iconic.rcNormalPosition.left, 100);
    SetWindowPlacement(w, &saved);
    // The saved showCmd is SW_SHOWNORMAL, so setting the placement ends the minimised state as
    // well as bringing the rectangle back.
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(rectOf(w).top, 80);
}

TEST_F(Placement, AnExtendedClassNeedsItsSize) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc + 8;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Sized";
    // Zero is no atom, and so marks the failure. A size that is too large is refused just like one
    // that is too small.
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(standin::machine::Machine::current().log().recordsOf("size").back().text,
              "RegisterClassExA WNDCLASSEXA.cbSize " + std::to_string(sizeof wc + 8) +
                  ", expected sizeof(WNDCLASSEXA) (" + std::to_string(sizeof wc) + ")");
    // Nothing else in the structure changes, which shows that the size alone decided the refusal.
    wc.cbSize = sizeof wc;
    EXPECT_NE(RegisterClassExA(&wc), 0);
}

TEST_F(Placement, TopmostWindowsStayAboveAndActivationRaises) {
    const HWND a = create("a", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    const HWND top = create("top", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, WS_EX_TOPMOST);
    const HWND b = create("b", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    EXPECT_EQ(GetTopWindow(nullptr), top) << "a new window stays under topmost ones";
    SetActiveWindow(a);
    // Activation raises a window within its own band. From the top the order is now top, a, b,
    // although b was created last.
    EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // A dialog of a full-screen program: owned by a topmost window, it comes above it.
    const HWND dialog = create("dialog", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, top);
    // The dialog did not ask for WS_EX_TOPMOST; it takes the bit over from its owner, as the next
    // check shows.
    EXPECT_EQ(GetTopWindow(nullptr), dialog);
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyWindow(dialog);
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros meaningless, so the call changes the band and
    // leaves place and size alone.
    SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongA(top, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(Placement, TheScriptMovesAndSizesWithTheMouseKeepingTheMinimumTrackingSize) {
    // A value returned from the handler answers the message in place of the default handling;
    // nullopt lets the message go on to it.
    handler = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_GETMINMAXINFO) {
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
            mmi->ptMinTrackSize = {100, 100};
            return 0;
        }
        return std::nullopt;
    };
    const HWND w = create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 300);
    pump();
    // Drag the caption by (50, 20), then the bottom-right corner far up and left.
    machine->automation().script().loadText(
        "mouse move 200 110\nmouse down left\nmouse move 250 130\n"
        "mouse up left\nwait ms 10\n"
        "mouse move 448 418\nmouse down left\nmouse move 0 0\n"
        "mouse up left\n");
    // Runs the first drag and stops at the script's wait, so the moved window can be checked
    // before it is resized.
    pump();
    EXPECT_EQ(rectOf(w).left, 150);
    EXPECT_EQ(rectOf(w).top, 120);
    // 150 plus the unchanged width of 300: dragging the caption moves the window without sizing
    // it.
    EXPECT_EQ(rectOf(w).right, 450);
    EXPECT_TRUE(last(w, WM_ENTERSIZEMOVE));
    EXPECT_TRUE(last(w, WM_EXITSIZEMOVE));
    // 10'000 microseconds are the 10 ms the script waits for, so the second drag can go on in the
    // next pump.
    machine->clock().advanceUs(10'000);
    pump();
    // The window ends at 450, 420, so the drag starts 2 pixels inside its corner. Taken to 0, 0 it
    // would put the right edge at 2, left of the left edge at 150. The minimum of 100 holds it at
    // 250 instead.
    EXPECT_EQ(rectOf(w).right - rectOf(w).left, 100);
    EXPECT_EQ(rectOf(w).bottom - rectOf(w).top, 100);
    EXPECT_EQ(rectOf(w).left, 150) << "the opposite corner stays";
}

TEST_F(Placement, TheCloseBoxAndTheHostCloseButtonAskTheWindowToClose) {
    const HWND w = create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 300);
    pump();
    // Right is 400 and top is 100, so the scripted click lands at 388, 112.
    const RECT r = rectOf(w);
    // The close box is the rightmost button of the caption.
    machine->automation().script().loadText("click " + std::to_string(r.right - 12) + " " +
                                            std::to_string(r.top + 12) + "\n");
    // Answering WM_CLOSE keeps the window alive, which the second half needs. The handler must be
    // in place before the pump that plays the click.
    handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CLOSE) return 0;
        return std::nullopt;
    };
    pump();
    ASSERT_TRUE(last(w, WM_SYSCOMMAND));
    EXPECT_EQ(last(w, WM_SYSCOMMAND)->wParam, WPARAM(SC_CLOSE)) << "exactly, low bits clear";
    EXPECT_TRUE(last(w, WM_CLOSE));
    // Without this the WM_CLOSE of the click would satisfy the last check, whatever the host's
    // button did.
    forget();
    machine->notify(standin::machine::MachineEvent::CloseRequested);
    pump();
    EXPECT_TRUE(last(w, WM_CLOSE));
}
