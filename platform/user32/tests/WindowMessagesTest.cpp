// The messages windows get, in the order they get them, from creation to destruction.
#include <testing/WindowTest.h>

#include <user32/WindowTree.h>

using Messages = std::vector<UINT>;

namespace {

// Works as a filter: received() answers in the order of delivery, whatever the order in this list.
// Messages outside it do not show up in a comparison, so a new one to be watched must be added
// here.
const std::initializer_list<UINT> kLifecycle = {
    WM_GETMINMAXINFO, WM_NCCREATE,   WM_NCCALCSIZE,        WM_CREATE,           WM_SIZE,
    WM_MOVE,          WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATEAPP,
    WM_NCACTIVATE,    WM_ACTIVATE,   WM_SETFOCUS,          WM_KILLFOCUS,        WM_CLOSE,
    WM_DESTROY,       WM_NCDESTROY,  WM_QUERYNEWPALETTE};

} // namespace

using WindowMessages = WindowTest;

TEST_F(WindowMessages, CreationSendsItsMessagesInOrder) {
    const HWND w = create("main", WS_OVERLAPPEDWINDOW, 10, 20, 300, 300);
    ASSERT_TRUE(w);
    // Created without WS_VISIBLE, so no showing, activation or focus message may appear, though
    // the filter would let them through.
    EXPECT_EQ(received(w, kLifecycle), (Messages{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE,
                                                 WM_CREATE, WM_SIZE, WM_MOVE}));
}

// The first show of an inactive program's window activates it inside the position change, so
// the window is active, focused and painted when it hears WM_WINDOWPOSCHANGED.
TEST_F(WindowMessages, AShowThatActivatesDoesSoInsideThePositionChange) {
    const std::initializer_list<UINT> ofInterest = {WM_SHOWWINDOW,
                                                    WM_WINDOWPOSCHANGING,
                                                    WM_QUERYNEWPALETTE,
                                                    WM_ACTIVATEAPP,
                                                    WM_NCACTIVATE,
                                                    WM_ACTIVATE,
                                                    WM_SETFOCUS,
                                                    WM_NCPAINT,
                                                    WM_ERASEBKGND,
                                                    WM_WINDOWPOSCHANGED,
                                                    WM_SIZE,
                                                    WM_MOVE};
    struct Case {
        const char* name;
        DWORD style;
        int bitsPerPixel;
    };
    // The third case differs from the first in its colour depth alone, which brings in the palette
    // message.
    for (const Case& c : {Case{"overlapped", WS_OVERLAPPEDWINDOW, 16}, Case{"popup", WS_POPUP, 16},
                          Case{"overlapped in 256 colours", WS_OVERLAPPEDWINDOW, 8}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start, since the order checked is that of the first show in a
        // program that is not active yet.
        SetUp();
        ASSERT_TRUE(machine->display().setMode({800, 600, c.bitsPerPixel}));
        const HWND w = create("main", c.style, 10, 20, 300, 200);
        bool activeWhenChanged = false;
        // Notes the state while WM_WINDOWPOSCHANGED is being handled. Looking after ShowWindow
        // returns would not tell whether the activation came before or after that message.
        handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (hwnd == w && msg == WM_WINDOWPOSCHANGED)
                activeWhenChanged = GetActiveWindow() == w && GetFocus() == w;
            return std::nullopt;
        };
        forget();
        ShowWindow(w, SW_SHOWNORMAL);
        Messages expected{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING};
        // The palette is asked for between the two WM_WINDOWPOSCHANGING, that is, after the show
        // has begun and before the activation's own position change.
        if (c.bitsPerPixel == 8) expected.push_back(WM_QUERYNEWPALETTE);
        // The second WM_WINDOWPOSCHANGING belongs to the activation, which is nested in the show.
        // There is still a single WM_WINDOWPOSCHANGED, sent for the show when all of that is done.
        expected.insert(expected.end(), {WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE,
                                         WM_ACTIVATE, WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND,
                                         WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE});
        EXPECT_EQ(received(w, ofInterest), expected);
        EXPECT_TRUE(activeWhenChanged);
        std::vector<UINT> changing;
        for (const Delivered& d : all(w))
            if (d.msg == WM_WINDOWPOSCHANGING) changing.push_back(d.pos.flags);
        // Must stop the test on failure, because both elements are indexed next.
        ASSERT_EQ(changing.size(), 2u);
        // Compared whole and not by mask: SWP_NOZORDER and SWP_NOACTIVATE must be absent, as this
        // show may raise and activate the window.
        EXPECT_EQ(changing[0], UINT(SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE));
        EXPECT_EQ(changing[1], UINT(SWP_NOMOVE | SWP_NOSIZE)) << "the activation's";
        const UINT changed = last(w, WM_WINDOWPOSCHANGED)->pos.flags;
        EXPECT_TRUE(changed & SWP_SHOWWINDOW);
        EXPECT_FALSE(changed & SWP_NOACTIVATE);
        EXPECT_EQ(LOWORD(last(w, WM_ACTIVATE)->wParam), WA_ACTIVE);
        EXPECT_EQ(last(w, WM_ACTIVATEAPP)->wParam, WPARAM(TRUE));
        EXPECT_EQ(last(w, WM_SIZE)->wParam, WPARAM(SIZE_RESTORED));
        // A second show after a hide reports no size or place.
        ShowWindow(w, SW_HIDE);
        forget();
        ShowWindow(w, SW_SHOWNORMAL);
        // The first show has already reported size and place, and hiding changed neither, so there
        // is nothing new to tell.
        EXPECT_EQ(received(w, {WM_SIZE, WM_MOVE}), Messages{});
        // The handler refers to variables of this turn of the loop. It has to go before they do,
        // as the next turn creates windows again.
        handler = nullptr;
    }
}

TEST_F(WindowMessages, AShowThatDoesNotActivateSaysSo) {
    const HWND a = create("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    // The three commands show a window in different ways, the last one minimised, but all must
    // leave activation and focus with a.
    for (int command : {SW_SHOWNA, SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE}) {
        const HWND b = create("b", WS_OVERLAPPEDWINDOW, 50, 50, 200, 200);
        forget();
        ShowWindow(b, command);
        EXPECT_EQ(GetActiveWindow(), a) << command;
        EXPECT_EQ(received(b, {WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS}), Messages{}) << command;
        // The flag tells the window itself that it was shown without being activated.
        EXPECT_TRUE(last(b, WM_WINDOWPOSCHANGED)->pos.flags & SWP_NOACTIVATE) << command;
        // Leaves a as the sole window again, so each command starts from the same state.
        DestroyWindow(b);
    }
}

TEST_F(WindowMessages, ActivatingAnotherWindowDeactivatesTheFirstWithoutLeavingTheProgram) {
    const HWND a = create("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    const HWND b = create("b", WS_OVERLAPPEDWINDOW, 50, 50, 200, 200);
    forget();
    ShowWindow(b, SW_SHOW);
    // No WM_ACTIVATEAPP, since activation stays within the program. That message is for crossing
    // its border.
    EXPECT_EQ(received(a, kLifecycle), (Messages{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_EQ(LOWORD(last(a, WM_ACTIVATE)->wParam), WA_INACTIVE);
    // The lParam of WM_ACTIVATE names the other side: the window losing activation hears who gets
    // it, and the one gaining it hears who had it.
    EXPECT_EQ(HWND(last(a, WM_ACTIVATE)->lParam), b);
    // Two WM_WINDOWPOSCHANGING as in a first show, one for the show and one for the activation
    // inside it, but without WM_ACTIVATEAPP.
    EXPECT_EQ(received(b, kLifecycle),
              (Messages{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGING, WM_NCACTIVATE,
                        WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(HWND(last(b, WM_ACTIVATE)->lParam), a);
    // Hiding the active window gives activation back to the one active before it.
    forget();
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    // Again the change stays between two windows of one program.
    EXPECT_TRUE(received(a, {WM_ACTIVATEAPP}).empty());
}

TEST_F(WindowMessages, MoveAndSizeReportOnlyRealChanges) {
    const HWND w = create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    forget();
    // SWP_NOSIZE makes the two zero sizes meaningless. The window keeps its 200 by 150, so there
    // is no WM_SIZE.
    SetWindowPos(w, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(received(w, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (Messages{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
    RECT client;
    GetClientRect(w, &client);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    // WM_MOVE carries the origin of the client area on the screen, not the window's corner at 40,
    // 30. The two differ by the frame and the caption.
    const LPARAM move = last(w, WM_MOVE)->lParam;
    EXPECT_EQ(GET_X_LPARAM(move), origin.x);
    EXPECT_EQ(GET_Y_LPARAM(move), origin.y);

    forget();
    // The window is already at 40, 30. This call and the next, which names the full rectangle and
    // asks to show a visible window, change nothing, so no WM_WINDOWPOSCHANGED may follow.
    SetWindowPos(w, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(w, HWND_NOTOPMOST, 40, 30, 200, 150, SWP_SHOWWINDOW);
    EXPECT_EQ(received(w, {WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), Messages{});

    forget();
    SetWindowPos(w, nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(received(w, {WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (Messages{WM_WINDOWPOSCHANGED, WM_SIZE}));
    GetClientRect(w, &client);
    // WM_SIZE carries the client size, which is smaller than the 260 by 180 set for the whole
    // window.
    EXPECT_EQ(LOWORD(last(w, WM_SIZE)->lParam), client.right);
    EXPECT_EQ(HIWORD(last(w, WM_SIZE)->lParam), client.bottom);
    EXPECT_EQ(last(w, WM_SIZE)->wParam, WPARAM(SIZE_RESTORED));
}

TEST_F(WindowMessages, MoveOriginIsSignedLeftOfTheScreen) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // A popup without a border has its client origin at the window's corner, so the numbers can be
    // compared directly.
    SetWindowPos(w, nullptr, -30, -5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const LPARAM move = last(w, WM_MOVE)->lParam;
    // Each half of the lParam is a signed 16-bit number. LOWORD would read the -30 as 65506.
    EXPECT_EQ(GET_X_LPARAM(move), -30);
    EXPECT_EQ(GET_Y_LPARAM(move), -5);
}

TEST_F(WindowMessages, MinimiseDeactivatesAndRestoreActivates) {
    const HWND w = create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 300);
    RECT before;
    GetWindowRect(w, &before);
    forget();
    ShowWindow(w, SW_MINIMIZE);
    // The size comes first when minimising: the window is already iconic when it hears that it is
    // no longer active.
    EXPECT_EQ(received(w, {WM_SIZE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}),
              (Messages{WM_SIZE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
    EXPECT_EQ(last(w, WM_SIZE)->wParam, WPARAM(SIZE_MINIMIZED));
    EXPECT_EQ(LOWORD(last(w, WM_ACTIVATE)->wParam), WA_INACTIVE);
    // The low word says active or inactive, and the high word is non-zero for a minimised window,
    // so the two must be read apart.
    EXPECT_EQ(HIWORD(last(w, WM_ACTIVATE)->wParam), 1) << "the minimised flag";
    EXPECT_EQ(last(w, WM_ACTIVATEAPP)->wParam, WPARAM(FALSE));
    EXPECT_TRUE(IsIconic(w));
    // Minimised is not hidden: the window keeps its visible style.
    EXPECT_TRUE(IsWindowVisible(w));
    // There is no other window to hand activation to, so the program as a whole goes inactive.
    // That is also why WM_ACTIVATEAPP came with FALSE.
    EXPECT_EQ(GetActiveWindow(), nullptr);

    forget();
    ShowWindow(w, SW_RESTORE);
    // The other way round than minimising: the program and the window are activated first, and the
    // size comes last.
    EXPECT_EQ(received(w, {WM_SIZE, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}),
              (Messages{WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_SIZE}));
    EXPECT_EQ(last(w, WM_SIZE)->wParam, WPARAM(SIZE_RESTORED));
    RECT after;
    GetWindowRect(w, &after);
    // RECT has no comparison of its own, so the four edges are compared as lists.
    EXPECT_EQ(std::vector<LONG>({before.left, before.top, before.right, before.bottom}),
              std::vector<LONG>({after.left, after.top, after.right, after.bottom}));
    EXPECT_FALSE(IsIconic(w));
}

TEST_F(WindowMessages, CloseDestroysParentThenChildrenAndAnsweredWindowsStay) {
    const HWND w = create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 300);
    const HWND child = create("c", WS_CHILD | WS_VISIBLE, 5, 5, 50, 50, w);
    forget();
    // Left to the default handling, WM_CLOSE destroys the window before SendMessageA returns.
    SendMessageA(w, WM_CLOSE, 0, 0);
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& d : trace)
        if (d.msg == WM_DESTROY || d.msg == WM_NCDESTROY) order.emplace_back(d.hwnd, d.msg);
    // WM_DESTROY goes from the parent down, while its children still exist. WM_NCDESTROY comes
    // from the child up, so the parent's is the last message of the group.
    EXPECT_EQ(order,
              (std::vector<std::pair<HWND, UINT>>{
                  {w, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {w, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(DestroyWindow(w)) << "a dead handle";

    // A window whose procedure keeps WM_CLOSE to itself stays.
    const HWND kept = create("kept", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 300);
    handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CLOSE) return 0;
        return std::nullopt;
    };
    SendMessageA(kept, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(kept));
}

TEST_F(WindowMessages, SysCommandsCompareWithoutTheLowBits) {
    const HWND w = create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 300);
    // The low four bits of the command are for the system's own use and must be masked off before
    // comparing: 0xF022 & 0xFFF0 gives 0xF020, SC_MINIMIZE.
    SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE + 2, 0);
    EXPECT_TRUE(IsIconic(w));
    SendMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(w));
    SendMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE + 2, 0);
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_EQ(last(w, WM_SIZE)->wParam, WPARAM(SIZE_MAXIMIZED));
    // The default handling of SC_CLOSE leads through WM_CLOSE to destruction, so the handle is
    // dead afterwards.
    SendMessageA(w, WM_SYSCOMMAND, SC_CLOSE + 1, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowMessages, SendMessageIsSynchronousReentrantAndReturnsTheResult) {
    const HWND a = create("a", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    const HWND b = create("b", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    std::vector<int> steps;
    // The value travels like this: a gets 1 and sends 2 to b, b adds the length of the text "a",
    // which is 1, and a multiplies the 3 by 10, giving 30.
    handler = [&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER && hwnd == a) {
            steps.push_back(1);
            const LRESULT inner = SendMessageA(b, WM_USER + 1, wParam + 1, 0);
            steps.push_back(3);
            // Posted and not sent, so it waits in the queue. Step 4 is missing after the outer
            // SendMessageA and appears with pump().
            PostMessageA(a, WM_USER + 2, 0, 0);
            return inner * 10;
        }
        if (msg == WM_USER + 1 && hwnd == b) {
            steps.push_back(2);
            // Back into the first window while it is still inside its own handler.
            return SendMessageA(a, WM_GETTEXTLENGTH, 0, 0) + LRESULT(wParam);
        }
        if (msg == WM_USER + 2) steps.push_back(4);
        return std::nullopt;
    };
    EXPECT_EQ(SendMessageA(a, WM_USER, 1, 0), (1 + 2) * 10);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    pump();
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
    // A handle that names no window gets the result 0.
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0), 0);
}

TEST_F(WindowMessages, CreationFailsCleanlyWhenTheProcedureRefuses) {
    handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Minus one as the answer to WM_CREATE calls the creation off: the caller gets a null
        // handle.
        if (msg == WM_CREATE) return -1;
        return std::nullopt;
    };
    // Counted beforehand to show that a refused window does not stay behind in the tree.
    const size_t windowsBefore = standin::user32::windowTree().size();
    EXPECT_EQ(create("refused", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100), nullptr);
    EXPECT_EQ(standin::user32::windowTree().size(), windowsBefore);
    EXPECT_EQ(
        CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    // Tells an unknown class apart from a refusal by the procedure, as both give a null handle.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST_F(WindowMessages, DisplayChangesReachEveryTopLevelWindow) {
    const HWND a = create("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    const HWND b = create("b", WS_POPUP, 0, 0, 100, 100);
    const HWND child = create("c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
    ASSERT_TRUE(machine->display().setMode({640, 480, 8}));
    // Window b has not been shown yet. Being top-level is what counts, so it is told too, while
    // the visible child is not.
    for (HWND w : {a, b}) {
        const auto* d = last(w, WM_DISPLAYCHANGE);
        ASSERT_TRUE(d);
        // The wParam is the colour depth; the lParam holds the width in its low word and the
        // height in its high word.
        EXPECT_EQ(d->wParam, 8u);
        EXPECT_EQ(LOWORD(d->lParam), 640);
        EXPECT_EQ(HIWORD(d->lParam), 480);
    }
    EXPECT_FALSE(last(child, WM_DISPLAYCHANGE));
    // Activation in an 8-bit desktop mode asks for the palette.
    ShowWindow(b, SW_SHOW);
    EXPECT_TRUE(last(b, WM_QUERYNEWPALETTE));
}

TEST_F(WindowMessages, FocusLossAndGainOfTheProgram) {
    const HWND w = create("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200);
    forget();
    machine->display().loseFocus();
    // On losing focus the window is told before the program. On gaining it, further down, the
    // program comes first.
    EXPECT_EQ(received(w, {WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}),
              (Messages{WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_FALSE(IsIconic(w)) << "not exclusive: only the activation changes";
    forget();
    machine->display().gainFocus();
    EXPECT_EQ(received(w, {WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}),
              (Messages{WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}));
}

TEST_F(WindowMessages, FocusLossWhileExclusiveDeactivatesThenRestoresTheDesktopThenMinimises) {
    const HWND w = create("game", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    standin::machine::Display& display = machine->display();
    // The first argument identifies the holder of the exclusive mode; the same pointer has to be
    // passed to releaseExclusive at the end.
    ASSERT_TRUE(display.acquireExclusive(this, reinterpret_cast<uintptr_t>(w), 0x51));
    ASSERT_TRUE(display.setMode({640, 480, 8}));
    std::optional<standin::machine::DisplayMode> modeWhenDeactivated;
    handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Keeps the mode in force at the moment of deactivation. By the time loseFocus returns,
        // the desktop mode is back and the order could no longer be seen.
        if (msg == WM_ACTIVATE) modeWhenDeactivated = display.mode();
        return std::nullopt;
    };
    forget();
    display.loseFocus();
    // The full order: deactivation first, then the change of mode, then the minimising, which
    // shows as WM_SIZE.
    EXPECT_EQ(received(w, {WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS,
                           WM_DISPLAYCHANGE, WM_SIZE}),
              (Messages{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DISPLAYCHANGE,
                        WM_SIZE}));
    EXPECT_EQ(modeWhenDeactivated, (standin::machine::DisplayMode{640, 480, 8}))
        << "the program deactivates in its own mode";
    // The message reports the mode that is now in force, the desktop's, and not the 8 bits of the
    // program.
    EXPECT_EQ(last(w, WM_DISPLAYCHANGE)->wParam, WPARAM(display.desktopMode().bitsPerPixel));
    EXPECT_EQ(last(w, WM_SIZE)->wParam, WPARAM(SIZE_MINIMIZED));
    EXPECT_EQ(display.mode(), display.desktopMode());
    EXPECT_TRUE(IsIconic(w));
    // The return is to run on the default handling, without further notes of the mode.
    handler = nullptr;
    display.gainFocus();
    // Gaining focus brings back the mode set while exclusive, without another setMode, and
    // restores and activates the window.
    EXPECT_EQ(display.mode(), (standin::machine::DisplayMode{640, 480, 8}));
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(GetActiveWindow(), w);
    // Giving up the exclusive mode ends the program's display mode as well, even while it has the
    // focus.
    display.releaseExclusive(this);
    EXPECT_EQ(display.mode(), display.desktopMode());
}
