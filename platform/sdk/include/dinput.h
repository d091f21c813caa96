#pragma once
// DirectInput: the system keyboard and mouse, read by polling their complete state.
#include <unknwn.h>
#include <windef.h>

#define DIRECTINPUT_VERSION 0x0500

// Results. Success codes are not negative; DI_NOEFFECT says the call changed nothing (acquiring
// an acquired device, unacquiring one that is not acquired).
#define DI_OK ((HRESULT)0)
#define DI_NOEFFECT ((HRESULT)1)
// The device was acquired and lost it (the cooperative window was deactivated, or another
// program took the device); reported by the first read after the loss.
#define DIERR_INPUTLOST ((HRESULT)0x8007001E)
#define DIERR_NOTACQUIRED ((HRESULT)0x8DD10001)
// Acquire of a foreground device while its window is not active, or of an exclusive device that
// another holds.
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x8DD10002)
#define DIERR_INVALIDPARAM ((HRESULT)0x8DD10003)
// The call needs an unacquired device.
#define DIERR_ACQUIRED ((HRESULT)0x8DD10004)
// CreateDevice of a device the system does not have.
#define DIERR_DEVICENOTREG ((HRESULT)0x8DD10005)
// The program asked for a DirectInput newer than this one.
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8DD10006)
#define DIERR_NOAGGREGATION ((HRESULT)0x8DD10007)

// Cooperative levels: exactly one of exclusive and non-exclusive, and one of foreground and
// background. A foreground device is acquired only while its window is active and is lost when
// the window is deactivated. The exclusive mouse hides and holds the pointer and stops mouse
// messages while it is acquired; the keyboard leaves key messages flowing at every level.
#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008

// The devices.
extern const GUID GUID_SysKeyboard;
extern const GUID GUID_SysMouse;
// The interfaces, for QueryInterface.
extern const IID IID_IDirectInputA;
extern const IID IID_IDirectInputDeviceA;

// A data format names the state layout GetDeviceState fills. The system has two, one for each
// device: c_dfDIKeyboard (256 bytes, one per key code, 0x80 while the key is down) and c_dfDIMouse
// (DIMOUSESTATE). SetDataFormat takes these objects only.
typedef struct _DIDATAFORMAT {
    DWORD dwSize;     // sizeof(DIDATAFORMAT)
    DWORD dwDataSize; // bytes GetDeviceState fills
} DIDATAFORMAT, *LPDIDATAFORMAT;
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

extern const DIDATAFORMAT c_dfDIKeyboard;
extern const DIDATAFORMAT c_dfDIMouse;

// The mouse: motion since the previous read in counts (one count a pixel; lZ the wheel, 120 a
// notch), and the buttons (0 left, 1 right, 2 middle), 0x80 while down.
typedef struct _DIMOUSESTATE {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[4];
} DIMOUSESTATE, *LPDIMOUSESTATE;
static_assert(sizeof(DIMOUSESTATE) == 16);

// A keyboard or mouse.
struct IDirectInputDeviceA : IUnknown {
    virtual HRESULT WINAPI SetDataFormat(LPCDIDATAFORMAT lpdf) = 0;
    virtual HRESULT WINAPI SetCooperativeLevel(HWND hwnd, DWORD dwFlags) = 0;
    virtual HRESULT WINAPI Acquire() = 0;
    virtual HRESULT WINAPI Unacquire() = 0;
    // The state now, in the device's data format; cbData must be the format's size.
    virtual HRESULT WINAPI GetDeviceState(DWORD cbData, LPVOID lpvData) = 0;

protected:
    ~IDirectInputDeviceA() = default;
};
typedef IDirectInputDeviceA IDirectInputDevice;
typedef IDirectInputDeviceA* LPDIRECTINPUTDEVICEA;
typedef IDirectInputDeviceA* LPDIRECTINPUTDEVICE;

// The DirectInput object: makes the devices.
struct IDirectInputA : IUnknown {
    virtual HRESULT WINAPI CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICEA* lplpDirectInputDevice,
                                        LPUNKNOWN pUnkOuter) = 0;

protected:
    ~IDirectInputA() = default;
};
typedef IDirectInputA IDirectInput;
typedef IDirectInputA* LPDIRECTINPUTA;
typedef IDirectInputA* LPDIRECTINPUT;

// Exported by "DInput.dll".
HRESULT WINAPI DirectInputCreateA(HINSTANCE hinst, DWORD dwVersion, LPDIRECTINPUTA* lplpDirectInput,
                                  LPUNKNOWN punkOuter);

// Key codes: scan-code set 1, 0x80 added for the extended keys.
#define DIK_ESCAPE 0x01
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_R 0x13
#define DIK_T 0x14
#define DIK_Y 0x15
#define DIK_U 0x16
#define DIK_I 0x17
#define DIK_O 0x18
#define DIK_P 0x19
#define DIK_LBRACKET 0x1A
#define DIK_RBRACKET 0x1B
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_G 0x22
#define DIK_H 0x23
#define DIK_J 0x24
#define DIK_K 0x25
#define DIK_L 0x26
#define DIK_SEMICOLON 0x27
#define DIK_APOSTROPHE 0x28
#define DIK_GRAVE 0x29
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_V 0x2F
#define DIK_B 0x30
#define DIK_N 0x31
#define DIK_M 0x32
#define DIK_COMMA 0x33
#define DIK_PERIOD 0x34
#define DIK_SLASH 0x35
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A
#define DIK_F1 0x3B
#define DIK_F2 0x3C
#define DIK_F3 0x3D
#define DIK_F4 0x3E
#define DIK_F5 0x3F
#define DIK_F6 0x40
#define DIK_F7 0x41
#define DIK_F8 0x42
#define DIK_F9 0x43
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46
#define DIK_NUMPAD7 0x47
#define DIK_NUMPAD8 0x48
#define DIK_NUMPAD9 0x49
#define DIK_SUBTRACT 0x4A
#define DIK_NUMPAD4 0x4B
#define DIK_NUMPAD5 0x4C
#define DIK_NUMPAD6 0x4D
#define DIK_ADD 0x4E
#define DIK_NUMPAD1 0x4F
#define DIK_NUMPAD2 0x50
#define DIK_NUMPAD3 0x51
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53
#define DIK_F11 0x57
#define DIK_F12 0x58
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_DIVIDE 0xB5
#define DIK_SYSRQ 0xB7
#define DIK_RMENU 0xB8
#define DIK_PAUSE 0xC5
#define DIK_HOME 0xC7
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
#define DIK_LWIN 0xDB
#define DIK_RWIN 0xDC
#define DIK_APPS 0xDD
