#pragma once
// What the GDI holds now, for leak checks.
#include <cstddef>

namespace standin::gdi {

// Device contexts of every kind not yet deleted or released.
size_t liveDeviceContexts();
// Bitmaps, pens, brushes and fonts made by the program and not deleted.
size_t liveGdiObjects();

} // namespace standin::gdi
