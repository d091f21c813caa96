/*
 * Gives each test a freshly reset machine and a window class, "Probe", whose procedure records
 * every message it gets. A test may set handler to answer messages itself; whatever it leaves
 * unanswered goes to DefWindowProcA. The query methods search the recorded trace, while pixel and
 * paint work directly on the display's surfaces.
 */
#include <testing/WindowTest.h>

#include <user32/WindowRegion.h>

#include <algorithm>

// Static because a window procedure gets no pointer to the fixture; SetUp therefore has to empty
// both for each test.
std::vector<Delivered> WindowTest::trace;
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> WindowTest::handler;

LRESULT CALLBACK WindowTest::probeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The structure behind lParam is the sender's and may be gone after the message, so its
    // content is copied, as it was before the handler could change it.
    WINDOWPOS pos{};
    if ((msg == WM_WINDOWPOSCHANGED || msg == WM_WINDOWPOSCHANGING) && lParam)
        pos = *reinterpret_cast<const WINDOWPOS*>(lParam);
    trace.push_back({hwnd, msg, wParam, lParam, pos});
    // An empty optional means no answer; an answer of 0 still counts and keeps DefWindowProcA out.
    if (handler)
        if (auto answer = handler(hwnd, msg, wParam, lParam)) return *answer;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void WindowTest::SetUp() {
    machine = &standin::machine::Machine::resetForTest();
    trace.clear();
    handler = nullptr;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = probeProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "Probe";
    // Registering a name twice fails, so the machine has to be reset before "Probe" is registered
    // again.
    ASSERT_NE(RegisterClassA(&wc), 0);
}

void WindowTest::TearDown() {
    // The handler may refer to locals of the test that has just ended.
    handler = nullptr;
}

HWND WindowTest::create(const char* caption, DWORD style, int x, int y, int w, int h, HWND parent,
                        DWORD exStyle, HMENU menu) {
    return CreateWindowExA(exStyle, "Probe", caption, style, x, y, w, h, parent, menu,
                           GetModuleHandleA(nullptr), nullptr);
}

std::vector<UINT> WindowTest::received(HWND hwnd, std::initializer_list<UINT> ofInterest) const {
    std::vector<UINT> out;
    for (const auto& d : trace)
        if (d.hwnd == hwnd &&
            std::find(ofInterest.begin(), ofInterest.end(), d.msg) != ofInterest.end())
            out.push_back(d.msg);
    return out;
}

std::vector<Delivered> WindowTest::all(HWND hwnd) const {
    std::vector<Delivered> out;
    for (const auto& d : trace)
        if (d.hwnd == hwnd) out.push_back(d);
    return out;
}

// Searches from the newest record back. The pointer leads into trace, so the next recorded message
// can invalidate it; null when there is no match.
const Delivered* WindowTest::last(HWND hwnd, UINT msg) const {
    for (auto it = trace.rbegin(); it != trace.rend(); ++it)
        if (it->hwnd == hwnd && it->msg == msg) return &*it;
    return nullptr;
}

void WindowTest::pump() {
    MSG m;
    // Runs until the queue is empty; WM_QUIT does not end it. A handler that answers WM_PAINT
    // without validating the window keeps the message pending, and this loop going.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

uint32_t WindowTest::pixel(int x, int y) {
    standin::machine::Display& d = machine->display();
    const standin::machine::PixelBuffer b = d.visibleSurface();
    return d.rgbOf(standin::machine::readPixel(b.format, b.row(y), x));
}

// Writes without any clipping, so r must lie on the surface. Right and bottom are excluded: {0, 0,
// 2, 1} sets two pixels.
void WindowTest::paint(const RECT& r, uint32_t rgb) {
    standin::machine::Display& d = machine->display();
    const standin::machine::PixelBuffer b = standin::user32::desktopSurface();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            standin::machine::writePixel(b.format, b.row(y), x, d.rawColour(rgb));
}
