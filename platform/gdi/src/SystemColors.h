#pragma once
#include <windef.h>

namespace standin::gdi {

constexpr int kSysColorCount = 25;
// The colour of a COLOR_ index, or CLR_INVALID's value (0xFFFFFFFF) for an unknown index.
COLORREF sysColor(int index);

} // namespace standin::gdi
