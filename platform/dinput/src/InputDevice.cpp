// The keyboard and mouse devices: data formats, cooperative levels, acquisition and its loss
// when the cooperative window is deactivated or the device is taken, and the polled state.
#include "InputDevice.h"

#include "DirectInputObject.h"

#include <machine/PerMachine.h>
#include <machine/RecordSize.h>
#include <user32/Activation.h>
#include <winuser.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace standin::dinput {
namespace {

// The DirectInput objects and devices of a machine.
struct Devices {
    // Not owning: a device adds itself in its constructor and removes itself in its destructor.
    std::vector<InputDevice*> all;
    int liveObjects = 0;
    bool followingActivation = false;
};

machine::PerMachine<Devices> g_devices;

// Foreground devices go when their window stops being the active one.
void followActivation(machine::Machine& machine) {
    Devices& devices = g_devices.of(machine);
    if (devices.followingActivation) return;
    devices.followingActivation = true;
    // The listener keeps a reference to this machine's record, so it acts on these devices
    // whichever machine is current when activation changes. Losing a device changes its state but
    // not the list being walked.
    user32::addActivationListener([&devices](HWND active) {
        for (InputDevice* d : devices.all) d->loseUnlessActive(active);
    });
}

} // namespace

// The counter is bound at construction, so the destructor lowers the count of the same machine
// even if another has become current.
LiveObject::LiveObject() : liveObjects_(g_devices.get().liveObjects) {
    ++liveObjects_;
}

LiveObject::~LiveObject() {
    --liveObjects_;
}

std::string_view nameOf(InputDeviceKind kind) {
    return kind == InputDeviceKind::Keyboard ? "keyboard" : "mouse";
}

const std::vector<InputDevice*>& InputDevice::all() {
    return g_devices.get().all;
}

InputDevice::InputDevice(DirectInputObject& owner, InputDeviceKind kind)
    : machine_(machine::Machine::current()), owner_(owner), kind_(kind) {
    // Keeps the owner alive until this device's destructor releases it.
    owner_.AddRef();
    followActivation(machine_);
    g_devices.of(machine_).all.push_back(this);
}

InputDevice::~InputDevice() {
    std::erase(g_devices.of(machine_).all, this);
    owner_.Release();
}

HRESULT WINAPI InputDevice::QueryInterface(REFIID riid, LPVOID* ppvObj) {
    if (!ppvObj) return DIERR_INVALIDPARAM;
    if (riid != IID_IDirectInputDeviceA) {
        *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *ppvObj = static_cast<IDirectInputDeviceA*>(this);
    return DI_OK;
}

ULONG WINAPI InputDevice::AddRef() {
    return ++refs_;
}

ULONG WINAPI InputDevice::Release() {
    const ULONG left = --refs_;
    if (left == 0) {
        // Must come before the delete: it shares out pending mouse motion and gives up the
        // exclusive hold, which would otherwise outlive the device.
        if (acquired_) stopAcquisition();
        delete this;
    }
    return left;
}

HRESULT WINAPI InputDevice::SetDataFormat(LPCDIDATAFORMAT lpdf) {
    if (acquired_) return DIERR_ACQUIRED;
    static constexpr machine::RecordSize formatSize{"DIDATAFORMAT", "dwSize",
                                                    "sizeof(DIDATAFORMAT)", sizeof(DIDATAFORMAT)};
    if (lpdf &&
        !machine::sizeFieldOk("IDirectInputDevice::SetDataFormat", formatSize, lpdf->dwSize))
        return DIERR_INVALIDPARAM;
    const DIDATAFORMAT* own = kind_ == InputDeviceKind::Keyboard ? &c_dfDIKeyboard : &c_dfDIMouse;
    // The format is compared by address, so a copy with equal contents is refused. GetDeviceState
    // relies on this, as it writes fixed layouts and does not interpret the format.
    if (lpdf != own) return DIERR_INVALIDPARAM;
    format_ = lpdf;
    return DI_OK;
}

HRESULT WINAPI InputDevice::SetCooperativeLevel(HWND hwnd, DWORD dwFlags) {
    // The level stays fixed while acquired, because stopAcquisition looks at the exclusive flag to
    // decide whether to undo what Acquire set.
    if (acquired_) return DIERR_ACQUIRED;
    const DWORD sharing = dwFlags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD when = dwFlags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    // Rejects unknown bits, and both or neither flag of a pair. For example, DISCL_EXCLUSIVE |
    // DISCL_NONEXCLUSIVE makes sharing equal to neither single flag.
    if (dwFlags != (sharing | when) ||
        (sharing != DISCL_EXCLUSIVE && sharing != DISCL_NONEXCLUSIVE) ||
        (when != DISCL_FOREGROUND && when != DISCL_BACKGROUND))
        return DIERR_INVALIDPARAM;
    // An exclusive device held while another program is active would take the device from it.
    if (sharing == DISCL_EXCLUSIVE && when == DISCL_BACKGROUND) return DIERR_INVALIDPARAM;
    if (hwnd && !IsWindow(hwnd)) return DIERR_INVALIDPARAM;
    // The window whose activation rules the device is a top-level one.
    const bool needsWindow = dwFlags != (DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    // A null window passes for the nonexclusive background level alone.
    if (needsWindow && (!hwnd || (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)))
        return DIERR_INVALIDPARAM;
    window_ = hwnd;
    flags_ = dwFlags;
    char text[64];
    std::snprintf(text, sizeof text, "DirectInput %s 0x%llX 0x%X", nameOf(kind_).data(),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)),
                  unsigned(dwFlags));
    machine_.record("coop", text);
    return DI_OK;
}

HRESULT WINAPI InputDevice::Acquire() {
    if (auto code = machine_.takeFault("IDirectInputDevice::Acquire", nameOf(kind_))) return *code;
    if (!format_) return DIERR_INVALIDPARAM;
    // A repeated call leaves the motion gathered so far untouched.
    if (acquired_) return DI_NOEFFECT;
    if (foreground() && GetActiveWindow() != window_) return DIERR_OTHERAPPHASPRIO;
    if (exclusive() && heldExclusivelyByAnother()) return DIERR_OTHERAPPHASPRIO;
    if (kind_ == InputDeviceKind::Mouse) {
        collectMotion(); // what came before belongs to the mice acquired then
        // acquired_ is still false here, so collectMotion gave this device nothing; the reset
        // drops what an earlier acquisition left unread. With 5 units pending, mice already
        // acquired get the 5 and this one starts at 0.
        motion_ = {};
        if (exclusive()) machine_.input().setMouseExclusive(true);
    }
    acquired_ = true;
    lost_ = false;
    record("acquire");
    return DI_OK;
}

HRESULT WINAPI InputDevice::Unacquire() {
    // Cleared even when not acquired, so after a loss and an Unacquire the next read reports
    // DIERR_NOTACQUIRED, not DIERR_INPUTLOST.
    lost_ = false;
    if (!acquired_) return DI_NOEFFECT;
    stopAcquisition();
    record("unacquire");
    return DI_OK;
}

void InputDevice::lose() {
    // A device that is not acquired has nothing to lose, so a second loss in a row adds no record.
    if (!acquired_) return;
    stopAcquisition();
    lost_ = true;
    record("lost");
}

void InputDevice::loseUnlessActive(HWND active) {
    if (foreground() && window_ != active) lose();
}

HRESULT WINAPI InputDevice::GetDeviceState(DWORD cbData, LPVOID lpvData) {
    if (auto code = machine_.takeFault("IDirectInputDevice::GetDeviceState", nameOf(kind_)))
        return *code;
    // Acquire demands a format, so any read that gets as far as copying has passed this size
    // check.
    if (format_ && (!lpvData || cbData != format_->dwDataSize)) return DIERR_INVALIDPARAM;
    // The loss is reported once: the first read gives DIERR_INPUTLOST and later ones
    // DIERR_NOTACQUIRED until the device is acquired again.
    if (lost_) {
        lost_ = false;
        return DIERR_INPUTLOST;
    }
    if (!acquired_) return DIERR_NOTACQUIRED;
    machine::Input& input = machine_.input();
    if (kind_ == InputDeviceKind::Keyboard) {
        std::memcpy(lpvData, input.keyboardState().data(), 256);
        return DI_OK;
    }
    // Motion is relative to the previous read. Moves of 3 and then 4 along x give lX = 7, and a
    // read straight after gives 0 because motion_ is cleared below.
    collectMotion();
    DIMOUSESTATE state{};
    state.lX = motion_.dx;
    state.lY = motion_.dy;
    state.lZ = motion_.dz;
    const machine::MouseButton buttons[] = {machine::MouseButton::Left, machine::MouseButton::Right,
                                            machine::MouseButton::Middle};
    // The high bit marks a pressed button. The remaining entry stays 0 from the initialisation of
    // state.
    for (int i = 0; i < 3; ++i) state.rgbButtons[i] = input.isDown(buttons[i]) ? 0x80 : 0;
    std::memcpy(lpvData, &state, sizeof state);
    motion_ = {};
    return DI_OK;
}

// Acquired exclusive devices of the same kind on this machine count; a nonexclusive holder does
// not block.
bool InputDevice::heldExclusivelyByAnother() const {
    const std::vector<InputDevice*>& devices = g_devices.of(machine_).all;
    return std::any_of(devices.begin(), devices.end(), [this](const InputDevice* d) {
        return d != this && d->kind_ == kind_ && d->acquired_ && d->exclusive();
    });
}

void InputDevice::stopAcquisition() {
    if (kind_ == InputDeviceKind::Mouse) {
        // Runs while acquired_ is still true, so motion up to this moment is also credited to this
        // device.
        collectMotion();
        // Acquire admits one exclusive mouse at a time, so this does not switch off another's
        // hold.
        if (exclusive()) machine_.input().setMouseExclusive(false);
    }
    acquired_ = false;
}

// Takes the machine's pending motion and adds it to every acquired mouse, so a read by one does
// not deprive the others. With two acquired and dx = 5 pending, the first to read gets 5 and the
// second still has its own 5 waiting.
void InputDevice::collectMotion() {
    const machine::Input::Motion m = machine_.input().takeMotion();
    if (m.dx == 0 && m.dy == 0 && m.dz == 0) return;
    for (InputDevice* d : g_devices.of(machine_).all) {
        if (d->kind_ != InputDeviceKind::Mouse || !d->acquired_) continue;
        d->motion_.dx += m.dx;
        d->motion_.dy += m.dy;
        d->motion_.dz += m.dz;
    }
}

void InputDevice::record(std::string_view what) {
    machine_.record("input", std::string(what) + " " + std::string(nameOf(kind_)));
}

} // namespace standin::dinput

// Injected faults: a device taken from the program, an acquisition refused; with their script
// steps here, where every program that makes a device links them.

namespace standin::dinput {

void inputLost(InputDeviceKind kind) {
    // A copy of the list, so the loop does not depend on the live one staying unchanged.
    const auto devices = dinput::InputDevice::all();
    for (dinput::InputDevice* d : devices)
        if (d->kind() == kind) d->lose();
}

void refuseAcquire(InputDeviceKind kind, int count) {
    // The fault is keyed by device name, the same text Acquire passes to takeFault, so refusing
    // the keyboard leaves the mouse alone.
    machine::Machine::current().faults().failNext(
        "IDirectInputDevice::Acquire", DIERR_OTHERAPPHASPRIO, count, dinput::nameOf(kind));
}

int liveInputObjects() {
    return g_devices.get().liveObjects;
}

} // namespace standin::dinput

namespace {

standin::dinput::InputDeviceKind deviceNamed(const std::string& name) {
    if (name == "keyboard") return standin::dinput::InputDeviceKind::Keyboard;
    if (name == "mouse") return standin::dinput::InputDeviceKind::Mouse;
    // Any other word, including one in a different case, stops the step with this message.
    throw standin::machine::ScriptError("an input device is keyboard or mouse, not '" + name + "'");
}

// input-lost keyboard|mouse
constexpr standin::machine::Step g_inputLost("input-lost",
                                      [](standin::machine::Machine&, const standin::machine::ScriptLine& line,
                                         standin::machine::StepState&) {
                                          // The step's own name counts as a word, so the device is
                                          // words[1].
                                          line.expectWords(2, "input-lost keyboard|mouse");
                                          standin::dinput::inputLost(deviceNamed(line.words[1]));
                                          return standin::machine::StepResult::Done;
                                      });

// refuse-acquire keyboard|mouse [count]
constexpr standin::machine::Step g_refuseAcquire("refuse-acquire", [](standin::machine::Machine&,
                                                               const standin::machine::ScriptLine& line,
                                                               standin::machine::StepState&) {
    if (line.words.size() != 2 && line.words.size() != 3)
        throw standin::machine::ScriptError("usage: refuse-acquire keyboard|mouse [count]");
    // Without a third word a single Acquire is refused; "refuse-acquire mouse 3" refuses three.
    const int count = line.words.size() == 3 ? int(line.numberAt(2)) : 1;
    standin::dinput::refuseAcquire(deviceNamed(line.words[1]), count);
    return standin::machine::StepResult::Done;
});

} // namespace

void standin::dinput::registerInputDeviceSteps() {
    // Makes both steps known to the script; until this has run their names are not registered from
    // here.
    machine::registerSteps({g_inputLost, g_refuseAcquire});
}
