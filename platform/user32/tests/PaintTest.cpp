// Invalidation, WM_PAINT, validation, and what windows may draw on.
#include <testing/WindowTest.h>

#include <user32/WindowRegion.h>

namespace {

// The right and bottom edges lie outside, as in Windows: a rectangle from 10 to 20 covers x 19 but
// not 20.
bool covers(const std::vector<RECT>& region, int x, int y) {
    for (const RECT& r : region)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// The sum is the true area only if the rectangles do not overlap, since a shared part would count
// twice. The tests that compare areas therefore also check that a region has no such overlap.
long area(const std::vector<RECT>& region) {
    long sum = 0;
    for (const RECT& r : region) sum += long(r.right - r.left) * (r.bottom - r.top);
    return sum;
}

} // namespace

using Painting = WindowTest;

TEST_F(Painting, PaintComesLazilyUntilTheDefaultProcedureValidates) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    // A new visible window has an update region of its own. It is painted away first, so that the
    // queue is empty and the next WM_PAINT stems from the rectangle below.
    pump();
    forget();
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    const RECT part{10, 10, 20, 30};
    InvalidateRect(w, &part, TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 30);
    // A procedure that does not validate gets WM_PAINT again.
    handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering here keeps the message from the default procedure, and with it the validation
        // that would empty the update region.
        if (msg == WM_PAINT) return 0;
        return std::nullopt;
    };
    // PM_REMOVE does not use up a WM_PAINT. It is made from the update region as long as that is
    // not empty, so one InvalidateRect gives both rounds a message.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, UINT(WM_PAINT));
        DispatchMessageA(&m);
    }
    // Without the handler the default procedure gets the message again and validates, which ends
    // the repetition.
    handler = nullptr;
    pump();
    EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(Painting, BeginPaintReportsTheUpdateAndValidatesIt) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80);
    // The update left from creation would cover the whole window and hide the bounds of the two
    // rectangles below.
    ValidateRect(w, nullptr);
    const RECT a{5, 5, 15, 15}, b{50, 40, 60, 70};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, TRUE);
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    // rcPaint is the box around both parts: left and top come from a, right and bottom from b. The
    // erase flag stays set although only b asked for it.
    EXPECT_EQ(ps.rcPaint.left, 5);
    EXPECT_EQ(ps.rcPaint.top, 5);
    EXPECT_EQ(ps.rcPaint.right, 60);
    EXPECT_EQ(ps.rcPaint.bottom, 70);
    EXPECT_TRUE(ps.fErase) << "no brush erased it";
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE)) << "validated by BeginPaint";
    EXPECT_TRUE(EndPaint(w, &ps));
    // UpdateWindow paints at once, and only when there is something to paint.
    forget();
    // Nothing is invalid after BeginPaint, so this call must send no message. After the next
    // invalidation the WM_PAINT is there without a pump, because UpdateWindow does not go through
    // the queue.
    UpdateWindow(w);
    EXPECT_TRUE(received(w, {WM_PAINT}).empty());
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(received(w, {WM_PAINT}).size(), 1u);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
}

TEST_F(Painting, InvalidatingAParentLeavesItsChildrenAlone) {
    const HWND parent = create("p", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    const HWND child = create("c", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent);
    pump();
    // With no flags for children the update stays with the parent, even though the rectangle
    // covers the child's place. Only RDW_ALLCHILDREN further down carries it to the child.
    InvalidateRect(parent, nullptr, TRUE);
    EXPECT_TRUE(GetUpdateRect(parent, nullptr, FALSE));
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    RedrawWindow(parent, nullptr, nullptr, RDW_FRAME);
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE)) << "RDW_FRAME alone does nothing";
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
}

TEST_F(Painting, ResizingInvalidatesByClassStyleAndMovesExposeWhatWasUnder) {
    const HWND below = create("below", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    const HWND above = create("above", WS_POPUP | WS_VISIBLE, 50, 50, 100, 100);
    pump();
    // The window goes from 50..150 to 150..250 in both directions, so its old place is wholly
    // uncovered and the update of the window below starts at 50, 50.
    SetWindowPos(above, nullptr, 150, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(below, &update, FALSE));
    EXPECT_EQ(update.left, 50) << "the uncovered area";
    EXPECT_EQ(update.top, 50);
    EXPECT_TRUE(GetUpdateRect(above, nullptr, FALSE)) << "a moved window repaints itself";
    pump();
    SetWindowPos(above, nullptr, 0, 0, 120, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(GetUpdateRect(above, &update, FALSE));
    // Going from 100 to 120 wide, an update of just the new strip would start at 100; a left edge
    // of 0 shows that everything is repainted.
    EXPECT_EQ(update.left, 0) << "CS_HREDRAW repaints the whole window on a width change";
    EXPECT_EQ(update.right, 120);
    pump();
    ShowWindow(above, SW_HIDE);
    ASSERT_TRUE(GetUpdateRect(below, &update, FALSE));
    // The hidden window stood at x 150 and was 120 wide by now, hence 150 to 270.
    EXPECT_EQ(update.left, 150);
    EXPECT_EQ(update.right, 270);
}

TEST_F(Painting, VisibleRegionsLeaveOutWindowsAboveChildrenAndWhatTheParentClips) {
    const HWND back = create("back", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    const HWND front = create("front", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
    // The child reaches from x 150 to 250, but its parent ends at 200, so only 50 of its 100
    // columns can show.
    const HWND child = create("child", WS_CHILD | WS_VISIBLE, 150, 10, 100, 50, back);
    const auto region = standin::user32::visibleRegion(back, standin::user32::WindowArea::Client);
    // 40000 less 10000 under the front window and 2500 under the child leaves 27500. The two can
    // be subtracted one by one because the child ends at y 60 and the front window starts at 100.
    EXPECT_EQ(area(region), 200L * 200 - 100L * 100 - 50L * 50);
    EXPECT_FALSE(covers(region, 150, 150)) << "under the front window";
    EXPECT_FALSE(covers(region, 160, 20)) << "under the child";
    EXPECT_TRUE(covers(region, 10, 10));
    const auto childRegion = standin::user32::visibleRegion(child, standin::user32::WindowArea::Client);
    EXPECT_EQ(area(childRegion), 50L * 50) << "cut to the parent's client area";
    EXPECT_EQ(standin::user32::areaOrigin(child, standin::user32::WindowArea::Client).x, 150);
    // A minimized window has no visible region and covers nothing, so the back window gets its
    // 10000 pixels back and only the child is still cut out.
    ShowWindow(front, SW_MINIMIZE);
    EXPECT_TRUE(standin::user32::visibleRegion(front, standin::user32::WindowArea::Whole).empty());
    EXPECT_EQ(area(standin::user32::visibleRegion(back, standin::user32::WindowArea::Client)),
              200L * 200 - 50L * 50);
}

TEST_F(Painting, AWindowsFrameNeverDrawsOverAWindowAboveIt) {
    const HWND below = create("below", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200);
    const HWND above = create("above", WS_POPUP | WS_VISIBLE, 100, 10, 120, 80);
    const RECT aboveRect{100, 10, 220, 90};
    // One flat colour fills the upper window's place, so a single frame pixel drawn there will
    // show.
    paint(aboveRect, 0xFF00FF);
    const uint64_t version = standin::user32::windowLayoutVersion();
    // The lower window's frame is drawn again: activation changes its caption colour.
    SetActiveWindow(below);
    // Activation can raise the lower window, so the upper one is put on top again and its colour
    // painted anew. Only then is the frame redrawn, and any damage found must come from that
    // redraw.
    SetWindowPos(above, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    paint(aboveRect, 0xFF00FF);
    RedrawWindow(below, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    for (int y = aboveRect.top; y < aboveRect.bottom; ++y)
        for (int x = aboveRect.left; x < aboveRect.right; ++x)
            ASSERT_EQ(pixel(x, y), 0xFF00FFu) << x << "," << y;
    EXPECT_GT(standin::user32::windowLayoutVersion(), version);
    // Where it is not covered, the frame is there.
    EXPECT_NE(pixel(25, 22), machine->display().rgbOf(machine->display().rawColour(0x008080)));
}

TEST_F(Painting, TheDesktopShowsItsColourWhereNoWindowIs) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // In a 32-bit mode colours are kept exactly, so the pixels can be compared with the plain
    // value.
    machine->display().setMode({800, 600, 32});
    EXPECT_EQ(pixel(500, 500), 0x008080u);
    paint({0, 0, 100, 100}, 0x112233);
    DestroyWindow(w);
    EXPECT_EQ(pixel(50, 50), 0x008080u) << "the desktop comes back where the window was";
}

TEST_F(Painting, TheDesktopIsPaintedFromTheStartAndWhileAnExclusiveProgramIsAway) {
    standin::machine::Display& display = machine->display();
    const standin::machine::DisplayMode desktop = display.desktopMode();
    const uint32_t colour = display.rgbOf(display.rawColour(0x008080));
    const HWND game = create("game", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    // The last pixel of the desktop lies outside the 640 by 480 window, so it shows the background
    // and not the program.
    EXPECT_EQ(pixel(desktop.width - 1, desktop.height - 1), colour) << "at start";
    // The fixture's own address stands for the owner of the display; releaseExclusive must be
    // given the same one.
    ASSERT_TRUE(display.acquireExclusive(this, reinterpret_cast<uintptr_t>(game), 0x51));
    ASSERT_TRUE(display.setMode({640, 480, 8}));
    paint({0, 0, 640, 480}, 0x000000);
    display.loseFocus();
    ASSERT_EQ(display.mode(), desktop);
    // The first two points lie where the program has just painted black, the third beyond its 640
    // by 480. None of its picture may remain while it is away.
    for (const POINT p : {POINT{0, 0}, POINT{320, 240}, POINT{desktop.width - 1, 700}})
        EXPECT_EQ(pixel(p.x, p.y), colour) << p.x << "," << p.y;
    display.gainFocus();
    display.releaseExclusive(this);
}
