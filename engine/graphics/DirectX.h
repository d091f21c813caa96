#pragma once
// The base of the DirectDraw wrappers: the last result code and the hook that hears of failures.
#include <vcl/Classes.h>

#include <windef.h>

class TDirectX : public standin::vcl::TPersistent {
public:
    HRESULT ErrorCode() const { return FErrorCode; }
    // Stores Value; a non-zero code calls ErrorOccurred.
    void SetErrorCode(HRESULT Value);

protected:
    virtual void ErrorOccurred() {}
    // Operations that record a result without the hook write the field itself.
    HRESULT FErrorCode = 0;
};
