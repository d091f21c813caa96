#pragma once
// Engine colours ($00RRGGBB) and the Windows palette entry (red, green, blue, flags).
#include <wingdi.h>

#include <cstdint>
#include <span>

uint32_t PaletteEntryToRGB(PALETTEENTRY Entry);
void PaletteEntriesToRGB(std::span<const PALETTEENTRY, 256> Entries,
                         std::span<uint32_t, 256> Colors);
PALETTEENTRY RGBToPaletteEntry(uint32_t Color);
void RGBToPaletteEntries(std::span<const uint32_t, 256> Colors,
                         std::span<PALETTEENTRY, 256> Entries);
