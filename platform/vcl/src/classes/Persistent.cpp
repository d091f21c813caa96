/*
 * Copying is tried from both ends: a target that does not know the source asks the source's
 * AssignTo, whose default raises EConvertError naming both classes.
 */
#include "vcl/Exceptions.h"
#include "vcl/Persistent.h"

namespace standin::vcl {

void TPersistent::Assign(TPersistent* Source) {
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) {
    Dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* Source) {
    throw EConvertError(SAssignError,
                        {Source ? Source->ClassName() : std::string("nil"), ClassName()});
}

} // namespace standin::vcl
