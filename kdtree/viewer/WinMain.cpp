// kdtree-demo's entry: the viewer's records, window, input devices and 3D environment, then the
// message loop that renders whenever the queue is empty and the viewer is active.
#include "Camera.h"
#include "D3DEnum.h"
#include "Document.h"
#include "DocumentDialogs.h"
#include "Environment.h"
#include "ErrorBoxes.h"
#include "ErrorMessages.h"
#include "IdleFrame.h"
#include "Input.h"
#include "MainWindow.h"
#include "Resources.h"
#include "Scene.h"
#include "ViewerIds.h"
#include "ViewerState.h"

#include <windows.h>

#include <new>

namespace {

const char kWindowClass[] = "Haltrix";

// WinProc already receives messages during CreateWindowExA, at a time when g_MainWindow is still
// null.
HWND createMainWindow(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WinProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_MAINMENU);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    return CreateWindowExA(0, kWindowClass, "kD tree demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, 300, 300, nullptr, nullptr, instance, nullptr);
}

// Start-up failed after the window was made: the boxes, then exit code 0.
int startFailure(HWND window, HRESULT code, bool cleanUp) {
    if (cleanUp) Env_Cleanup(window);
    ShowErrorBoxes({"error in WinMain"});
    ShowErrorMessage(code, 1);
    return 0;
}

WPARAM runMessageLoop(HWND window, HACCEL accelerators) {
    MSG msg{};
    while (msg.message != WM_QUIT) {
        // While active, PeekMessageA returns at once and an empty queue leads to a frame. While
        // inactive, GetMessageA sleeps until a message comes, so a viewer in the background uses
        // no processor time.
        const bool got = g_Active ? PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) != 0
                                  : GetMessageA(&msg, nullptr, 0, 0) >= 0;
        if (got) {
            // GetMessageA returns 0 for WM_QUIT, which the test above lets through so that the
            // loop ends here.
            if (msg.message == WM_QUIT) break;
            // A key press that matched an accelerator has been turned into a command and must not
            // be dispatched a second time.
            if (!TranslateAcceleratorA(window, accelerators, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        } else {
            RenderWhenIdle(window);
        }
    }
    // For WM_QUIT this is the code given to PostQuitMessage.
    return msg.wParam;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    g_Instance = instance;
    RegisterViewerResources(instance);
    g_Camera = new (std::nothrow) Camera{};
    g_RenderModes = new (std::nothrow) RenderModes{};
    if (!g_Camera || !g_RenderModes) {
        // Deleting a null pointer does nothing, so it does not matter which of the two allocations
        // failed.
        delete g_Camera;
        delete g_RenderModes;
        return 0;
    }
    if (InitCursor() < 0) {
        ShowErrorBoxes({"error in WinMain"});
        MessageBoxA(nullptr, "Error Initializing Variables", "DirectInput Sample", MB_ICONERROR);
        return 1;
    }
    const HWND window = createMainWindow(instance);
    g_MainWindow = window;
    SetFocus(window);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    GetWindowRect(window, &g_WindowRect);
    const HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_MAINACCEL));
    // Not fatal: after the box the start goes on.
    if (FAILED(InitDirectInput(window)))
        ShowErrorBoxes({"Error in function 'WinMain'\nFunction 'InitDirectInput' failed"});
    AcquireInputDevices(window);
    // An empty path and title stand for a scene without a file, and the caption is built from the
    // title, so they come first.
    g_FilePath[0] = '\0';
    g_FileTitle[0] = '\0';
    SetWindowCaption(window, g_FileTitle);

    HRESULT code = D3DEnum_EnumerateDevices(App_AcceptDevice);
    if (FAILED(code)) return startFailure(window, code, false);
    D3DEnum_Driver* driver = nullptr;
    D3DEnum_Device* device = nullptr;
    code = D3DEnum_GetSelection(&driver, &device);
    if (FAILED(code)) return startFailure(window, code, true);
    // The viewer starts in a window, so the selected device must be able to render into one;
    // otherwise the start ends here.
    if (!device->windowed) return startFailure(window, FWERR_NEEDS16BITDESKTOP, true);
    code = Env_Create(window);
    if (FAILED(code)) return startFailure(window, code, true);

    // Set only once the 3D environment exists, as rendering depends on it.
    g_Ready = 1;
    const WPARAM exitCode = runMessageLoop(window, accelerators);
    // Freed after the loop, since handlers and frames read both objects while it runs.
    delete g_RenderModes;
    delete g_Camera;
    return int(exitCode);
}
