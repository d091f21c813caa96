#pragma once
// The conversion of a frame for presentation: every depth of the display to 32-bit pixels laid
// out as the 32-bit display format (B, G, R, unused).
#include <machine/Display.h>
#include <machine/PixelFormat.h>

#include <cstdint>

namespace standin::host {

// Converts src into dst (rows of dstPitch bytes, src.width pixels each); 8-bit pixels go
// through palette.
void convertFrame(const machine::PixelBuffer& src, const machine::Palette& palette, uint8_t* dst,
                  int dstPitch);

} // namespace standin::host
