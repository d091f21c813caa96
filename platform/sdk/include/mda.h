#pragma once
// The text memory of the monochrome display adapter: 80 x 25 cells of 16 bits, the character in
// the low byte and its attribute in the high byte, row 0 first.
#include <cstdint>

constexpr int kMdaColumns = 80;
constexpr int kMdaRows = 25;
constexpr int kMdaCells = kMdaColumns * kMdaRows;
constexpr int kMdaBytes = kMdaCells * 2;
// Where the adapter's memory lies; the stand-in maps it there when the host allows.
constexpr uintptr_t kMdaPhysicalAddress = 0xB0000;

// The 2000 cells, mapped from the shared file behind the display (machine setting mda.file).
// They keep their values after the program ends, as a real display would.
uint16_t* MdaTextMemory();
