#pragma once
// PCX pictures: run-length encoded images of 16 colours (four bit planes), 256 colours (one byte
// plane, palette at the end of the file) or 24 bits (three byte planes), converted into a BMP
// file image in memory that a bitmap then loads.
#include <vcl/Classes.h>
#include <vcl/Graphics.h>
#include <vcl/SysUtils.h>

#include <array>
#include <cstdint>
#include <vector>

class EPCXException : public standin::vcl::Exception {
public:
    using standin::vcl::Exception::Exception;
};

// A bitmap read from a PCX stream; everything else, saving included, is the bitmap's. Pictures
// load ".pcx" files with it.
class TPCXBitmap : public standin::vcl::TBitmap {
public:
    // Converts the PCX image that starts at position 0 of Stream and takes it over. The
    // converter's and the bitmap's errors pass on; the bitmap is unchanged then.
    void LoadFromStream(standin::vcl::TStream* Stream) override;
    // Copies made by pictures stay PCX bitmaps.
    standin::vcl::TGraphicClass GraphicClass() const override {
        return standin::vcl::TGraphicClass::Of<TPCXBitmap>();
    }
};

// Raises EPCXException with message 1 (not a PCX file), 2 (one plane of 1 or 2 bits) or 3 (any
// other unsupported form).
[[noreturn]] void PCXError(int Number);

// The largest picture converted, in pixels.
inline constexpr int64_t PCXMaxPixels = 16777216;

// Converts one PCX stream into a BMP image. A file that is not a PCX of a supported kind, whose
// size is out of bounds, or whose scan lines end before the last line raises EPCXException;
// nothing is allocated for the image before its header passed.
class TPCX256 : public standin::vcl::TPersistent {
public:
    TPCX256();
    ~TPCX256() override;

    // Converts the PCX image that starts at position 0 of Source; the BMP is then in the output,
    // rewound.
    void LoadFromStream(standin::vcl::TStream* Source);
    // Puts the whole BMP into Stream, which it replaces.
    void SaveToStream(standin::vcl::TMemoryStream* Stream);

private:
    enum class TImageKind : uint16_t { Colours16, Colours256, Bits24 };

    void checkHeader();
    void readPalette();
    uint8_t ReadByte();
    void DecodeLine();
    void StoreLine(const uint8_t* Row, int Bytes);
    void writeHeaders(int BitCount, int64_t RowSize, int Colours);
    int width() const;
    int height() const;

    std::array<uint8_t, 8192> FInput{};
    std::array<uint8_t, 768> FPalette{};
    std::vector<uint8_t> FLine; // one decoded scan line, all planes, and a run carried past it
    int FBufferPosition = 0;
    int FBufferFill = 0;
    uint16_t FCarriedCount = 0;
    uint8_t FLastByte = 0;
    TImageKind FImageKind = TImageKind::Colours256;
    standin::vcl::TStream* FSource = nullptr;
    standin::vcl::TMemoryStream* FOutput;
    std::array<uint8_t, 128> FHeader{};
    std::vector<std::vector<uint8_t>> FLines; // converted rows, in decoding order
};

// Pictures know ".pcx" files (the runtime's start-up).
void RegisterPCXFormat();
