// The device dialog driven as a person would: what OK commits, and when it ends with 2.
#include "D3DEnum.h"
#include "EnumMachine.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

const char* kTwoDrivers = "display|Primary Display Driver|0x80000;"
                          "accel|Accelerator board of the machine, made of parts|0|640x480x16";
// The first 39 characters of the second driver's name, with the space at the end: the dialog lists
// the name cut to that length, and the script must select it by that text.
const char* kSecondary = "\"Accelerator board of the machine, made \"";

// Valid only after an enumeration that found two drivers.
D3DEnum_Driver* secondaryDriver() {
    return D3DEnum_FirstDriver()->next;
}

TEST(DeviceDialog, OkCommitsOnlyAChangeAndNeverAWindowThatCannotBe) {
    const struct {
        const char* what;
        BOOL windowed;
        // Runs after the enumeration and before the dialog opens, so it may change the enumerated
        // devices.
        std::function<void()> before;
        std::string steps;
        // The result for OK. Cancel gives 2 in each row, and so does OK when the choice ends where
        // it began, as with the driver changed and changed back.
        int result;
        std::function<void(D3DEnum_Mode* modeBefore)> check;
    } rows[] = {
        {"Windowed mode on a full-screen device", FALSE, [] {},
         "select \"#1017\" \"Windowed mode\"\n", 1,
         [](D3DEnum_Mode* modeBefore) {
             // Choosing Windowed mode sets the flag but keeps the device's full-screen mode.
             EXPECT_EQ(g_SelectedDriver, D3DEnum_FirstDriver());
             EXPECT_TRUE(g_SelectedDriver->currentDevice->windowed);
             EXPECT_EQ(g_SelectedDriver->currentDevice->currentMode, modeBefore);
         }},
        {"a full-screen mode from a window", TRUE, [] {},
         "select \"#1017\" \"320 x 200 x 8\"\n", 1,
         [](D3DEnum_Mode*) {
             EXPECT_FALSE(g_SelectedDriver->currentDevice->windowed);
             EXPECT_STREQ(g_SelectedDriver->currentDevice->currentMode->text, "320 x 200 x 8");
         }},
        {"the driver changed and changed back", TRUE, [] {},
         std::string("select \"#1015\" ") + kSecondary +
             "\nselect \"#1015\" \"Primary Display Driver\"\n",
         2, [](D3DEnum_Mode*) { EXPECT_EQ(g_SelectedDriver, D3DEnum_FirstDriver()); }},
        {"a windowed flag on a driver without Windowed mode", TRUE,
         [] { secondaryDriver()->currentDevice->windowed = TRUE; },
         std::string("select \"#1015\" ") + kSecondary + "\n", 1,
         [](D3DEnum_Mode*) {
             EXPECT_EQ(g_SelectedDriver, secondaryDriver());
             EXPECT_FALSE(g_SelectedDriver->currentDevice->windowed) << "stored as full screen";
         }},
    };
    for (const auto& row : rows)
        for (const char* button : {"OK", "Cancel"}) {
            SCOPED_TRACE(testing::Message() << row.what << ", " << button);
            // Each button gets a new machine and a new enumeration, because OK changes the
            // selected driver and its device.
            standin::machine::Machine& machine = StartMachine({{"ddraw.drivers", kTwoDrivers}});
            ASSERT_EQ(D3DEnum_EnumerateDevices(nullptr), S_OK);
            RegisterViewerResources(GetModuleHandleA(nullptr));
            const HWND window = CreateTestWindow(0, 0, 300, 300);
            row.before();
            D3DEnum_Driver* const driverBefore = g_SelectedDriver;
            D3DEnum_Device* const deviceBefore = driverBefore->currentDevice;
            D3DEnum_Mode* const modeBefore = deviceBefore->currentMode;
            // The script must be loaded before the dialog runs, since the call returns only once
            // the dialog has closed.
            machine.automation().script().loadText("wait dialog 147\n" + row.steps +
                                                   "click control \"" + button + "\"\n");
            const bool ok = std::strcmp(button, "OK") == 0;
            EXPECT_EQ(D3DEnum_RunDeviceDialog(window, row.windowed), ok ? row.result : 2);
            // Shows that no step was left over, so the result does not come from a dialog that
            // closed early.
            EXPECT_TRUE(machine.automation().script().finished());
            if (ok) {
                row.check(modeBefore);
            } else {
                EXPECT_EQ(g_SelectedDriver, driverBefore);
                EXPECT_EQ(driverBefore->currentDevice, deviceBefore);
                EXPECT_EQ(deviceBefore->currentMode, modeBefore);
                // The windowed argument is stored on the current device even when the dialog is
                // cancelled; rows with TRUE and with FALSE both expect it there.
                EXPECT_EQ(deviceBefore->windowed, row.windowed);
            }
            DestroyWindow(window);
        }
}

} // namespace
