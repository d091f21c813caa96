// The module "DDraw.dll": creating DirectDraw objects and enumerating the display drivers.
#include "CallLog.h"
#include "DirectDraw.h"
#include "Drivers.h"
#include "Registrations.h"
#include <kernel32/Modules.h>

#include <cstring>

namespace {

using standin::ddraw::arguments;
using standin::ddraw::Driver;
using standin::ddraw::Hex;
using standin::ddraw::logged;

bool isZero(const GUID& guid) {
    return guid == GUID{};
}

// Calls back once per driver in profile order while the callback answers TRUE.
template <class Call> void walkDrivers(standin::machine::Machine& machine, Call call) {
    // The profile is parsed anew on each walk, so a malformed entry throws before the first
    // callback.
    for (const Driver& d : standin::ddraw::drivers(machine.profile())) {
        // Callbacks take writable pointers, so they get local copies, valid only during the call.
        // Texts are cut to 255 characters and the terminator.
        GUID guid = d.guid;
        char description[256];
        char name[256];
        std::snprintf(description, sizeof description, "%s", d.description.c_str());
        std::snprintf(name, sizeof name, "%s", d.name.c_str());
        if (!call(d.primary ? nullptr : &guid, description, name)) return;
    }
}

// The out pointer is cleared before the other refusals, so failures after that leave null in it. A
// fault is asked for only once the arguments have passed.
HRESULT create(standin::machine::Machine& machine, GUID* guid, LPDIRECTDRAW* out, IUnknown* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer) return DDERR_INVALIDPARAMS;
    if (auto code = machine.takeFault("DirectDrawCreate", standin::ddraw::describe(guid)))
        return *code;
    for (const Driver& d : standin::ddraw::drivers(machine.profile())) {
        // Skips drivers that do not match. The primary answers to a null or an all-zero GUID; a
        // secondary needs its exact GUID, so a null guid never selects one.
        if (d.primary ? guid && !isZero(*guid) : !guid || !(*guid == d.guid)) continue;
        *out = (new standin::ddraw::DirectDraw(machine, d))->v1();
        return DD_OK;
    }
    return DDERR_INVALIDDIRECTDRAWGUID;
}

} // namespace

void standin::ddraw::registerDirectDrawModule() {
    kernel32::registerModule(
        "DDraw.dll",
        {{"DirectDrawCreate", reinterpret_cast<void*>(&DirectDrawCreate)},
         {"DirectDrawEnumerateA", reinterpret_cast<void*>(&DirectDrawEnumerateA)},
         {"DirectDrawEnumerateExA", reinterpret_cast<void*>(&DirectDrawEnumerateExA)}});
}

HRESULT WINAPI DirectDrawCreate(GUID* lpGUID, LPDIRECTDRAW* lplpDD, IUnknown* pUnkOuter) {
    static const std::string api = "DirectDrawCreate";
    return logged(api, create(standin::machine::Machine::current(), lpGUID, lplpDD, pUnkOuter),
                  [&] { return arguments(lpGUID, lplpDD ? *lplpDD : nullptr); });
}

HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA lpCallback, LPVOID lpContext) {
    static const std::string api = "DirectDrawEnumerateA";
    standin::machine::Machine& machine = standin::machine::Machine::current();
    HRESULT hr = DDERR_INVALIDPARAMS;
    // Unlike in create, the fault is asked for before the arguments are checked, so it wins over a
    // null callback.
    if (auto code = machine.takeFault(api))
        hr = *code;
    else if (lpCallback) {
        walkDrivers(machine, [&](GUID* guid, char* description, char* name) {
            return lpCallback(guid, description, name, lpContext) != FALSE;
        });
        // Also reached when the callback stopped the walk early: stopping is not a failure.
        hr = DD_OK;
    }
    return logged(api, hr, [] { return std::string(); });
}

HRESULT WINAPI DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA lpCallback, LPVOID lpContext,
                                      DWORD dwFlags) {
    static const std::string api = "DirectDrawEnumerateExA";
    // A bit outside these three refuses the call. The three themselves do not change the walk: the
    // same drivers are reported with or without them.
    constexpr DWORD kKnown = DDENUM_ATTACHEDSECONDARYDEVICES | DDENUM_DETACHEDSECONDARYDEVICES |
                             DDENUM_NONDISPLAYDEVICES;
    standin::machine::Machine& machine = standin::machine::Machine::current();
    HRESULT hr = DDERR_INVALIDPARAMS;
    if (auto code = machine.takeFault(api))
        hr = *code;
    else if (lpCallback && !(dwFlags & ~kKnown)) {
        walkDrivers(machine, [&](GUID* guid, char* description, char* name) {
            // The last argument is the monitor handle, null for every driver, secondaries
            // included.
            return lpCallback(guid, description, name, lpContext, nullptr) != FALSE;
        });
        hr = DD_OK;
    }
    return logged(api, hr, [&] { return arguments(Hex{dwFlags}); });
}
