/*
 * Turns a PCX stream into an uncompressed bitmap file in memory and lets the ordinary bitmap class
 * load that. A load checks the header, reads the palette a 256-colour file may carry at its end,
 * unpacks the scan lines from top to bottom, then writes headers and rows bottom-up. The header,
 * the input buffer and a run carried from one line to the next are shared state, so these steps
 * must keep their order. The source must be seekable and is read from its absolute start, whatever
 * its position on entry.
 */
#include "PCX.h"

#include <algorithm>
#include <memory>

using namespace standin::vcl;

namespace {

// Offsets of the header fields used.
constexpr int Manufacturer = 0, Version = 1, Encoding = 2, BitsPerPixel = 3, XMin = 4, YMin = 6,
              XMax = 8, YMax = 10, HeaderPalette = 16, Planes = 65, BytesPerLine = 66;
// The marker before the palette of a 256-colour file, and the smallest file that can hold both
// a header and that palette.
constexpr uint8_t PaletteMarker = 12;
// 128 header bytes, then the marker and 256 colours of 3 bytes: 1 + 768 = 769.
constexpr int64_t SmallestWithPalette = 128 + 769;
// A run adds at most 63 bytes, so a line overshoots by at most 62.
constexpr int MaxRun = 63;

// Low byte first and signed: 3F 01 gives 319, FF FF gives -1.
int16_t int16At(const std::array<uint8_t, 128>& h, int at) {
    return int16_t(uint16_t(h[size_t(at)] | h[size_t(at) + 1] << 8));
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

// Never returns; callers rely on that and carry on without a check of their own.
void PCXError(int Number) {
    switch (Number) {
    case 1:
        throw EPCXException("This is not a valid PCX image file.");
    case 2:
        throw EPCXException("This is not a 16, 256 or 24bit color PCX image file.");
    default:
        throw EPCXException(
            "PCX file is in wrong format - It must be an EGA, VGA, MCGA or 24bit image.");
    }
}

TPCX256::TPCX256() : FOutput(new TMemoryStream) {}

TPCX256::~TPCX256() {
    delete FOutput;
}

// Both edges belong to the image, so 0..319 is 320 pixels. Bad edges can give zero or less, which
// checkHeader rejects.
int TPCX256::width() const {
    return int(int16At(FHeader, XMax)) - int16At(FHeader, XMin) + 1;
}
int TPCX256::height() const {
    return int(int16At(FHeader, YMax)) - int16At(FHeader, YMin) + 1;
}

void TPCX256::checkHeader() {
    FSource->Seek(0, soFromBeginning);
    if (FSource->Read(FHeader.data(), int(FHeader.size())) != int(FHeader.size())) PCXError(1);
    if (FHeader[Manufacturer] != 10 || FHeader[Encoding] != 1) PCXError(1);
    const int planes = FHeader[Planes], bits = FHeader[BitsPerPixel];
    if (planes == 3 && bits == 8)
        FImageKind = TImageKind::Bits24;
    else if (planes == 4 && bits == 1)
        FImageKind = TImageKind::Colours16;
    else if (planes == 1 && (bits == 1 || bits == 2))
        PCXError(2);
    else if (planes == 1 && bits == 8)
        FImageKind = TImageKind::Colours256;
    else
        PCXError(3);
    // The size must be a picture, within bounds, and each plane's line must hold a whole row.
    const int64_t w = width(), h = height();
    const int64_t bytesPerLine = FHeader[BytesPerLine] | FHeader[BytesPerLine + 1] << 8;
    // Despite its name this counts pixels: with one bit per plane a byte holds 8, so 80 bytes
    // cover 640.
    const int64_t bitsPerLine = bytesPerLine * (bits == 1 ? 8 : 1);
    // The product needs 64 bits, as each side can reach 65536. Later loops index rows by width
    // without further tests and depend on this check.
    if (w < 1 || h < 1 || w * h > PCXMaxPixels || bitsPerLine < w) PCXError(3);
}

void TPCX256::readPalette() {
    const int64_t size = FSource->Size();
    if (size < SmallestWithPalette) return;
    FSource->Seek(size - 769, soFromBeginning);
    uint8_t marker = 0;
    // Without the marker the palette stays all zero, as LoadFromStream left it; a short read is
    // wiped so that no partial palette survives.
    if (FSource->Read(&marker, 1) == 1 && marker == PaletteMarker &&
        FSource->Read(FPalette.data(), int(FPalette.size())) != int(FPalette.size()))
        FPalette.fill(0);
}

uint8_t TPCX256::ReadByte() {
    if (FBufferPosition == FBufferFill) {
        FBufferFill = std::max(FSource->Read(FInput.data(), int(FInput.size())), 0);
        FBufferPosition = 0;
        // The scan lines end before the picture does.
        if (FBufferFill == 0) PCXError(1);
    }
    // Kept because a run's value is the last byte read, and DecodeLine needs it again when the run
    // crosses into the next line.
    FLastByte = FInput[size_t(FBufferPosition++)];
    return FLastByte;
}

// Unpacks one line of all planes together. A run may cross the line's end: with 100 bytes wanted,
// 90 filled and a run of 20, 10 are carried and open the next line. A carry longer than a whole
// line skips the loop and passes its remainder on.
void TPCX256::DecodeLine() {
    const int total = FHeader[Planes] * (FHeader[BytesPerLine] | FHeader[BytesPerLine + 1] << 8);
    int filled = FCarriedCount;
    std::fill_n(FLine.begin(), filled, FLastByte);
    while (filled < total) {
        const uint8_t b = ReadByte();
        // Two set top bits mark a run with its length in the low six: C5 20 means five bytes of
        // 20. A literal of C0 or more therefore has to be stored as a run.
        if (b >= 0xC0) {
            const int n = b & 0x3F;
            const uint8_t v = ReadByte();
            std::fill_n(FLine.begin() + filled, n, v);
            filled += n;
        } else {
            FLine[size_t(filled++)] = b;
        }
    }
    FCarriedCount = uint16_t(filled - total);
}

void TPCX256::StoreLine(const uint8_t* Row, int Bytes) {
    FLines.emplace_back(Row, Row + Bytes);
}

void TPCX256::writeHeaders(int BitCount, int64_t RowSize, int Colours) {
    const uint32_t paletteBytes = uint32_t(Colours) * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header; with 16 colours the pixels start
    // at 54 + 64 = 118.
    put32(out, uint32_t(54 + paletteBytes + RowSize * height()));
    put32(out, 0);
    put32(out, 54 + paletteBytes);
    put32(out, 40);
    put32(out, uint32_t(width()));
    // A positive height means the rows are stored bottom-up, which the writing loop in
    // LoadFromStream must match.
    put32(out, uint32_t(height()));
    put16(out, 1);
    put16(out, uint16_t(BitCount));
    put32(out, 0);   // no compression
    put32(out, 0);   // image size
    put32(out, 143); // pixels per metre
    put32(out, 143);
    put32(out, 0); // colours used
    put32(out, 0); // colours important
    const uint8_t* rgb = Colours == 16 ? FHeader.data() + HeaderPalette : FPalette.data();
    for (int i = 0; i < Colours; ++i) {
        out.push_back(rgb[3 * i + 2]);
        out.push_back(rgb[3 * i + 1]);
        out.push_back(rgb[3 * i]);
        out.push_back(0);
    }
    FOutput->WriteBuffer(out.data(), int(out.size()));
}

void TPCX256::LoadFromStream(TStream* Source) {
    FSource = Source;
    FLines.clear();
    FOutput->Clear();
    FPalette.fill(0);
    checkHeader();
    if (FImageKind == TImageKind::Colours256 && FHeader[Version] == 5) readPalette();
    // Needed even after the header was read, since readPalette may have moved to the end of the
    // stream.
    FSource->Seek(128, soFromBeginning);
    FCarriedCount = 0;
    FBufferPosition = FBufferFill = 0;

    const int w = width(), h = height();
    const int bytesPerLine = FHeader[BytesPerLine] | FHeader[BytesPerLine + 1] << 8;
    // The spare bytes take the overshoot of a run that starts on the line's last byte.
    FLine.assign(size_t(FHeader[Planes]) * size_t(bytesPerLine) + MaxRun, 0);
    FLines.reserve(size_t(h));

    int bitCount = 0, rowBytes = 0;
    std::vector<uint8_t> row;
    switch (FImageKind) {
    case TImageKind::Colours16: {
        bitCount = 4, rowBytes = (w + 1) / 2;
        std::vector<uint8_t> pixels(size_t(bytesPerLine) * 8);
        row.resize(size_t(rowBytes));
        for (int y = 0; y < h; ++y) {
            DecodeLine();
            std::fill(pixels.begin(), pixels.end(), 0);
            for (int p = 0; p < 4; ++p)
                for (int k = 0; k < bytesPerLine; ++k) {
                    const uint8_t b = FLine[size_t(p * bytesPerLine + k)];
                    // Plane p supplies bit p of the colour number, leftmost pixel in the top bit:
                    // set in planes 0 and 2 only, a pixel gets colour 5.
                    for (int bit = 0; bit < 8; ++bit)
                        pixels[size_t(8 * k + bit)] |= uint8_t(((b >> (7 - bit)) & 1) << p);
                }
            std::fill(row.begin(), row.end(), 0);
            for (int x = 0; x < w; ++x)
                row[size_t(x / 2)] |= uint8_t(x % 2 ? pixels[size_t(x)] : pixels[size_t(x)] << 4);
            // StoreLine copies the row, so the same buffer can serve the next line.
            StoreLine(row.data(), rowBytes);
        }
        break;
    }
    case TImageKind::Colours256:
        bitCount = 8, rowBytes = w;
        for (int y = 0; y < h; ++y) {
            DecodeLine();
            // Only the image's width is kept; padding at the end of the scan line is dropped.
            StoreLine(FLine.data(), rowBytes);
        }
        break;
    case TImageKind::Bits24:
        bitCount = 24, rowBytes = 3 * w;
        row.resize(size_t(rowBytes));
        for (int y = 0; y < h; ++y) {
            DecodeLine();
            for (int x = 0; x < w; ++x) {
                // The planes come as red, green, blue, while a bitmap wants blue first.
                row[size_t(3 * x)] = FLine[size_t(2 * bytesPerLine + x)];
                row[size_t(3 * x + 1)] = FLine[size_t(bytesPerLine + x)];
                row[size_t(3 * x + 2)] = FLine[size_t(x)];
            }
            StoreLine(row.data(), rowBytes);
        }
        break;
    }

    // Bitmap rows are padded to a multiple of 4 bytes: 15 becomes 16, and 16 stays.
    const int64_t rowSize = (int64_t(rowBytes) + 3) & ~int64_t(3);
    writeHeaders(bitCount, rowSize, bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0);
    // Sized in advance so that skipping the padding, also after the last row, stays inside the
    // stream.
    FOutput->SetSize(FOutput->Size() + rowSize * h);
    for (int y = h - 1; y >= 0; --y) {
        FOutput->WriteBuffer(FLines[size_t(y)].data(), rowBytes);
        FOutput->Seek(rowSize - rowBytes, soFromCurrent);
    }
    FLines.clear();
    FOutput->SetPosition(0);
}

void TPCX256::SaveToStream(TMemoryStream* Stream) {
    FOutput->SetPosition(0);
    Stream->LoadFromStream(FOutput);
}

void TPCXBitmap::LoadFromStream(TStream* Stream) {
    const auto bitmap = std::make_unique<TBitmap>();
    const auto converter = std::make_unique<TPCX256>();
    const auto bmp = std::make_unique<TMemoryStream>();
    converter->LoadFromStream(Stream);
    converter->SaveToStream(bmp.get());
    bmp->SetPosition(0);
    bitmap->LoadFromStream(bmp.get());
    // Assigned last, so a file that fails to convert leaves this bitmap as it was.
    Assign(bitmap.get());
}

void RegisterPCXFormat() {
    TPicture::RegisterFileFormat("pcx", "PCX", TGraphicClass::Of<TPCXBitmap>());
}
