// The dialog in which the user picks driver, device and mode.
#include "D3DEnum.h"

int D3DEnum_RunDeviceDialog(HWND window, BOOL windowed) {
    if (!g_SelectedDriver) return -1;
    D3DEnum_MarkDesktopModes();
    g_SelectedDriver->currentDevice->windowed = windowed;
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongA(window, GWL_HINSTANCE));
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_DEVICEDIALOG), window,
                               DeviceDialogProc, 0));
}
