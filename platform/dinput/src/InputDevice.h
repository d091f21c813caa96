#pragma once
// A DirectInput device over the machine's keyboard or mouse.
#include <dinput.h>
#include <machine/Machine.h>
#include <dinput/InputDevices.h>

#include <string_view>
#include <vector>

namespace standin::dinput {

class DirectInputObject;

// Counts objects made and released on the machine they were made on, for liveInputObjects.
struct LiveObject {
    LiveObject();
    ~LiveObject();
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

private:
    int& liveObjects_;
};

// "keyboard" or "mouse": the argument text of faults and log records.
std::string_view nameOf(InputDeviceKind kind);

class InputDevice final : public IDirectInputDeviceA, LiveObject {
public:
    // Holds a reference to the DirectInput object that made it.
    InputDevice(DirectInputObject& owner, InputDeviceKind kind);

    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;

    HRESULT WINAPI SetDataFormat(LPCDIDATAFORMAT lpdf) override;
    HRESULT WINAPI SetCooperativeLevel(HWND hwnd, DWORD dwFlags) override;
    HRESULT WINAPI Acquire() override;
    HRESULT WINAPI Unacquire() override;
    HRESULT WINAPI GetDeviceState(DWORD cbData, LPVOID lpvData) override;

    InputDeviceKind kind() const { return kind_; }
    // The device is taken from the program: unacquired, and the next read reports the loss.
    void lose();
    // The active window changed: a foreground device of another window is lost.
    void loseUnlessActive(HWND active);

    // Every device of the current machine not yet released, first made first.
    static const std::vector<InputDevice*>& all();

private:
    ~InputDevice();
    bool exclusive() const { return (flags_ & DISCL_EXCLUSIVE) != 0; }
    bool foreground() const { return (flags_ & DISCL_FOREGROUND) != 0; }
    // Another device of this kind and machine holds it exclusively.
    bool heldExclusivelyByAnother() const;
    void stopAcquisition();
    // Shares the mouse counts the machine gathered among the acquired mice.
    void collectMotion();
    void record(std::string_view what);

    machine::Machine& machine_;
    DirectInputObject& owner_;
    const InputDeviceKind kind_;
    ULONG refs_ = 1;
    LPCDIDATAFORMAT format_ = nullptr;
    HWND window_ = nullptr;
    DWORD flags_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool acquired_ = false;
    bool lost_ = false;
    machine::Input::Motion motion_; // counts since this device's last read
};

// The script's injected input faults (dinput's start-up).
void registerInputDeviceSteps();

} // namespace standin::dinput
