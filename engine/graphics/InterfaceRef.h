#pragma once
// An owned reference to a component object interface: released when replaced or destroyed.
#include <unknwn.h>

#include <utility>

template <class T> class TInterfaceRef {
public:
    TInterfaceRef() = default;
    // Takes over a reference the caller holds already (the out value of a Create or Query call).
    static TInterfaceRef Adopt(T* Interface) {
        TInterfaceRef ref;
        ref.FInterface = Interface;
        return ref;
    }
    // Adds a reference of its own.
    static TInterfaceRef Share(T* Interface) {
        if (Interface) Interface->AddRef();
        return Adopt(Interface);
    }
    TInterfaceRef(const TInterfaceRef& Other) : TInterfaceRef(Share(Other.FInterface)) {}
    TInterfaceRef(TInterfaceRef&& Other) noexcept
        : FInterface(std::exchange(Other.FInterface, nullptr)) {}
    TInterfaceRef& operator=(TInterfaceRef Other) noexcept {
        std::swap(FInterface, Other.FInterface);
        return *this;
    }
    ~TInterfaceRef() { Reset(); }

    void Reset() {
        if (T* old = std::exchange(FInterface, nullptr)) old->Release();
    }
    // Releases the current reference and gives the slot for an out argument.
    T** Put() {
        Reset();
        return &FInterface;
    }
    T* Get() const { return FInterface; }
    T* operator->() const { return FInterface; }
    explicit operator bool() const { return FInterface != nullptr; }

private:
    T* FInterface = nullptr;
};
