#pragma once
#include <machine/Machine.h>

#include <unknwn.h>

#include <string>

namespace standin::d3d {

// Reference counting and the query for the object's own interface. The object frees itself
// with its last reference; a query may be made to fail under the name
// "<Interface>::QueryInterface".
template <typename Interface> class ComObject : public Interface {
public:
    ComObject(const IID& iid, const char* name) : iid_(iid), name_(name) {}
    virtual ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override {
        if (!ppvObj) return E_POINTER;
        *ppvObj = nullptr;
        if (auto fault = machine::Machine::current().takeFault(name_ + "::QueryInterface"))
            return *fault;
        if (riid != iid_) return E_NOINTERFACE;
        AddRef();
        *ppvObj = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG WINAPI AddRef() override { return outer_ ? outer_->AddRef() : ++references_; }
    ULONG WINAPI Release() override {
        if (outer_) return outer_->Release();
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // Makes the object a part of the object it holds a reference on: that reference is given
    // back, its references are from now those of the outer object, and it is deleted with it.
    void becomePartOf(IUnknown* outer) {
        outer_ = outer;
        outer->Release();
    }

protected:
    bool isPart() const { return outer_ != nullptr; }

    // An injected failure of one of the object's operations.
    std::optional<int32_t> fault(const char* operation) const {
        return machine::Machine::current().takeFault(name_ + "::" + operation);
    }

private:
    ULONG references_ = 1;
    IUnknown* outer_ = nullptr;
    const IID& iid_;
    std::string name_;
};

// Gives an interface out with a reference for the caller.
template <typename Interface> HRESULT handOut(Interface* object, Interface** out) {
    if (!out) return E_POINTER;
    if (object) object->AddRef();
    *out = object;
    return S_OK;
}

} // namespace standin::d3d
