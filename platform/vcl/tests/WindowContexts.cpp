// The window manager on this branch hands out no window contexts outside painting yet. These
// weak definitions let the tests link until its own GetDC and ReleaseDC, which take precedence,
// are there; no test relies on them.
#include <windows.h>

__attribute__((weak)) HDC WINAPI GetDC(HWND) {
    return nullptr;
}

__attribute__((weak)) int WINAPI ReleaseDC(HWND, HDC) {
    return 0;
}
