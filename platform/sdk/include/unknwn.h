#pragma once
// The base of every component object interface: reference counting and interface queries.
#include "windef.h"

// Every object answers this interface; it names the object itself.
inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
    virtual HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) = 0;
    virtual ULONG WINAPI AddRef() = 0;
    // The object frees itself when its last reference goes.
    virtual ULONG WINAPI Release() = 0;

protected:
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
