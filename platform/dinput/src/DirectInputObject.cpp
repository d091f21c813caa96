/*
 * Creates DirectInput objects and hands out the keyboard and mouse devices made from them. Both
 * creation calls follow the same path: an injected fault is taken first, then the arguments are
 * checked, and a new object is stored when they pass. The new object starts with one reference,
 * which belongs to the caller. Registering the module publishes the creation function under its
 * exported name.
 */
#include "DirectInputObject.h"

#include <kernel32/Modules.h>

namespace standin::dinput {

HRESULT WINAPI DirectInputObject::QueryInterface(REFIID riid, LPVOID* ppvObj) {
    if (!ppvObj) return DIERR_INVALIDPARAM;
    if (riid != IID_IDirectInputA) {
        *ppvObj = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *ppvObj = static_cast<IDirectInputA*>(this);
    return DI_OK;
}

ULONG WINAPI DirectInputObject::AddRef() {
    return ++refs_;
}

ULONG WINAPI DirectInputObject::Release() {
    const ULONG left = --refs_;
    // A device holds a reference to the object that made it, so the count cannot reach zero while
    // such a device lives. The result is kept in a local because refs_ is gone after the delete.
    if (left == 0) delete this;
    return left;
}

HRESULT WINAPI DirectInputObject::CreateDevice(REFGUID rguid,
                                               LPDIRECTINPUTDEVICEA* lplpDirectInputDevice,
                                               LPUNKNOWN pUnkOuter) {
    const bool keyboard = rguid == GUID_SysKeyboard;
    const bool mouse = rguid == GUID_SysMouse;
    const InputDeviceKind kind = keyboard ? InputDeviceKind::Keyboard : InputDeviceKind::Mouse;
    // An unrecognised GUID leaves kind at Mouse, so the fault lookup goes by "unknown" instead,
    // and the check below returns before kind is used.
    const std::string_view name = keyboard || mouse ? nameOf(kind) : "unknown";
    if (auto code = machine::Machine::current().takeFault("IDirectInputA::CreateDevice", name)) {
        if (lplpDirectInputDevice) *lplpDirectInputDevice = nullptr;
        return *code;
    }
    if (!lplpDirectInputDevice) return DIERR_INVALIDPARAM;
    *lplpDirectInputDevice = nullptr;
    if (pUnkOuter) return DIERR_NOAGGREGATION;
    if (!keyboard && !mouse) return DIERR_DEVICENOTREG;
    *lplpDirectInputDevice = new InputDevice(*this, kind);
    return DI_OK;
}

} // namespace standin::dinput

HRESULT WINAPI DirectInputCreateA(HINSTANCE hinst, DWORD dwVersion, LPDIRECTINPUTA* lplpDirectInput,
                                  LPUNKNOWN punkOuter) {
    if (auto code = standin::machine::Machine::current().takeFault("DirectInputCreateA")) {
        if (lplpDirectInput) *lplpDirectInput = nullptr;
        return *code;
    }
    if (!lplpDirectInput) return DIERR_INVALIDPARAM;
    *lplpDirectInput = nullptr;
    if (punkOuter) return DIERR_NOAGGREGATION;
    if (!hinst) return DIERR_INVALIDPARAM;
    // An older version is accepted; one above the header's own is refused.
    if (dwVersion > DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    *lplpDirectInput = new standin::dinput::DirectInputObject;
    return DI_OK;
}

void standin::dinput::registerDirectInputModule() {
    kernel32::registerModule(
        "DInput.dll", {{"DirectInputCreateA", reinterpret_cast<void*>(&DirectInputCreateA)}});
}
