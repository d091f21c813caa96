#pragma once
// Window messages as controls receive them, and the method that handles them.
#include "vcl/Events.h"

#include <windef.h>

namespace standin::vcl {

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

using TWndMethod = TMethodEvent<void(TMessage& Message)>;

} // namespace standin::vcl
