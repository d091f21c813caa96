/*
 * Turns BMP bytes into an image and pixel buffers into BMP bytes. Decoding goes strictly forward:
 * headers, masks, colour table and pixel range are each checked against the file's size before
 * they are read, and memory for pixels is allocated only after that. Encoding fixes the target
 * format and colour table first, because the header's offsets depend on them, then appends the
 * rows from the bottom up. Both build their result in a local object and move it to the caller at
 * the end, so a refusal leaves the output as it was.
 */
#include <gdi/BmpCodec.h>

#include "BmpRunLength.h"
#include "DibFormat.h"
#include <gdi/Bitmaps.h>
#include <gdi/Colors.h>

#include <wingdi.h>

#include <algorithm>
#include <optional>

namespace standin::gdi {
namespace {

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint64_t kInfoHeaderSize = 40;

uint16_t u16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
// Each byte is widened before its shift; as a plain int, a top byte of 128 or more would overflow
// when shifted by 24. Assembling by bytes also needs no alignment in the file.
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Writes the low byte first and drops everything above 16 bits, which put32 relies on when it
// passes the whole value.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v);
    put16(out, v >> 16);
}

// Bytes of a stored row: rows are padded to whole 32-bit words.
uint64_t storedRowBytes(uint64_t width, int bits) {
    // 5 pixels of 24 bits are 120 bits; (120 + 31) / 32 is 4 words, so 16 bytes.
    return (width * uint64_t(bits) + 31) / 32 * 4;
}

bool refuse(std::string& error, const char* reason) {
    error = reason;
    return false;
}

} // namespace

bool decodeBmp(std::span<const uint8_t> file, machine::Image& image, std::string& error) {
    const uint64_t size = file.size();
    const uint8_t* d = file.data();
    if (size < kFileHeaderSize + kInfoHeaderSize) return refuse(error, "truncated header");
    if (d[0] != 'B' || d[1] != 'M') return refuse(error, "not a BMP file");
    const uint64_t pixelOffset = u32(d + 10);

    const uint8_t* h = d + kFileHeaderSize;
    const uint64_t headerSize = u32(h);
    if (headerSize != 40 && headerSize != 108 && headerSize != 124)
        return refuse(error, "unsupported info header size");
    // The first size check covered only a 40-byte header, so the larger ones need their own.
    if (kFileHeaderSize + headerSize > size) return refuse(error, "truncated header");
    const int32_t width = int32_t(u32(h + 4));
    const int32_t height = int32_t(u32(h + 8));
    const int planes = u16(h + 12);
    const int bits = u16(h + 14);
    const uint32_t compression = u32(h + 16);
    const uint64_t sizeImage = u32(h + 20);
    const uint64_t colorsUsed = u32(h + 32);

    // A negative height means top-down rows. INT32_MIN is refused, so every height that passes can
    // be negated in 32 bits.
    if (width <= 0 || height == 0 || height == INT32_MIN) return refuse(error, "bad dimensions");
    const int64_t rows = height < 0 ? -int64_t(height) : height;
    if (width > kMaxBitmapSide || rows > kMaxBitmapSide) return refuse(error, "too large");
    if (planes != 1) return refuse(error, "bad plane count");

    // Bit fields follow a plain info header, and lie inside the larger ones.
    uint64_t tableOffset = kFileHeaderSize + headerSize;
    uint32_t masks[3] = {};
    if (compression == BI_BITFIELDS) {
        const uint64_t maskOffset = kFileHeaderSize + kInfoHeaderSize;
        if (maskOffset + 12 > size) return refuse(error, "truncated header");
        for (int i = 0; i < 3; ++i) masks[i] = u32(d + maskOffset + 4 * i);
        // The masks start at byte 54 in either case, but only after a plain header do they push
        // the table back, to byte 66. A 108-byte header already contains them, and its table
        // starts at 122.
        if (headerSize == kInfoHeaderSize) tableOffset += 12;
    }
    const std::optional<machine::PixelFormat> runLength = runLengthFormat(bits, compression);
    const std::optional<machine::PixelFormat> format =
        runLength ? runLength : gdi::dibFormat(bits, compression, masks);
    if (!format) return refuse(error, "unsupported bit count or compression");
    if (runLength && height < 0) return refuse(error, "top-down run-length bitmap");

    const uint64_t maxColors = format->palettised() ? uint64_t(1) << bits : 0;
    uint64_t colorCount = colorsUsed;
    if (format->palettised()) {
        // Zero stands for the full table, 16 colours at 4 bits. A smaller count is kept, and
        // pixels are later checked against it.
        if (colorCount == 0) colorCount = maxColors;
        if (colorCount > maxColors) return refuse(error, "bad colour count");
    } else if (colorCount > 256) {
        return refuse(error, "bad colour count");
    }
    const uint64_t tableEnd = tableOffset + 4 * colorCount;
    if (tableEnd > size) return refuse(error, "truncated colour table");
    // A gap between table and pixels is accepted, an overlap is not. The upper limit also keeps
    // the subtraction for available from wrapping.
    if (pixelOffset < tableEnd || pixelOffset > size) return refuse(error, "bad pixel offset");

    const uint64_t rowBytes = storedRowBytes(uint64_t(width), bits);
    const uint64_t imageBytes = rowBytes * uint64_t(rows);
    if (imageBytes > uint64_t(kMaxBitmapBytes)) return refuse(error, "too large");
    const uint64_t available = size - pixelOffset;

    machine::Image decoded;
    if (runLength) {
        // The size of the compressed stream, or 0: the rest of the file.
        if (sizeImage > available) return refuse(error, "truncated pixel data");
        decoded.allocate(*format, width, int(rows));
        if (!decodeRunLength({d + pixelOffset, sizeImage != 0 ? sizeImage : available},
                             uint32_t(colorCount), decoded, error))
            return false;
    } else {
        // Zero is accepted as not given, and a larger size is harmless because only imageBytes are
        // read.
        if (sizeImage != 0 && sizeImage < imageBytes) return refuse(error, "bad image size");
        if (imageBytes > available) return refuse(error, "truncated pixel data");
        decoded.allocate(*format, width, int(rows));
        const uint64_t usedBytes = uint64_t(format->rowBytes(width));
        for (int64_t y = 0; y < rows; ++y) {
            // In a bottom-up file of 3 rows, image row 0 is file row 2.
            const int64_t fileRow = height > 0 ? rows - 1 - y : y;
            const uint8_t* src = d + pixelOffset + uint64_t(fileRow) * rowBytes;
            uint8_t* dst = decoded.row(int(y));
            std::copy(src, src + usedBytes, dst);
            // An index beyond a short table is refused: with 16 colours, a pixel value of 16
            // fails. Image users can then look up each pixel without a missing colour.
            if (format->palettised())
                for (int x = 0; x < width; ++x)
                    if (machine::readPixel(*format, dst, x) >= colorCount)
                        return refuse(error, "palette index out of range");
        }
    }
    for (uint64_t i = 0; i < colorCount && format->palettised(); ++i) {
        // Entries are stored blue, green, red and an unused byte, and become 0x00RRGGBB.
        const uint8_t* q = d + tableOffset + 4 * i;
        decoded.palette.push_back(uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0]);
    }
    image = std::move(decoded);
    return true;
}

bool encodeBmp(const machine::PixelBuffer& pixels, std::span<const uint32_t> colors,
               int bitsPerPixel, std::vector<uint8_t>& file, std::string& error) {
    const machine::PixelFormat& from = pixels.format;
    if (!pixels.bits || pixels.width <= 0 || pixels.height <= 0 || pixels.width > kMaxBitmapSide ||
        pixels.height > kMaxBitmapSide)
        return refuse(error, "bad dimensions");
    machine::PixelFormat to;
    switch (bitsPerPixel) {
    case 8:
        to = machine::PixelFormat::indexed(8);
        break;
    case 16:
        to = from.bitsPerPixel == 16 ? from : machine::PixelFormat::rgb565();
        break;
    case 24:
        to = machine::PixelFormat::bgr24();
        break;
    case 32:
        to = machine::PixelFormat::xrgb32();
        break;
    default:
        return refuse(error, "unsupported bit count");
    }
    // The format may come from a 16-bit source with an alpha mask. Files here carry colour
    // channels only, and the comparison with rgb555 below should depend on those alone.
    to.alphaMask = 0;
    const std::span<const uint32_t> sourceColors =
        from.palettised() ? (colors.empty() ? defaultPalette(from.bitsPerPixel) : colors)
                          : std::span<const uint32_t>{};
    std::vector<uint32_t> table;
    if (bitsPerPixel == 8) {
        // For an index source the table is the source's own colours, so 8-bit indices stay valid
        // unchanged. For a direct source it is the set of colours to match against.
        const std::span<const uint32_t> chosen = !colors.empty()     ? colors
                                                 : from.palettised() ? sourceColors
                                                                     : systemPalette();
        table.assign(chosen.begin(), chosen.begin() + std::min<size_t>(chosen.size(), 256));
    }
    // The same layout: raw values carry over, without what lies outside the colour channels.
    const bool same = from.bitsPerPixel == to.bitsPerPixel && from.redMask == to.redMask &&
                      from.greenMask == to.greenMask && from.blueMask == to.blueMask;
    // Clears bits that belong to no channel: with 5-5-5 masks, 0x8000 is written as 0.
    const uint32_t kept = to.palettised() ? 0xFFu : to.redMask | to.greenMask | to.blueMask;
    // A 16-bit file without masks is read as 5-5-5, so any other layout must store its masks and
    // be marked as bit fields.
    const bool bitfields = bitsPerPixel == 16 && to != machine::PixelFormat::rgb555();

    const uint32_t rowBytes = uint32_t(storedRowBytes(uint32_t(pixels.width), bitsPerPixel));
    const uint32_t imageBytes = rowBytes * uint32_t(pixels.height);
    // With 256 colours the pixels start at 54 + 1024 = 1078; a 5-6-5 file has 12 bytes of masks
    // and starts them at 66.
    const uint32_t offset = uint32_t(kFileHeaderSize + kInfoHeaderSize) + (bitfields ? 12 : 0) +
                            4 * uint32_t(table.size());
    std::vector<uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageBytes);
    put32(out, 0);
    put32(out, offset);
    put32(out, uint32_t(kInfoHeaderSize));
    put32(out, uint32_t(pixels.width));
    put32(out, uint32_t(pixels.height));
    put16(out, 1);
    put16(out, uint32_t(bitsPerPixel));
    put32(out, bitfields ? BI_BITFIELDS : BI_RGB);
    put32(out, imageBytes);
    put32(out, 3780); // 96 dots per inch
    put32(out, 3780);
    put32(out, uint32_t(table.size()));
    put32(out, 0);
    if (bitfields) {
        put32(out, to.redMask);
        put32(out, to.greenMask);
        put32(out, to.blueMask);
    }
    for (uint32_t c : table) put32(out, c & 0xFFFFFF);

    // One buffer serves all rows. Its padding bytes stay zero because pixels are written only up
    // to the width.
    std::vector<uint8_t> row(rowBytes, 0);
    for (int y = pixels.height - 1; y >= 0; --y) {
        const uint8_t* src = pixels.row(y);
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t raw = machine::readPixel(from, src, x);
            // Equal layouts skip the trip through RGB, which could change an index when two table
            // entries have the same colour.
            machine::writePixel(to, row.data(), x,
                                same ? raw & kept
                                     : pixelOfRgb(to, table, rgbOfPixel(from, sourceColors, raw)));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    file = std::move(out);
    return true;
}

} // namespace standin::gdi
