/*
 * Registers kernel32's script steps, the module steps before the path steps.
 */
#include "kernel32/Startup.h"

#include "Registrations.h"

namespace standin::kernel32 {

void start() {
    registerModuleSteps();
    registerPathSteps();
}

} // namespace standin::kernel32
