// Listing the drivers, their devices and the devices' modes.
#include "D3DEnum.h"

#include "EnumState.h"
#include "ErrorBoxes.h"

#include <cstdio>

// Builds the lists of drivers, devices and modes through nested DirectDraw callbacks. The driver
// callback opens each driver and lists its devices, and the device callback lists the modes. A
// device without modes or a driver without devices is freed instead of linked. The filter and the
// current DirectDraw object pass through file-level variables, so two listings must not overlap.
// The run ends with the default choice.
D3DEnum_Driver* g_DriverList = nullptr;
D3DEnum_Driver* g_SelectedDriver = nullptr;
// Set before the filter is asked, so it tells "no device at all" from "devices found but none
// accepted" when D3DEnum_PickDefault picks its error.
bool g_DeviceReported = false;
// Set once a reference device has passed the filter, even if it is then dropped for having no
// modes.
bool g_RefDeviceReported = false;

namespace {

D3DEnum_DeviceFilter g_Filter = nullptr;
// The DirectDraw object of the driver whose devices are being listed.
LPDIRECTDRAW4 g_EnumDirectDraw = nullptr;

// The zeroed memory matters: next, modes, devices and the current choices must start as null for
// the list code to work. Returns null when the heap has no room.
template <class Record> Record* NewRecord() {
    return static_cast<Record*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(Record)));
}

void FreeRecord(void* record) {
    HeapFree(GetProcessHeap(), 0, record);
}

// Walks the links rather than the records, so an empty list needs no special case. Records keep
// the order of enumeration, and the new record's next must already be null.
template <class Record> void Append(Record*& head, Record* record) {
    Record** link = &head;
    while (*link) link = &(*link)->next;
    *link = record;
}

// A text cut to the field, always terminated.
template <size_t N> void CopyText(char (&field)[N], const char* text) {
    std::snprintf(field, N, "%s", text ? text : "");
}

HRESULT WINAPI ModeCallback(LPDDSURFACEDESC2 desc, LPVOID context) {
    auto* device = static_cast<D3DEnum_Device*>(context);
    if (!desc || !device) return DDENUMRET_CANCEL;
    auto* mode = NewRecord<D3DEnum_Mode>();
    if (!mode) return DDENUMRET_CANCEL;
    mode->surfaceDesc = *desc;
    std::snprintf(mode->text, sizeof mode->text, "%lu x %lu x %lu",
                  static_cast<unsigned long>(desc->dwWidth),
                  static_cast<unsigned long>(desc->dwHeight),
                  static_cast<unsigned long>(desc->ddpfPixelFormat.dwRGBBitCount));
    Append(device->modes, mode);
    const bool preferred = desc->dwWidth == 640 && desc->dwHeight == 480 &&
                           desc->ddpfPixelFormat.dwRGBBitCount == 16;
    // The first mode is the default until 640 x 480 x 16 turns up. With 320 x 200 x 8, 640 x 480 x
    // 16 and 800 x 600 x 16 in that order, the second stays current.
    if (preferred || !device->currentMode) device->currentMode = mode;
    return DDENUMRET_OK;
}

HRESULT CALLBACK DeviceCallback(GUID* guid, LPSTR /*description*/, LPSTR name,
                                LPD3DDEVICEDESC hardwareDesc, LPD3DDEVICEDESC softwareDesc,
                                LPVOID context) {
    auto* driver = static_cast<D3DEnum_Driver*>(context);
    if (!guid || !hardwareDesc || !softwareDesc || !driver) return D3DENUMRET_CANCEL;
    // The null device renders nothing, so it is skipped before it can count as a reported device.
    if (*guid == IID_IDirect3DNullDevice) return D3DENUMRET_OK;
    g_DeviceReported = true;

    // Direct3D reports each device with both descriptions; nonzero flags in the hardware one mark
    // a hardware device.
    const bool hardware = hardwareDesc->dwFlags != 0;
    D3DDEVICEDESC* chosen = hardware ? hardwareDesc : softwareDesc;
    // Only the primary driver, which has no guid, lists software devices; the others contribute
    // hardware devices alone.
    if (driver->guidPtr && !hardware) return D3DENUMRET_OK;
    if (g_Filter && FAILED(g_Filter(&driver->hardwareCaps, chosen))) return D3DENUMRET_OK;

    auto* device = NewRecord<D3DEnum_Device>();
    if (!device) return D3DENUMRET_CANCEL;
    device->guid = *guid;
    // Points into the record itself, so a record copied by value would still point at the old one.
    device->guidPtr = &device->guid;
    CopyText(device->name, name);
    device->deviceDesc = *chosen;
    device->hardware = hardware;

    // The modes must be listed first: the depth check and the test for an empty device below both
    // read them.
    g_EnumDirectDraw->EnumDisplayModes(0, nullptr, device, ModeCallback);

    const DWORD desktopDepth = DisplayDepthOf<IDirectDraw4, DDSURFACEDESC2>(g_EnumDirectDraw);
    if (desktopDepth && (driver->hardwareCaps.dwCaps2 & DDCAPS2_CANRENDERWINDOWED) &&
        HasModeOfDepth(device, desktopDepth)) {
        device->desktopCompatible = TRUE;
        if (!driver->guidPtr) device->windowed = TRUE;
    }

    if (!device->modes) {
        FreeRecord(device);
    } else {
        Append(driver->devices, device);
        // A hardware device replaces any earlier choice, so the last one listed wins. An RGB
        // software device is taken only while nothing is chosen: RGB followed by hardware ends
        // with the hardware device.
        if (hardware ||
            (!driver->currentDevice && (softwareDesc->dcmColorModel & D3DCOLOR_RGB)))
            driver->currentDevice = device;
    }
    if (*guid == IID_IDirect3DRefDevice) g_RefDeviceReported = true;
    return D3DENUMRET_OK;
}

BOOL WINAPI DriverCallbackEx(GUID* guid, LPSTR description, LPSTR name, LPVOID /*context*/,
                             HMONITOR monitor) {
    LPDIRECTDRAW first = nullptr;
    // A null guid opens the primary driver. A failure here or in the queries below returns OK, so
    // the remaining drivers are still listed.
    if (FAILED(DirectDrawCreate(guid, &first, nullptr))) {
        ShowErrorBoxes({"Error in function 'directDrawEnumCallbackEx'\n"
                        "Function 'DirectDrawCreate' failed"});
        return DDENUMRET_OK;
    }
    LPDIRECTDRAW4 directDraw = nullptr;
    const HRESULT queried =
        first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<LPVOID*>(&directDraw));
    // The queried interface holds its own reference, so this one can go whether or not the query
    // succeeded.
    first->Release();
    if (FAILED(queried)) {
        ShowErrorBoxes({"Error in function 'directDrawEnumCallbackEx'\n"
                        "Function 'QueryInterface' failed\n"
                        "Could not query 'IDirectDraw4' interface"});
        return DDENUMRET_OK;
    }
    LPDIRECT3D3 direct3D = nullptr;
    if (FAILED(directDraw->QueryInterface(IID_IDirect3D3, reinterpret_cast<LPVOID*>(&direct3D)))) {
        ShowErrorBoxes({"Error in function 'directDrawEnumCallbackEx'\n"
                        "Function 'QueryInterface' failed\n"
                        "Could not query 'IDirect3D3' interface"});
        directDraw->Release();
        return DDENUMRET_OK;
    }

    auto* driver = NewRecord<D3DEnum_Driver>();
    if (!driver) {
        direct3D->Release();
        directDraw->Release();
        return DDENUMRET_CANCEL;
    }
    if (guid) {
        // The guid is copied because the enumeration's pointer need not outlive the callback.
        driver->guid = *guid;
        driver->guidPtr = &driver->guid;
    }
    CopyText(driver->description, description);
    CopyText(driver->name, name);
    driver->monitor = monitor;
    // DirectDraw requires the structure sizes to be set before GetCaps.
    driver->hardwareCaps.dwSize = DDCAPS_SIZE;
    driver->emulationCaps.dwSize = DDCAPS_SIZE;
    directDraw->GetCaps(&driver->hardwareCaps, &driver->emulationCaps);

    // EnumDevices calls back before it returns, so the pointer is needed only for that call and is
    // cleared before the object is released.
    g_EnumDirectDraw = directDraw;
    direct3D->EnumDevices(DeviceCallback, driver);
    g_EnumDirectDraw = nullptr;

    if (driver->devices) {
        // A driver whose devices all missed the choice above still has one chosen.
        if (!driver->currentDevice) driver->currentDevice = driver->devices;
        Append(g_DriverList, driver);
        if (!driver->guidPtr) g_SelectedDriver = driver;
    } else {
        FreeRecord(driver);
    }
    direct3D->Release();
    directDraw->Release();
    return DDENUMRET_OK;
}

// The older enumeration reports no monitor, so the record gets a null one.
BOOL WINAPI DriverCallback(GUID* guid, LPSTR description, LPSTR name, LPVOID context) {
    return DriverCallbackEx(guid, description, name, context, nullptr);
}

} // namespace

HRESULT D3DEnum_EnumerateDevices(D3DEnum_DeviceFilter filter) {
    g_Filter = filter;
    g_RefDeviceReported = false;

    // Finds the library only if the process already has it loaded, and adds no reference to
    // release.
    const HMODULE ddraw = GetModuleHandleA("ddraw.dll");
    if (!ddraw) {
        ShowErrorBoxes({"Error in function 'D3DEnum_EnumerateDevices'\n"
                        "Cannot load file 'ddraw.dll'"});
        return ENUMERR_NODDRAWDLL;
    }
    // Looked up at run time, so a library without the extended function still works through the
    // plain enumeration.
    const auto enumerateEx = reinterpret_cast<decltype(&DirectDrawEnumerateExA)>(
        GetProcAddress(ddraw, "DirectDrawEnumerateExA"));
    if (enumerateEx)
        enumerateEx(DriverCallbackEx, nullptr,
                    DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES |
                        DDENUM_NONDISPLAYDEVICES);
    else
        DirectDrawEnumerateA(DriverCallback, nullptr);
    return D3DEnum_PickDefault(0);
}

D3DEnum_Driver* D3DEnum_FirstDriver() {
    return g_DriverList;
}
