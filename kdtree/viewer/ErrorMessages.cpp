/*
 * Turns a result code into a readable text and shows it with a note on what happens next. The
 * codes come from the enumeration, the framework, DirectDraw and COM.
 */
#include "ErrorMessages.h"

#include "D3DEnum.h"
#include "D3DFramework.h"

#include <cstdio>

namespace {

// Returns string literals, never null, so the result needs no freeing and can go straight into the
// formatting.
const char* messageOf(HRESULT code) {
    switch (code) {
    case E_OUTOFMEMORY:
        return "Not enough memory!";
    case ENUMERR_FAILED:
        return "Enumeration failed.  Your system may be in an\nunstable state and need to be "
               "rebooted";
    case ENUMERR_TRYREFRAST:
        return "Could not find any compatible devices.\n\nTry enabling the reference rasterizer "
               "using\nEnableRefRast.reg.";
    case ENUMERR_NOCOMPATIBLE:
        return "Could not find any compatible Direct3D devices";
    case FWERR_INITFAILED:
        return "Generic initialization error.\n\nEnabledebug output for detailed information.";
    case FWERR_NODIRECTDRAW:
        return "No DirectDraw";
    case FWERR_NOCOOPLEVEL:
        return "Could not set Cooperative Level";
    case FWERR_NODIRECT3D:
        return "No Direct3D";
    case FWERR_NO3DDEVICE:
        return "No 3D Device";
    case FWERR_NOZBUFFER:
        return "No ZBuffer";
    case FWERR_NOVIEWPORT:
        return "No Viewport";
    case FWERR_NOPRIMARY:
        return "No primary";
    case FWERR_NOCLIPPER:
        return "No Clipper";
    case FWERR_BADDISPLAYMODE:
        return "Bad display mode";
    case FWERR_NOBACKBUFFER:
        return "No backbuffer";
    case FWERR_NONZEROREFCOUNT:
        return "Nonzerorefcount";
    case FWERR_NORENDERTARGET:
        return "No render target";
    case FWERR_NEEDS16BITDESKTOP:
        return "This sample requires a 16-bit (or higher) display mode\nto run in a window.  "
               "Please switch your desktop settings\naccordingly.";
    case DDERR_OUTOFVIDEOMEMORY:
        return "There was insufficient video memory to use the\nhardware device.";
    default:
        // Catches each code without a text of its own, including failures passed on from scene
        // setup.
        return "Generic app error.  Enable debug output for detailed\ninformation.";
    }
}

} // namespace

int ShowErrorMessage(HRESULT code, int kind) {
    // Env_Change passes 1 before it destroys the window, Env_Initialize 2 before it picks the
    // software device; other kinds add nothing.
    const char* suffix = kind == 1   ? "\n\nThis sample will now exit."
                         : kind == 2 ? "\n\nSwitching to software rasterizer."
                                     : "";
    // Ample: the longest message with its suffix stays below 200 characters.
    char text[512];
    std::snprintf(text, sizeof text, "%s%s", messageOf(code), suffix);
    // A null caption makes Windows use its default title, "Error". With no owner the box does not
    // disable the viewer's window, and it returns once the user has closed it.
    return MessageBoxA(nullptr, text, nullptr, kind == 1 ? MB_ICONERROR : MB_ICONWARNING);
}
