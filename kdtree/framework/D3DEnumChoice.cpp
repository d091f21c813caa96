// Choosing a driver and device from the lists.
#include "D3DEnum.h"

#include "EnumState.h"

namespace {

// Picks one driver and device from the finished lists and records them in g_SelectedDriver and
// that driver's currentDevice. D3DEnum_PickDefault refreshes the desktop marks, then either
// searches for requested kinds or tries up to four passes from windowed hardware to full-screen
// software. The first match ends a search, so list order decides ties. The head of the list counts
// as the primary driver for the HAL flags.
bool MatchesKind(const D3DEnum_Driver* driver, const D3DEnum_Device* device, DWORD flags) {
    if (device->guid == IID_IDirect3DRefDevice) return flags & PICK_REFDEVICE;
    if (device->guid == IID_IDirect3DRGBDevice) return flags & PICK_RGBDEVICE;
    if (device->guid == IID_IDirect3DHALDevice)
        return driver == g_DriverList ? (flags & PICK_PRIMARYHAL) : (flags & PICK_SECONDARYHAL);
    return false;
}

void Select(D3DEnum_Driver* driver, D3DEnum_Device* device) {
    driver->currentDevice = device;
    g_SelectedDriver = driver;
}

// With several kinds requested, the earliest matching device in the lists wins, whatever the order
// of the flags.
HRESULT PickOfKind(DWORD flags) {
    for (D3DEnum_Driver* driver = g_DriverList; driver; driver = driver->next)
        for (D3DEnum_Device* device = driver->devices; device; device = device->next)
            if (MatchesKind(driver, device, flags)) {
                Select(driver, device);
                return S_OK;
            }
    return ENUMERR_DEVICENOTFOUND;
}

bool PickInPass(bool hardware, bool windowed) {
    for (D3DEnum_Driver* driver = g_DriverList; driver; driver = driver->next) {
        if (windowed && !(driver->hardwareCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED)) continue;
        for (D3DEnum_Device* device = driver->devices; device; device = device->next) {
            if (bool(device->hardware) != hardware) continue;
            if (windowed && !device->desktopCompatible) continue;
            // Only the device being selected has its windowed flag rewritten; the others keep
            // theirs.
            device->windowed = windowed;
            Select(driver, device);
            return true;
        }
    }
    return false;
}

} // namespace

HRESULT D3DEnum_PickDefault(DWORD flags) {
    // Must come first, since the windowed passes accept only devices marked here.
    D3DEnum_MarkDesktopModes();
    // A requested kind overrides the pass flags: 0x11 searches for a primary HAL device and
    // ignores the software-only bit.
    if (flags & (PICK_RGBDEVICE | PICK_REFDEVICE | PICK_PRIMARYHAL | PICK_SECONDARYHAL))
        return PickOfKind(flags);

    const bool hardwarePasses = !(flags & PICK_SOFTWAREONLY);
    const bool windowedPasses = !(flags & PICK_FULLSCREENONLY);
    // With flags 0 all four passes may run. With PICK_SOFTWAREONLY only the second and the last
    // do.
    if ((hardwarePasses && windowedPasses && PickInPass(true, true)) ||
        (windowedPasses && PickInPass(false, true)) ||
        (hardwarePasses && PickInPass(true, false)) || PickInPass(false, false))
        return S_OK;

    if (!g_DeviceReported) return ENUMERR_FAILED;
    return g_RefDeviceReported ? ENUMERR_NOCOMPATIBLE : ENUMERR_TRYREFRAST;
}

void D3DEnum_MarkDesktopModes() {
    LPDIRECTDRAW directDraw = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &directDraw, nullptr))) return;
    const DWORD desktopDepth = DisplayDepthOf<IDirectDraw, DDSURFACEDESC>(directDraw);
    directDraw->Release();
    if (!desktopDepth) return;
    // The primary display's depth is applied to the devices of every driver, replacing the marks
    // made during enumeration.
    for (D3DEnum_Driver* driver = g_DriverList; driver; driver = driver->next)
        for (D3DEnum_Device* device = driver->devices; device; device = device->next)
            device->desktopCompatible = HasModeOfDepth(device, desktopDepth);
}

// Either output may be null. The results point into the lists, so the caller must not free them.
HRESULT D3DEnum_GetSelection(D3DEnum_Driver** driver, D3DEnum_Device** device) {
    if (!g_SelectedDriver) return ENUMERR_FAILED;
    if (driver) *driver = g_SelectedDriver;
    if (device) *device = g_SelectedDriver->currentDevice;
    return S_OK;
}
