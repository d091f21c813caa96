// The system palette as programs read it: the display's palette in an 8-bit mode, else the
// fixed table; and how many of its entries the system keeps for itself (from the profile).
#include "Objects.h"

#include <gdi/Colors.h>

#include <machine/Machine.h>

#include <algorithm>
#include <cstdlib>

UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT iStart, UINT cEntries,
                                    LPPALETTEENTRY pPalEntries) {
    const standin::gdi::DeviceContext* dc = standin::gdi::HandleTable::instance().dc(hdc);
    if (!dc) return 0;
    if (!pPalEntries) return 256;
    std::span<const uint32_t> colors = standin::gdi::systemPalette();
    if (dc->target == standin::gdi::DeviceContext::Target::Display &&
        dc->raster.pixels.format.bitsPerPixel == 8 && dc->raster.palette.size() >= 256)
        colors = dc->raster.palette;
    if (iStart >= 256) return 0;
    const UINT n = std::min<UINT>(cEntries, 256 - iStart);
    for (UINT i = 0; i < n; ++i) {
        const uint32_t rgb = colors[iStart + i];
        pPalEntries[i] = {BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb), 0};
    }
    return n;
}

UINT WINAPI GetSystemPaletteUse(HDC hdc) {
    if (!standin::gdi::HandleTable::instance().dc(hdc)) return SYSPAL_ERROR;
    const std::string use = standin::machine::Machine::current().profile().text("system.palette_use");
    if (use == "static") return SYSPAL_STATIC;
    if (use == "nostatic") return SYSPAL_NOSTATIC;
    if (use == "nostatic256") return SYSPAL_NOSTATIC256;
    char* end = nullptr;
    const unsigned long n = std::strtoul(use.c_str(), &end, 0);
    return !use.empty() && *end == '\0' ? UINT(n) : SYSPAL_ERROR;
}
