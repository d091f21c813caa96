// Drawing through window DCs: what BeginPaint's and GetDC's contexts may touch, the default
// erase, the cursor image, the caption.
#include <testing/WindowTest.h>

namespace {

// Differs from the colours the tests draw with, so a pixel that still has this value was not drawn
// over.
constexpr uint32_t kMarker = 0x00FF00FF;

} // namespace

using WindowDrawing = WindowTest;

TEST_F(WindowDrawing, APaintDcDrawsOnlyOnTheVisibleUpdateRegion) {
    machine->display().setMode({640, 480, 32});
    const HWND below = create("below", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    const HWND above = create("above", WS_POPUP | WS_VISIBLE, 100, 0, 100, 100);
    pump();
    // Drops what was left to paint, so the update region is exactly the rectangle invalidated
    // below.
    ValidateRect(below, nullptr);
    paint({100, 0, 200, 100}, kMarker); // what the window above shows
    // Reaches under the upper window, which covers x 100 to 199 and y 0 to 99. The part from 100,
    // 50 to 149, 99 is invalid but hidden and must stay untouched.
    const RECT update{50, 50, 150, 150};
    InvalidateRect(below, &update, FALSE);
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(below, &ps);
    ASSERT_TRUE(dc);
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // Covers the whole client area, so whatever is left unpainted is the work of the DC's
    // clipping.
    const RECT everything{0, 0, 200, 200};
    FillRect(dc, &everything, red);
    EndPaint(below, &ps);
    DeleteObject(red);
    EXPECT_EQ(pixel(60, 60), 0xFF0000u) << "inside the update region";
    // Still inside the update rectangle, and below the upper window, which ends at y 100.
    EXPECT_EQ(pixel(120, 120), 0xFF0000u);
    EXPECT_NE(pixel(10, 10), 0xFF0000u) << "outside the update region";
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) ASSERT_EQ(pixel(x, y), kMarker) << x << "," << y;
    (void)above;
}

TEST_F(WindowDrawing, WindowAndScreenDcs) {
    machine->display().setMode({640, 480, 16});
    const HWND parent = create("p", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100);
    const HWND child = create("c", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent);
    pump();
    const HDC dc = GetDC(parent);
    ASSERT_TRUE(dc);
    SetPixel(dc, 0, 0, RGB(255, 255, 255));   // under the child: clipped away
    // The parent's client area starts at 10, 10 on the screen, so this shows up at 40, 50.
    SetPixel(dc, 30, 40, RGB(255, 255, 255)); // client coordinates
    EXPECT_EQ(ReleaseDC(parent, dc), 1);
    EXPECT_NE(pixel(10, 10), 0xFFFFFFu);
    EXPECT_EQ(pixel(40, 50), 0xFFFFFFu);
    const HDC screen = GetDC(nullptr);
    ASSERT_TRUE(screen);
    // This point lies inside the child, at 2, 2 of its client area. A screen DC is not clipped by
    // the windows, so the pixel arrives.
    SetPixel(screen, 12, 12, RGB(0, 0, 255)); // over everything
    ReleaseDC(nullptr, screen);
    // RGB() keeps red in the low byte, while pixel() answers with red in the high one. Blue
    // therefore reads as 0x0000FF here.
    EXPECT_EQ(pixel(12, 12), 0x0000FFu);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x4242)), nullptr);
    EXPECT_EQ(ReleaseDC(child, nullptr), 0);
}

TEST_F(WindowDrawing, TheDefaultEraseUsesTheClassBrush) {
    machine->display().setMode({640, 480, 24});
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "White";
    RegisterClassA(&wc);
    const HWND w = CreateWindowExA(0, "White", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                   nullptr, nullptr, nullptr);
    // Covers the window with another colour first, so white at the end can only come from the
    // erase that follows.
    paint({0, 0, 50, 50}, kMarker);
    InvalidateRect(w, nullptr, TRUE);
    // Sends WM_PAINT at once, without a message loop. The default procedure erases with the class
    // brush and validates, so no update region is left.
    UpdateWindow(w);
    EXPECT_EQ(pixel(25, 25), 0xFFFFFFu);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
}

TEST_F(WindowDrawing, TheCrossCursorDrawsItsLinesAndLeavesTheRest) {
    machine->display().setMode({640, 480, 32});
    paint({0, 0, 200, 200}, 0xFFFFFF);
    const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
    const HDC screen = GetDC(nullptr);
    ASSERT_TRUE(DrawIcon(screen, 100, 100, cross));
    ReleaseDC(nullptr, screen);
    // The image is 32 by 32 and drawn from 100, 100, so its hot spot at 15, 15 falls on 115, 115.
    // The lines are tested at their ends, and the corners 100 and 131 must keep the background.
    EXPECT_EQ(pixel(115, 115), 0x000000u) << "the hot spot";
    EXPECT_EQ(pixel(115, 100), 0x000000u);
    EXPECT_EQ(pixel(100, 115), 0x000000u);
    EXPECT_EQ(pixel(100, 100), 0xFFFFFFu) << "transparent";
    EXPECT_EQ(pixel(131, 131), 0xFFFFFFu);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cross, &info));
    ASSERT_TRUE(info.hbmMask);
    BITMAP bm{};
    ASSERT_TRUE(GetObjectA(info.hbmMask, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 32);
    // A monochrome cursor stacks its AND mask on its XOR mask in one bitmap: twice 32 rows.
    EXPECT_EQ(bm.bmHeight, 64);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // GetIconInfo makes new bitmaps that belong to the caller, so the mask has to be deleted here.
    EXPECT_TRUE(DeleteObject(info.hbmMask));
}

TEST_F(WindowDrawing, AnActiveCaptionShowsItsText) {
    machine->display().setMode({640, 480, 32});
    const HWND w = create("Caption text", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 100);
    ASSERT_EQ(GetActiveWindow(), w);
    RECT r;
    GetWindowRect(w, &r);
    int white = 0;
    // The area starts 20 pixels in from the left edge and ends well before the buttons at the
    // right, so white pixels in it come from the text. Counting them leaves the exact letter
    // shapes open.
    for (int y = r.top + 4; y < r.top + 22; ++y)
        for (int x = r.left + 20; x < r.left + 120; ++x) white += pixel(x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 20);
}

TEST_F(WindowDrawing, CaptionsFollowTheirLastActivationMessage) {
    machine->display().setMode({640, 480, 32});
    const uint32_t active = 0x000080, inactive = 0x808080;
    const HWND a = create("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
    const HWND b = create("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 100);
    // A spot of each caption between its text and its buttons, on its top row.
    auto caption = [&](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return pixel(r.left + 100, r.top + 4);
    };
    EXPECT_EQ(caption(b), active);
    EXPECT_EQ(caption(a), inactive) << "activation moved to the window shown last";
    SetActiveWindow(a);
    EXPECT_EQ(caption(a), active);
    EXPECT_EQ(caption(b), inactive);
    // The colour follows WM_NCACTIVATE's word, not which window is active.
    SendMessageA(b, WM_NCACTIVATE, TRUE, 0);
    // Now both captions look active at once, although a is still the active window.
    EXPECT_EQ(caption(b), active);
    EXPECT_EQ(GetActiveWindow(), a);
    // A window that keeps WM_NCACTIVATE to itself keeps its caption.
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // TRUE lets the activation go ahead. What is skipped is the default handling, which
        // redraws the caption in the other colour.
        if (hwnd == a && msg == WM_NCACTIVATE) return TRUE;
        return std::nullopt;
    };
    SetActiveWindow(b);
    EXPECT_EQ(caption(a), active);
}

TEST_F(WindowDrawing, TheFrameIsDrawnInAnswerToWmNcPaint) {
    machine->display().setMode({640, 480, 32});
    const uint32_t desktop = 0x008080;
    // Still null while the window is being created, so the handler holds messages back only once
    // the handle is stored.
    HWND framed = nullptr;
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (hwnd == framed && msg == WM_NCPAINT) return 0;
        return std::nullopt;
    };
    framed = create("kept", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
    // Shows without activating, which is why the caption is expected in the inactive grey at the
    // end.
    ShowWindow(framed, SW_SHOWNA);
    EXPECT_TRUE(last(framed, WM_NCPAINT));
    EXPECT_EQ(pixel(10, 10), desktop) << "the window kept WM_NCPAINT: no frame";
    // The window starts at 10, 10, so this is 100 pixels along the caption and 5 down.
    EXPECT_EQ(pixel(110, 15), desktop);
    handler = nullptr;
    // RDW_FRAME asks for WM_NCPAINT and works only together with RDW_INVALIDATE. With the handler
    // gone the message reaches the default procedure, which draws the frame.
    RedrawWindow(framed, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    EXPECT_NE(pixel(10, 10), desktop);
    EXPECT_EQ(pixel(110, 15), 0x808080u) << "the inactive caption";
}
