#pragma once
// The DirectInput object: it makes the system keyboard and mouse devices.
#include "InputDevice.h"

namespace standin::dinput {

class DirectInputObject final : public IDirectInputA, LiveObject {
public:
    DirectInputObject() = default;

    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override;
    ULONG WINAPI AddRef() override;
    ULONG WINAPI Release() override;

    HRESULT WINAPI CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICEA* lplpDirectInputDevice,
                                LPUNKNOWN pUnkOuter) override;

private:
    ~DirectInputObject() = default;

    ULONG refs_ = 1;
};

// The "DInput.dll" module (dinput's start-up).
void registerDirectInputModule();

} // namespace standin::dinput
