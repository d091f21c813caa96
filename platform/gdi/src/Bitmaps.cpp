// Bitmaps: device-dependent ones in a context's format, DIB sections the program addresses,
// and the colour tables of index formats.
#include "Bitmaps.h"

#include "DibFormat.h"
#include <gdi/Bitmaps.h>

#include <machine/Machine.h>

#include <cstring>
#include <new>

namespace standin::gdi {

// Every creator below ends here, so the limits on size and memory are kept in one place. The
// handle table takes ownership, and the pointer returned is a view of the entry it holds.
Bitmap* newBitmap(const machine::PixelFormat& format, int width, int height, bool dib,
                  bool bottomUp, std::span<const uint32_t> colors) {
    if (width < 1 || height < 1 || width > gdi::kMaxBitmapSide || height > gdi::kMaxBitmapSide)
        return nullptr;
    // The row size is rounded up to a multiple of four: 5 pixels of 24 bits take 15 bytes, and (15
    // + 3) & ~3 gives 16. The 64-bit type keeps the product with the height from overflowing
    // before it is compared with the cap.
    const int64_t stride = (format.rowBytes(width) + 3) & ~int64_t(3);
    if (stride * height > gdi::kMaxBitmapBytes) return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    try {
        bitmap->memory.assign(size_t(stride) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    bitmap->format = format;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->stride = int(stride);
    bitmap->dib = dib;
    bitmap->bottomUp = bottomUp;
    // Decided from the colours passed in: a 1-bit bitmap given a colour table counts as an
    // ordinary index bitmap, even if the table is just black and white.
    bitmap->monochrome = format.bitsPerPixel == 1 && colors.empty();
    if (format.palettised()) bitmap->colors.assign(colors.begin(), colors.end());
    return HandleTable::instance().add(std::move(bitmap));
}

} // namespace standin::gdi

namespace {

// Device-dependent bitmaps take the display's format of their depth.
std::optional<standin::machine::PixelFormat> ddbFormat(UINT bits) {
    // These two depths are index formats whatever the display supports; the others must be valid
    // display depths and take the display's channel layout.
    if (bits == 1 || bits == 4) return standin::machine::PixelFormat::indexed(int(bits));
    if (!standin::machine::Display::validDepth(int(bits))) return std::nullopt;
    return standin::machine::Machine::current().display().formatOf(int(bits));
}

HBITMAP handleOf(standin::gdi::Bitmap* b) {
    return b ? HBITMAP(b->handle) : nullptr;
}

} // namespace

namespace standin::gdi {

// Makes a bottom-up DIB from an image. The format, pitch and buffer size are checked before
// anything is allocated, because the copy below trusts them; zero or oversized sides are left for
// newBitmap to refuse.
HBITMAP createBitmap(const machine::Image& image) {
    const machine::PixelFormat& f = image.format;
    const uint32_t masks[3] = {f.redMask, f.greenMask, f.blueMask};
    const bool depthKnown = f.bitsPerPixel == 1 || f.bitsPerPixel == 4 || f.bitsPerPixel == 8 ||
                            (f.bitsPerPixel == 24 && f == machine::PixelFormat::bgr24()) ||
                            gdi::dibFormat(f.bitsPerPixel, BI_BITFIELDS, masks);
    if (!depthKnown || image.height < 0 || image.pitch < f.rowBytes(image.width) ||
        image.bits.size() < size_t(image.pitch) * size_t(image.height))
        return nullptr;
    gdi::Bitmap* b =
        gdi::newBitmap(image.format, image.width, image.height, true, true, image.palette);
    if (!b) return nullptr;
    machine::PixelBuffer to = b->view();
    // Only the bytes that hold pixels are copied, row by row, since the image's pitch and the
    // bitmap's padded stride may differ.
    const size_t bytes = size_t(image.format.rowBytes(image.width));
    for (int y = 0; y < image.height; ++y) std::memcpy(to.row(y), image.row(y), bytes);
    return handleOf(b);
}

// The pixels alias the bitmap's own memory, so they are good only while the bitmap lives; the
// colours are a copy. An unknown handle leaves both outputs untouched.
bool bitmapPixels(HBITMAP bitmap, machine::PixelBuffer& pixels, std::vector<uint32_t>& colors) {
    gdi::Bitmap* b = HandleTable::instance().find<gdi::Bitmap>(bitmap, Kind::Bitmap);
    if (!b) return false;
    pixels = b->view();
    colors = b->colors;
    return true;
}

} // namespace standin::gdi

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                            const void* lpBits) {
    standin::gdi::HandleTable& table = standin::gdi::HandleTable::instance();
    if (standin::machine::Machine::current().takeFault("CreateBitmap")) return nullptr;
    const std::optional<standin::machine::PixelFormat> format = ddbFormat(nBitCount);
    if (nWidth < 0 || nHeight < 0 || nPlanes != 1 || !format) return nullptr;
    // A zero side is not an error: the caller gets the shared default bitmap, and lpBits is not
    // read.
    if (nWidth == 0 || nHeight == 0) return handleOf(table.defaultBitmap());
    standin::gdi::Bitmap* b = standin::gdi::newBitmap(*format, nWidth, nHeight, false, false, {});
    if (b && lpBits) {
        // The rows handed over are padded to 16 bits.
        const int64_t sourceStride = (format->rowBytes(nWidth) + 1) & ~int64_t(1);
        const auto* src = static_cast<const uint8_t*>(lpBits);
        // Source and destination strides differ: 8 pixels of 1 bit are 1 byte, stored every 2
        // bytes in the source and every 4 here. Writing straight into memory from the top is right
        // because this bitmap is not bottom-up.
        for (int y = 0; y < nHeight; ++y)
            std::memcpy(b->memory.data() + size_t(y) * size_t(b->stride), src + y * sourceStride,
                        size_t(format->rowBytes(nWidth)));
    }
    return handleOf(b);
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    standin::gdi::HandleTable& table = standin::gdi::HandleTable::instance();
    const standin::gdi::DeviceContext* dc = table.dc(hdc);
    if (!dc || cx < 0 || cy < 0) return nullptr;
    if (standin::machine::Machine::current().takeFault("CreateCompatibleBitmap")) return nullptr;
    if (cx == 0 || cy == 0) return handleOf(table.defaultBitmap());
    const standin::gdi::Raster& r = dc->raster;
    standin::machine::PixelFormat format = r.pixels.format;
    // The palette goes along so that an index bitmap shows the same colours as the context. An
    // empty one at 1 bit makes the new bitmap monochrome; direct formats drop it.
    return handleOf(standin::gdi::newBitmap(format, cx, cy, false, false, r.palette));
}

HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                                HANDLE hSection, DWORD offset) {
    // Cleared before any check, so that every failure leaves the caller with a null pointer.
    if (ppvBits) *ppvBits = nullptr;
    if (!pbmi || usage != DIB_RGB_COLORS || hSection || offset) return nullptr;
    if (hdc && !standin::gdi::HandleTable::instance().dc(hdc)) return nullptr;
    const BITMAPINFOHEADER& h = pbmi->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return nullptr;
    // INT32_MIN is refused because the negation for top-down heights below would overflow.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) return nullptr;
    // Bit fields follow a plain header and lie inside the larger ones; colours follow the header.
    const auto* base = reinterpret_cast<const uint8_t*>(pbmi);
    const uint8_t* after = base + h.biSize;
    uint32_t masks[3] = {};
    if (h.biCompression == BI_BITFIELDS)
        std::memcpy(masks, h.biSize > sizeof(BITMAPINFOHEADER) ? base + 40 : after, sizeof masks);
    const std::optional<standin::machine::PixelFormat> format =
        standin::gdi::dibFormat(h.biBitCount, h.biCompression, masks);
    if (!format) return nullptr;
    std::vector<uint32_t> colors;
    if (format->palettised()) {
        const DWORD most = DWORD(1) << h.biBitCount;
        // Zero colours used means a full table, 256 entries at 8 bits. A larger count than the
        // depth can index is refused before any entry is read.
        const DWORD count = h.biClrUsed ? h.biClrUsed : most;
        if (count > most) return nullptr;
        for (DWORD i = 0; i < count; ++i) {
            RGBQUAD q;
            std::memcpy(&q, after + 4 * i, sizeof q);
            colors.push_back(uint32_t(q.rgbRed) << 16 | uint32_t(q.rgbGreen) << 8 | q.rgbBlue);
        }
    }
    if (standin::machine::Machine::current().takeFault("CreateDIBSection")) return nullptr;
    const bool bottomUp = h.biHeight > 0;
    // The sign gives only the row order: -480 becomes 480 rows stored top-down.
    const int height = bottomUp ? h.biHeight : -h.biHeight;
    standin::gdi::Bitmap* b = standin::gdi::newBitmap(*format, h.biWidth, height, true, bottomUp, colors);
    // The program writes through this pointer from now on, so memory must not be resized or
    // replaced while the bitmap lives.
    if (b && ppvBits) *ppvBits = b->memory.data();
    return handleOf(b);
}

UINT WINAPI GetDIBColorTable(HDC hdc, UINT iStart, UINT cEntries, RGBQUAD* prgbq) {
    const standin::gdi::DeviceContext* dc = standin::gdi::HandleTable::instance().dc(hdc);
    if (!dc || !dc->bitmap || !dc->bitmap->dib || !prgbq) return 0;
    const std::vector<uint32_t>& colors = dc->bitmap->colors;
    if (iStart >= colors.size()) return 0;
    // The check above keeps the subtraction from wrapping. With 256 colours, a start of 250 and 20
    // entries asked for, 6 are written and returned.
    const UINT n = std::min<UINT>(cEntries, UINT(colors.size()) - iStart);
    for (UINT i = 0; i < n; ++i) {
        const uint32_t c = colors[iStart + i];
        prgbq[i] = {BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0};
    }
    return n;
}
