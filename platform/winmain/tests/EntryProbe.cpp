// A small GUI program for the entry tests: one window; 'q' ends it with exit code 7, a click
// in its client area writes the click's position into the window caption.
#include <windows.h>

#include <cstdio>

namespace {

LRESULT CALLBACK probeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CHAR:
        if (wParam == 'q') DestroyWindow(hwnd);
        return 0;
    case WM_LBUTTONDOWN: {
        char caption[64];
        std::snprintf(caption, sizeof caption, "clicked %d %d", GET_X_LPARAM(lParam),
                      GET_Y_LPARAM(lParam));
        SetWindowTextA(hwnd, caption);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(7);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = probeProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "EntryProbe";
    RegisterClassA(&wc);
    const HWND w =
        CreateWindowExA(0, "EntryProbe", "Entry probe", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 300, 200, nullptr, nullptr, instance, nullptr);
    ShowWindow(w, show);
    UpdateWindow(w);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return int(m.wParam);
}
