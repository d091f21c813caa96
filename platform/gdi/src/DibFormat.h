#pragma once
#include <machine/PixelFormat.h>

#include <cstdint>
#include <optional>

namespace standin::gdi {

// The pixel format of a device-independent bitmap of bitCount bits with compression BI_RGB,
// or BI_BITFIELDS (16 and 32 bits) with masks[0..2] for red, green and blue: each mask one run
// of bits inside the pixel, none sharing a bit. None for anything else.
std::optional<machine::PixelFormat> dibFormat(int bitCount, uint32_t compression,
                                              const uint32_t* masks);

} // namespace standin::gdi
