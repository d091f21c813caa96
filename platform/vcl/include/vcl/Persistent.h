#pragma once
// Objects that can be copied one into another.
#include "vcl/Object.h"

namespace standin::vcl {

class TPersistent : public TObject {
public:
    // Copies Source into this object. The base asks Source to copy itself here (AssignTo), and a
    // class that knows neither side raises EConvertError "Cannot assign a <Source> to a <this>".
    virtual void Assign(TPersistent* Source);

protected:
    virtual void AssignTo(TPersistent* Dest);
    // The object this one belongs to, for names in designers; none by default.
    virtual TPersistent* GetOwner() { return nullptr; }
    [[noreturn]] void AssignError(TPersistent* Source);
};

} // namespace standin::vcl
