/*
 * Runs the device dialog against a registered template, with a dialog procedure that records its
 * owner and the windowed choice it sees, then closes. The test first asks for the dialog with
 * nothing selected, then enumerates, registers the template and runs it for a real window.
 */
#include "D3DEnum.h"
#include "EnumMachine.h"

#include <user32/Resources.h>

#include <gtest/gtest.h>

namespace {

constexpr int kChangedId = 1001;
HWND g_DialogOwner = nullptr;
// Starts as neither TRUE nor FALSE, so a dialog that did not run cannot pass for one that saw
// FALSE.
BOOL g_WindowedSeen = -1;

} // namespace

// The viewer's dialog stands in here: it notes what it found and ends at once.
INT_PTR CALLBACK DeviceDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    g_DialogOwner = GetParent(dialog);
    g_WindowedSeen = g_SelectedDriver->currentDevice->windowed;
    // The button exists only in the template registered below, so a result of 1 shows that this
    // template was used.
    EndDialog(dialog, GetDlgItem(dialog, kChangedId) ? 1 : 2);
    return TRUE;
}

TEST(DeviceDialog, RunsTemplate147OfTheWindowsModuleWithTheCallersWindowedChoice) {
    StartMachine();
    EXPECT_EQ(D3DEnum_RunDeviceDialog(nullptr, TRUE), -1) << "nothing selected yet";

    ASSERT_EQ(D3DEnum_EnumerateDevices(nullptr), S_OK);
    const HWND window = CreateTestWindow(0, 0, 300, 300);
    ASSERT_NE(window, nullptr);
    standin::user32::registerDialog(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DEVICEDIALOG),
                            {"Set Driver/Device/Mode",
                             WS_POPUP | WS_CAPTION,
                             0,
                             0,
                             0,
                             100,
                             40,
                             "Sans Serif",
                             8,
                             {{"BUTTON", "OK", kChangedId, BS_PUSHBUTTON, 5, 5, 40, 14}}});

    EXPECT_EQ(D3DEnum_RunDeviceDialog(window, FALSE), 1);
    EXPECT_EQ(g_DialogOwner, window);
    EXPECT_EQ(g_WindowedSeen, FALSE);
    // The caller's choice is still in the device record after the dialog has closed.
    EXPECT_FALSE(g_SelectedDriver->currentDevice->windowed);
    DestroyWindow(window);
}
