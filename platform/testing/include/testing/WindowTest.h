#pragma once
// A fresh machine for each test, a window class whose procedure records every message, and
// helpers to read the display.
#include <machine/Machine.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

struct Delivered {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    WINDOWPOS pos; // a copy of the record of WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of the probe class ("Probe", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW).
    HWND create(const char* caption, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
                DWORD exStyle = 0, HMENU menu = nullptr);

    // The messages of interest that hwnd received, in order.
    std::vector<UINT> received(HWND hwnd, std::initializer_list<UINT> ofInterest) const;
    // Every message hwnd received, first to last.
    std::vector<Delivered> all(HWND hwnd) const;
    const Delivered* last(HWND hwnd, UINT msg) const;
    void forget() { trace.clear(); }
    // Dispatches every message that waits, as a message loop does.
    void pump();

    // The colour (0x00RRGGBB) the display shows at (x, y).
    uint32_t pixel(int x, int y);
    // Paints a rectangle of the GDI surface, as a program's drawing would.
    void paint(const RECT& r, uint32_t rgb);

    standin::machine::Machine* machine = nullptr;
    static std::vector<Delivered> trace;
    // Answers a message instead of DefWindowProcA when it returns a value.
    static std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler;

private:
    static LRESULT CALLBACK probeProc(HWND, UINT, WPARAM, LPARAM);
};
