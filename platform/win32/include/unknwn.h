#pragma once
// The base of every component object interface: reference counting and interface queries.
#include "windef.h"

struct IUnknown {
    virtual HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) = 0;
    virtual ULONG WINAPI AddRef() = 0;
    // The object frees itself when its last reference goes.
    virtual ULONG WINAPI Release() = 0;

protected:
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
