/*
 * Runs the dialog that picks a driver, device and display mode. The boxes carry pointers into the
 * enumeration's lists as item data, with null in the mode box standing for windowed mode. Each
 * pick changes only g_NewChoice and refills all three boxes from it. The enumeration's current
 * selection is written on OK alone, and only when the choice differs from the one the dialog
 * opened with.
 */
#include "DeviceSelection.h"

#include "ViewerIds.h"

#include <initializer_list>

namespace {

struct DeviceChoice {
    D3DEnum_Driver* driver;
    D3DEnum_Device* device;
    D3DEnum_Mode* mode;
    BOOL windowed;
    bool operator==(const DeviceChoice&) const = default;
};

// Snapshot taken at WM_INITDIALOG; OK compares g_NewChoice with it member by member to tell
// whether anything has to be committed.
DeviceChoice g_OldChoice;
DeviceChoice g_NewChoice;

// The mode box offers "Windowed mode" for this driver and device.
bool offersWindowedMode(const D3DEnum_Driver* driver, const D3DEnum_Device* device) {
    // A null guidPtr is how DirectDraw names the primary display driver, the one that shows the
    // desktop.
    return (driver->hardwareCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED) && !driver->guidPtr &&
           device->desktopCompatible;
}

void addItem(HWND box, const char* text, const void* data, bool selected) {
    // CB_ADDSTRING returns where the string landed, which in a sorted box need not be the end, so
    // the data and the selection go by that index.
    const LRESULT index = SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessageA(box, CB_SETITEMDATA, WPARAM(index), reinterpret_cast<LPARAM>(data));
    if (selected) SendMessageA(box, CB_SETCURSEL, WPARAM(index), 0);
}

void select(HWND dialog, int control, void* item) {
    DeviceChoice& c = g_NewChoice;
    switch (control) {
    case IDC_DRIVERS: {
        auto* driver = static_cast<D3DEnum_Driver*>(item);
        // Picking the current driver again must not throw away a device or mode already chosen
        // under it. A different driver brings its own current device, mode and windowed flag.
        if (!driver || driver == c.driver) break;
        c.driver = driver;
        c.device = driver->currentDevice;
        c.mode = c.device ? c.device->currentMode : nullptr;
        c.windowed = c.device ? c.device->windowed : FALSE;
        break;
    }
    case IDC_DEVICES: {
        auto* device = static_cast<D3DEnum_Device*>(item);
        if (!device || device == c.device) break;
        c.device = device;
        c.mode = device->currentMode;
        c.windowed = device->windowed;
        break;
    }
    case IDC_MODES:
        if (item) {
            c.mode = static_cast<D3DEnum_Mode*>(item);
            c.windowed = FALSE;
        } else {
            // The mode pointer is kept, so commit still stores a full-screen mode for the device
            // next to the windowed flag.
            c.windowed = TRUE;
        }
        break;
    }
    // A new driver changes the device list and a new device the mode list, so everything is
    // refilled. The addresses let a missing device be filled in directly in g_NewChoice.
    UpdateDeviceDialog(dialog, &c.driver, &c.device, &c.mode, c.windowed);
}

// Needs a non-null driver and device; the OK branch checks the device before calling.
void commit() {
    DeviceChoice& c = g_NewChoice;
    g_SelectedDriver = c.driver;
    c.driver->currentDevice = c.device;
    c.device->currentMode = c.mode;
    // The windowed flag is dropped when this driver and device do not offer windowed mode,
    // whatever the choice holds.
    c.device->windowed = c.windowed && offersWindowedMode(c.driver, c.device);
}

} // namespace

void UpdateDeviceDialog(HWND dialog, D3DEnum_Driver** driver, D3DEnum_Device** device,
                        D3DEnum_Mode** mode, BOOL windowed) {
    if (!driver || !device || !mode) return;
    if (!*driver) *driver = D3DEnum_FirstDriver();
    if (!*driver) return;
    if (!*device) *device = (*driver)->devices;
    const HWND drivers = GetDlgItem(dialog, IDC_DRIVERS);
    const HWND devices = GetDlgItem(dialog, IDC_DEVICES);
    const HWND modes = GetDlgItem(dialog, IDC_MODES);
    for (HWND box : {drivers, devices, modes}) SendMessageA(box, CB_RESETCONTENT, 0, 0);
    for (D3DEnum_Driver* d = D3DEnum_FirstDriver(); d; d = d->next)
        addItem(drivers, d->description, d, d == *driver);
    for (D3DEnum_Device* d = (*driver)->devices; d; d = d->next)
        addItem(devices, d->name, d, d == *device);
    // A driver without devices leaves the device and mode boxes empty.
    if (!*device) return;
    if (offersWindowedMode(*driver, *device)) addItem(modes, "Windowed mode", nullptr, windowed);
    for (D3DEnum_Mode* m = (*device)->modes; m; m = m->next)
        addItem(modes, m->text, m, !windowed && m == *mode);
}

// Ends with 1 when a changed choice was committed and 2 when nothing changed, so the caller can
// tell whether the device has to be set up again.
INT_PTR CALLBACK DeviceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        D3DEnum_Device* device = g_SelectedDriver->currentDevice;
        g_OldChoice = {g_SelectedDriver, device, device->currentMode, device->windowed};
        g_NewChoice = g_OldChoice;
        UpdateDeviceDialog(dialog, &g_NewChoice.driver, &g_NewChoice.device, &g_NewChoice.mode,
                           g_NewChoice.windowed);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (wParam == IDOK) {
        if (g_NewChoice == g_OldChoice || !g_NewChoice.device) {
            EndDialog(dialog, 2);
        } else {
            commit();
            EndDialog(dialog, 1);
        }
        return TRUE;
    }
    if (wParam == IDCANCEL) {
        EndDialog(dialog, 2);
        return TRUE;
    }
    // CBN_SELENDOK arrives when the user settles on an item; other notifications are left to the
    // default handling.
    if (HIWORD(wParam) != CBN_SELENDOK) return FALSE;
    const HWND box = reinterpret_cast<HWND>(lParam);
    const LRESULT index = SendMessageA(box, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return TRUE;
    void* item = reinterpret_cast<void*>(SendMessageA(box, CB_GETITEMDATA, WPARAM(index), 0));
    select(dialog, LOWORD(wParam), item);
    return TRUE;
}
