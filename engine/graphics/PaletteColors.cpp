/*
 * Converts between $00RRGGBB colours and palette entries by shifting channels, singly or for a
 * full palette of 256.
 */
#include "PaletteColors.h"

uint32_t PaletteEntryToRGB(PALETTEENTRY Entry) {
    return uint32_t(Entry.peRed) << 16 | uint32_t(Entry.peGreen) << 8 | Entry.peBlue;
}

void PaletteEntriesToRGB(std::span<const PALETTEENTRY, 256> Entries,
                         std::span<uint32_t, 256> Colors) {
    for (size_t i = 0; i < 256; ++i) Colors[i] = PaletteEntryToRGB(Entries[i]);
}

// The flags become 0 and the colour's top byte is dropped: 0x123456 gives {0x12, 0x34, 0x56, 0}.
PALETTEENTRY RGBToPaletteEntry(uint32_t Color) {
    return {BYTE(Color >> 16), BYTE(Color >> 8), BYTE(Color), 0};
}

void RGBToPaletteEntries(std::span<const uint32_t, 256> Colors,
                         std::span<PALETTEENTRY, 256> Entries) {
    for (size_t i = 0; i < 256; ++i) Entries[i] = RGBToPaletteEntry(Colors[i]);
}
