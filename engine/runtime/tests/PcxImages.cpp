/*
 * Writes a PCX file from a pixel function, and separately the rows a reader should get from it.
 * encodePcx fills a 128-byte header, lays each row out in planes with scanLine and packs it with
 * encodeRuns. expectedRows asks the same pixel function but arranges the values in BMP order, so
 * neither result depends on the other.
 */
#include "PcxImages.h"

// Bytes of one plane's row. A set bytesPerLine wins; otherwise 17 pixels at 1 bit need 3 bytes and
// become 4.
int PcxPicture::lineBytes() const {
    if (bytesPerLine) return bytesPerLine;
    const int bytes = bits == 1 ? (width + 7) / 8 : width;
    return (bytes + 1) & ~1;
}

namespace {

void put16(Bytes& b, int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// The bytes of scan line y, all planes one after another.
Bytes scanLine(const PcxPicture& p, int y) {
    const int bpl = p.lineBytes();
    Bytes line(size_t(p.planes * bpl), 0);
    for (int x = 0; x < p.width; ++x) {
        const uint32_t v = p.pixel(x, y);
        if (p.planes == 4) {
            // Plane 0 takes the lowest bit of the index, and the leftmost pixel is the top bit of
            // its byte: index 5 at x = 9 sets 0x40 in byte 1 of planes 0 and 2.
            for (int plane = 0; plane < 4; ++plane)
                if (v >> plane & 1) line[size_t(plane * bpl + x / 8)] |= uint8_t(0x80 >> (x % 8));
        } else if (p.planes == 3) {
            line[size_t(x)] = uint8_t(v >> 16);
            line[size_t(bpl + x)] = uint8_t(v >> 8);
            line[size_t(2 * bpl + x)] = uint8_t(v);
        } else {
            line[size_t(x)] = uint8_t(v);
        }
    }
    return line;
}

void encodeRuns(Bytes& out, const Bytes& data) {
    for (size_t i = 0; i < data.size();) {
        size_t n = 1;
        while (i + n < data.size() && data[i + n] == data[i] && n < 63) ++n;
        // A byte from 0xC0 up would read as a count, so even a single one is written as a run:
        // 0xC5 becomes C1 C5. The count has six bits, so 70 equal bytes become runs of 63 and 7.
        if (n == 1 && data[i] < 0xC0) {
            out.push_back(data[i]);
        } else {
            out.push_back(uint8_t(0xC0 | n));
            out.push_back(data[i]);
        }
        i += n;
    }
}

} // namespace

Bytes encodePcx(const PcxPicture& p) {
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = uint8_t(p.version);
    b[2] = 1;
    b[3] = uint8_t(p.bits);
    Bytes field;
    // The maximum corner is inclusive: xmin 10 with width 5 gives 14.
    for (int v : {p.xmin, p.ymin, p.xmin + p.width - 1, p.ymin + p.height - 1}) put16(field, v);
    std::copy(field.begin(), field.end(), b.begin() + 4);
    std::copy(p.headerPalette.begin(), p.headerPalette.end(), b.begin() + 16);
    b[65] = uint8_t(p.planes);
    b[66] = uint8_t(p.lineBytes());
    b[67] = uint8_t(p.lineBytes() >> 8);
    Bytes all;
    for (int y = 0; y < p.height; ++y) {
        const Bytes line = scanLine(p, y);
        if (p.runsAcrossLines)
            all.insert(all.end(), line.begin(), line.end());
        else
            encodeRuns(b, line);
    }
    if (p.runsAcrossLines) encodeRuns(b, all);
    if (p.planes == 1 && p.bits == 8 && p.endPalette) {
        b.push_back(12);
        b.insert(b.end(), p.palette.begin(), p.palette.end());
    }
    return b;
}

std::vector<Bytes> expectedRows(const PcxPicture& p) {
    std::vector<Bytes> rows;
    for (int y = 0; y < p.height; ++y) {
        Bytes row;
        for (int x = 0; x < p.width; ++x) {
            const uint32_t v = p.pixel(x, y);
            if (p.planes == 4) {
                // An even x starts a byte with the high nibble, and the odd x after it fills the
                // low one. An odd width leaves the last low nibble zero.
                if (x % 2 == 0)
                    row.push_back(uint8_t(v << 4));
                else
                    row.back() |= uint8_t(v & 15);
            } else if (p.planes == 3) {
                row.push_back(uint8_t(v));
                row.push_back(uint8_t(v >> 8));
                row.push_back(uint8_t(v >> 16));
            } else {
                row.push_back(uint8_t(v));
            }
        }
        rows.push_back(row);
    }
    return rows;
}
