#pragma once
// The DirectInput devices as tests and the input script see them.
//
// Injected failures (standin::machine::Faults) by operation name, the device ("keyboard", "mouse") as the
// argument text: "DirectInputCreateA", "IDirectInputA::CreateDevice",
// "IDirectInputDevice::Acquire", "IDirectInputDevice::GetDeviceState".
// Script steps: input-lost keyboard|mouse, refuse-acquire keyboard|mouse [count].

namespace standin::dinput {

enum class InputDeviceKind { Keyboard, Mouse };

// Every acquired device of the kind loses it, as when another program takes the device: it is
// unacquired, and its next read reports DIERR_INPUTLOST.
void inputLost(InputDeviceKind kind);
// The next count Acquire calls on devices of the kind fail with DIERR_OTHERAPPHASPRIO.
void refuseAcquire(InputDeviceKind kind, int count = 1);

// DirectInput objects and devices of the current machine not yet released.
int liveInputObjects();

} // namespace standin::dinput
