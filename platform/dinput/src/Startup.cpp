/*
 * Registers the DirectInput module, then the script's steps for input faults.
 */
#include "dinput/Startup.h"

#include "DirectInputObject.h"
#include "InputDevice.h"

namespace standin::dinput {

void start() {
    registerDirectInputModule();
    registerInputDeviceSteps();
}

} // namespace standin::dinput
