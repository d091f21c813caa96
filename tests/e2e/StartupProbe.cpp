// A test program that opens DirectDraw at its start, before any window of its own, the way a
// game loads it: by name, at run time. A message box tells what happened.
#include <ddraw.h>
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char text[96];
    const HMODULE ddraw = LoadLibraryA("DDraw.dll");
    const auto create = ddraw ? reinterpret_cast<HRESULT(WINAPI*)(GUID*, LPDIRECTDRAW*, IUnknown*)>(
                                    GetProcAddress(ddraw, "DirectDrawCreate"))
                              : nullptr;
    if (!ddraw) {
        std::snprintf(text, sizeof text, "no DDraw.dll");
    } else if (!create) {
        std::snprintf(text, sizeof text, "no DirectDrawCreate");
    } else {
        LPDIRECTDRAW dd = nullptr;
        const HRESULT hr = create(nullptr, &dd, nullptr);
        std::snprintf(text, sizeof text, "DirectDrawCreate 0x%08X", unsigned(hr));
        if (dd) dd->Release();
    }
    MessageBoxA(nullptr, text, "Start-up probe", MB_OK);
    if (ddraw) FreeLibrary(ddraw);
    return 0;
}
