/*
 * Reads keyboard and mouse through DirectInput once a frame and turns their state into camera
 * requests, triangle drags and cursor motion. ReadInputState reads both devices before it applies
 * anything, then lets the keys write the camera fields, the mouse overwrite some of them, and the
 * cursor follow last. That order matters, because the keys' zeros also clear what the mouse asked
 * for in the frame before. g_Active decides whether AcquireInputDevices takes or gives up the
 * devices.
 */
#include "Input.h"

#include "Camera.h"
#include "Environment.h"
#include "ReleaseAndClear.h"
#include "Steering.h"
#include "ViewerState.h"

#include <dinput.h>

#include <initializer_list>

namespace {

LPDIRECTINPUT g_DirectInput = nullptr;
LPDIRECTINPUTDEVICE g_Keyboard = nullptr;
LPDIRECTINPUTDEVICE g_Mouse = nullptr;

// Rounds of re-acquiring and reading a device that keeps losing its input.
constexpr int kReadRounds = 3;

// DirectInput reports a pressed key or button in the high bit of its byte.
bool down(BYTE state) {
    return (state & 0x80) != 0;
}

// Reads at most four times: once, then once after each of three re-acquisitions. A failed Acquire
// is returned at once, and a device still not acquired at the end is reported as lost input.
HRESULT readDevice(LPDIRECTINPUTDEVICE device, DWORD size, void* state) {
    HRESULT code = device->GetDeviceState(size, state);
    for (int round = 0;
         round < kReadRounds && (code == DIERR_INPUTLOST || code == DIERR_NOTACQUIRED); ++round) {
        const HRESULT acquired = device->Acquire();
        if (FAILED(acquired)) return acquired;
        code = device->GetDeviceState(size, state);
    }
    return code == DIERR_NOTACQUIRED ? DIERR_INPUTLOST : code;
}

// A pair of keys: the first wins; neither writes 0.
void keyPair(const BYTE* keys, int first, float firstValue, int second, float secondValue,
             float& field) {
    if (down(keys[first])) {
        field = firstValue;
        g_Modified = 1;
    } else if (down(keys[second])) {
        field = secondValue;
        g_Modified = 1;
    } else {
        // Stops the movement once both keys are up; steer leaves a field alone when the mouse is
        // still, so it relies on this zero.
        field = 0.0f;
    }
}

void applyKeys(const BYTE* keys) {
    CameraInput& i = g_CameraInput;
    keyPair(keys, DIK_UP, 20.0f, DIK_DOWN, -20.0f, i.moveZ);
    keyPair(keys, DIK_COMMA, -20.0f, DIK_PERIOD, 20.0f, i.moveX);
    keyPair(keys, DIK_DELETE, -2.0f, DIK_INSERT, 2.0f, i.moveY);
    keyPair(keys, DIK_LEFT, -0.05f, DIK_RIGHT, 0.05f, i.yawDelta);
    keyPair(keys, DIK_PRIOR, 0.05f, DIK_NEXT, -0.05f, i.pitchDelta);
    keyPair(keys, DIK_SEMICOLON, -0.05f, DIK_APOSTROPHE, 0.05f, i.rollDelta);
    // Levels the camera directly, bypassing the deltas; yaw and position stay. A pitch or roll key
    // held in the same frame is still added afterwards by App_MoveCamera.
    if (down(keys[DIK_END])) {
        g_Camera->pitch = 0.0f;
        g_Camera->roll = 0.0f;
        g_Modified = 1;
    }
}

// A motion's sign sets the field to one of two values and hides the cursor; none leaves it.
void steer(LONG motion, float negative, float positive, float& field) {
    if (motion == 0) return;
    field = motion < 0 ? negative : positive;
    g_ShowCursor = 0;
}

void recenterCursor(HWND window) {
    RECT r;
    if (g_Windowed)
        GetClientRect(window, &r);
    else
        r = g_Framework->viewportRect;
    // Half the size of the area: 640 by 480 gives (320, 240).
    g_CursorX = (r.right - r.left) / 2;
    g_CursorY = (r.bottom - r.top) / 2;
    g_RecenterCursor = 0;
}

void applyMouse(HWND window, const DIMOUSESTATE& mouse) {
    CameraInput& i = g_CameraInput;
    // The left button wins over the right. It drags if a triangle is picked and turns the camera
    // otherwise.
    if (down(mouse.rgbButtons[0])) {
        g_RecenterCursor = 1;
        g_Modified = 1;
        if (g_TrianglePicked) {
            g_Dragging = 1;
            // The first frame of a drag can be told to swallow its motion, so the triangle does
            // not jump as the button goes down.
            if (g_SkipFirstDrag)
                g_SkipFirstDrag = 0;
            else
                DragPickedTriangle(mouse.lX);
        } else {
            g_Rotating = 1;
            steer(mouse.lX, -0.05f, 0.05f, i.yawDelta);
            steer(mouse.lY, 0.05f, -0.05f, i.pitchDelta);
        }
    } else if (down(mouse.rgbButtons[1])) {
        g_RecenterCursor = 1;
        g_Modified = 1;
        steer(mouse.lX, -20.0f, 20.0f, i.moveX);
        steer(mouse.lY, 20.0f, -20.0f, i.moveZ);
    } else {
        // With both buttons up the pick is dropped as well. The cursor is centred once, in the
        // first such frame after a button was held.
        g_TrianglePicked = g_Rotating = g_Dragging = 0;
        if (g_RecenterCursor) recenterCursor(window);
        g_ShowCursor = 1;
    }
}

// The right and bottom edges lie outside: in a client area 640 wide, x 639 is inside and 640 is
// not.
bool inside(const RECT& r, int x, int y) {
    return r.left <= x && x <= r.right - 1 && r.top <= y && y <= r.bottom - 1;
}

int clamped(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

// The software cursor leaves the window at (x, y): the system cursor goes on from there.
void leaveWindow(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    // Must be 0 before AcquireInputDevices, which then unacquires and so frees the exclusive mouse
    // for the system cursor.
    g_Active = 0;
    SetCursorPos(p.x, p.y);
    AcquireInputDevices(window);
    // Set again now that the mouse has been released, so the system cursor starts from this point.
    SetCursorPos(p.x, p.y);
}

} // namespace

HRESULT InitDirectInput(HWND window) {
    HRESULT code = DirectInputCreateA(g_Instance, DIRECTINPUT_VERSION, &g_DirectInput, nullptr);
    if (SUCCEEDED(code)) code = g_DirectInput->CreateDevice(GUID_SysKeyboard, &g_Keyboard, nullptr);
    if (SUCCEEDED(code)) code = g_DirectInput->CreateDevice(GUID_SysMouse, &g_Mouse, nullptr);
    if (SUCCEEDED(code)) code = g_Keyboard->SetDataFormat(&c_dfDIKeyboard);
    if (SUCCEEDED(code)) code = g_Mouse->SetDataFormat(&c_dfDIMouse);
    if (SUCCEEDED(code))
        code = g_Keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND);
    // Foreground access is lost whenever another window comes to the front; readDevice gets it
    // back by acquiring again.
    if (SUCCEEDED(code))
        code = g_Mouse->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND);
    // Handles a partial start: devices that were never created are still null and are skipped.
    if (FAILED(code)) ReleaseInputDevices();
    return SUCCEEDED(code) ? 0 : code;
}

int AcquireInputDevices(HWND) {
    if (!g_Keyboard || !g_Mouse) return 1;
    if (g_Active) {
        g_Keyboard->Acquire();
        g_Mouse->Acquire();
    } else {
        g_Keyboard->Unacquire();
        g_Mouse->Unacquire();
    }
    return 0;
}

HRESULT ReadInputState(HWND window) {
    // Without devices the viewer goes on rendering, so this counts as success.
    if (!g_Keyboard || !g_Mouse) return 0;
    BYTE keys[256];
    DIMOUSESTATE mouse{};
    HRESULT code = readDevice(g_Keyboard, sizeof keys, keys);
    if (SUCCEEDED(code)) code = readDevice(g_Mouse, sizeof mouse, &mouse);
    if (FAILED(code)) {
        // RenderWhenIdle may still render after a failed read; without the reset the camera would
        // repeat its last movement.
        g_CameraInput = {};
        return code;
    }
    applyKeys(keys);
    applyMouse(window, mouse);
    UpdateCursorPosition(window, mouse.lX, mouse.lY);
    return 0;
}

HRESULT ReleaseInputDevices() {
    for (LPDIRECTINPUTDEVICE* device : {&g_Keyboard, &g_Mouse})
        if (*device) {
            (*device)->Unacquire();
            ReleaseAndClear(*device);
        }
    ReleaseAndClear(g_DirectInput);
    return 0;
}

HRESULT InitCursor() {
    g_CursorIcon = LoadCursorA(nullptr, IDC_CROSS);
    ICONINFO info{};
    if (GetIconInfo(g_CursorIcon, &info)) {
        g_CursorHotspotX = int(info.xHotspot);
        g_CursorHotspotY = int(info.yHotspot);
        // GetIconInfo hands out copies of both bitmaps, which the caller has to delete.
        if (info.hbmMask) DeleteObject(info.hbmMask);
        if (info.hbmColor) DeleteObject(info.hbmColor);
    } else {
        g_CursorHotspotX = g_CursorHotspotY = 0;
    }
    return 0;
}

void UpdateCursorPosition(HWND window, int dx, int dy) {
    g_CursorX += dx;
    g_CursorY += dy;
    // In full screen there is nowhere to leave to, so the cursor stops at the viewport's edges.
    if (!g_Windowed) {
        const RECT& v = g_Framework->viewportRect;
        g_CursorX = clamped(g_CursorX, v.left, v.right - 1);
        g_CursorY = clamped(g_CursorY, v.top, v.bottom - 1);
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    if (g_Maximized) {
        // The unclamped x is kept for leaveWindow, which runs only when the cursor passes the top
        // or bottom; the sides just stop it.
        const int x = g_CursorX;
        g_CursorX = clamped(g_CursorX, client.left, client.right - 1);
        if (client.top <= g_CursorY && g_CursorY <= client.bottom - 1) return;
        leaveWindow(window, x, g_CursorY);
        return;
    }
    if (inside(client, g_CursorX, g_CursorY)) return;
    // The cursor is hidden while a motion steers or drags, and must not slip out of the window in
    // the middle of it.
    if (!g_ShowCursor) {
        g_CursorX = clamped(g_CursorX, client.left, client.right - 1);
        g_CursorY = clamped(g_CursorY, client.top, client.bottom - 1);
        return;
    }
    leaveWindow(window, g_CursorX, g_CursorY);
}
