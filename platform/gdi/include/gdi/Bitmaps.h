#pragma once
// Bitmaps for the layers above the GDI: pictures decoded elsewhere become bitmaps, and a bitmap's
// pixels can be read and saved.
#include <machine/Image.h>
#include <wingdi.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace standin::gdi {

// The largest bitmap: pixels a side, and bytes of pixel memory.
constexpr int kMaxBitmapSide = 16384;
constexpr int64_t kMaxBitmapBytes = int64_t(256) << 20;

// A DIB section with a copy of image: its depth, masks and colour table. NULL for an image that
// is empty, too large or of a depth bitmaps do not have.
HBITMAP createBitmap(const machine::Image& image);
// The pixels of a bitmap, top row first, and the colours of its indices (empty: the depth's
// default colours). False for any other handle. The view lasts until the bitmap is deleted.
bool bitmapPixels(HBITMAP bitmap, machine::PixelBuffer& pixels, std::vector<uint32_t>& colors);

// Names a file the program ships as bitmap resource name of module, which
// LoadImageA(module, name, IMAGE_BITMAP, 0, 0, ...) then loads. Names compare without regard to
// case; a resource number n (MAKEINTRESOURCE) is named "#n".
void registerBitmapResource(HINSTANCE module, std::string_view name, std::string path);

} // namespace standin::gdi
