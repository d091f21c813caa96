#pragma once
// Device contexts on pixel memory that another layer owns (DirectDraw surfaces). The context
// draws in the memory's own format, sees the whole buffer and nothing outside it.
#include <machine/PixelFormat.h>
#include <wingdi.h>

#include <cstdint>
#include <span>

namespace standin::gdi {

// A context on pixels; palette gives the colours of an index format (0x00RRGGBB, copied), empty
// for the depth's default colours (the system palette at 8 bits). NULL when the buffer is not
// one the context can draw on. The pixels must stay valid until releaseSurfaceDC.
HDC createSurfaceDC(const machine::PixelBuffer& pixels, std::span<const uint32_t> palette = {});
// Ends a context made by createSurfaceDC; FALSE for any other handle.
BOOL releaseSurfaceDC(HDC hdc);

} // namespace standin::gdi
