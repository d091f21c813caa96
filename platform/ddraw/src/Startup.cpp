/*
 * Runs the module's registrations, the DirectDraw module before surface access.
 */
#include "ddraw/Startup.h"

#include "Registrations.h"

namespace standin::ddraw {

void start() {
    registerDirectDrawModule();
    registerSurfaceAccess();
}

} // namespace standin::ddraw
