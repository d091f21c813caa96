#pragma once
// JPEG pictures: decoded into pixels when loaded, drawn through a bitmap made from them, saved
// back as the data they were read from.
#include "vcl/Graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace standin::vcl {

enum class TJPEGPixelFormat { jf24Bit, jf8Bit };
using enum TJPEGPixelFormat;

class TJPEGImage : public TGraphic {
public:
    // Decodes to 8 bits with a palette of the picture's own colours when the desktop had 8 bits
    // per pixel or fewer when the program started, else to 24 bits.
    TJPEGImage();
    ~TJPEGImage() override;

    TJPEGPixelFormat PixelFormat() const { return FPixelFormat; }
    // Decodes the data again in the new format.
    void SetPixelFormat(TJPEGPixelFormat Value);

    bool Empty() const override { return FData.empty(); }
    int Width() const override;
    int Height() const override;
    // EInvalidGraphic: a JPEG image keeps the size it was encoded with.
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    TGraphicClass GraphicClass() const override { return TGraphicClass::Of<TJPEGImage>(); }

    // A JPEG file from the stream's position to its end; EInvalidGraphic "JPEG error: <reason>"
    // (the image unchanged) for a corrupt, truncated or unsupported one.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // From another JPEG image: its data, decoded in this image's format.
    void Assign(TPersistent* Source) override;

protected:
    // Into a bitmap: a copy of the decoded pixels.
    void AssignTo(TPersistent* Dest) override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;

private:
    void decode(std::vector<uint8_t> data);

    std::vector<uint8_t> FData;
    TJPEGPixelFormat FPixelFormat;
    std::unique_ptr<TBitmap> FBitmap;
};

} // namespace standin::vcl
