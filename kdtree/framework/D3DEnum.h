#pragma once
// The machine's DirectDraw drivers, the 3D devices of each and the display modes of each device,
// listed once at start-up, and the choice of one driver, device and mode among them.
#include <d3d.h>
#include <windows.h>

// One full-screen display mode of a device.
struct D3DEnum_Mode {
    DDSURFACEDESC2 surfaceDesc;
    char text[40]; // "640 x 480 x 16"
    D3DEnum_Mode* next;
};

// One 3D device of a driver.
struct D3DEnum_Device {
    GUID guid;
    GUID* guidPtr; // the record's own guid
    char name[40];
    D3DDEVICEDESC deviceDesc; // the hardware description of a hardware device, else the software one
    BOOL hardware;
    BOOL desktopCompatible; // a mode at the desktop's bit depth exists
    BOOL windowed;
    D3DEnum_Mode* currentMode;
    D3DEnum_Mode* modes;
    D3DEnum_Device* next;
};

// One DirectDraw driver.
struct D3DEnum_Driver {
    GUID guid;     // all zero for the primary display driver
    GUID* guidPtr; // the record's own guid; null for the primary display driver
    char description[40];
    char name[40];
    DDCAPS hardwareCaps;
    DDCAPS emulationCaps;
    HMONITOR monitor;
    D3DEnum_Device* currentDevice;
    D3DEnum_Device* devices;
    D3DEnum_Driver* next;
};

// Asked for every device before it is listed; a negative answer leaves the device out.
typedef HRESULT (*D3DEnum_DeviceFilter)(DDCAPS* driverCaps, D3DDEVICEDESC* deviceDesc);

inline constexpr HRESULT ENUMERR_FAILED = HRESULT(0x81000001u);
inline constexpr HRESULT ENUMERR_TRYREFRAST = HRESULT(0x81000002u);
inline constexpr HRESULT ENUMERR_NOCOMPATIBLE = HRESULT(0x81000003u);
inline constexpr HRESULT ENUMERR_NODDRAWDLL = HRESULT(0x81000004u);
inline constexpr HRESULT ENUMERR_DEVICENOTFOUND = HRESULT(0x81000005u);

// Flags of D3DEnum_PickDefault.
inline constexpr DWORD PICK_SOFTWAREONLY = 0x01;
inline constexpr DWORD PICK_FULLSCREENONLY = 0x02;
inline constexpr DWORD PICK_RGBDEVICE = 0x04;
inline constexpr DWORD PICK_REFDEVICE = 0x08;
inline constexpr DWORD PICK_PRIMARYHAL = 0x10;
inline constexpr DWORD PICK_SECONDARYHAL = 0x20;

// The device dialog's template and its procedure, which the viewer defines.
#define IDD_DEVICEDIALOG 147
INT_PTR CALLBACK DeviceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

extern D3DEnum_Driver* g_DriverList;
// Its currentDevice is the selected device, and that device's currentMode the selected mode.
extern D3DEnum_Driver* g_SelectedDriver;

// Lists drivers, devices and modes and makes the default choice.
HRESULT D3DEnum_EnumerateDevices(D3DEnum_DeviceFilter filter);
HRESULT D3DEnum_PickDefault(DWORD flags);
// Marks the devices that have a mode at the desktop's bit depth.
void D3DEnum_MarkDesktopModes();
// -1 without a selection; else 1 when the user changed and confirmed it, 2 when not.
int D3DEnum_RunDeviceDialog(HWND window, BOOL windowed);
HRESULT D3DEnum_GetSelection(D3DEnum_Driver** driver, D3DEnum_Device** device);
D3DEnum_Driver* D3DEnum_FirstDriver();
