/*
 * Holds a JPEG picture as the bytes of its file together with the bitmap decoded from them.
 * Loading, assigning from another JPEG image and changing the pixel format all pass through
 * decode, which replaces bytes and bitmap together and only after decoding has succeeded. Drawing
 * and size queries use the bitmap, while saving writes the stored bytes. The default pixel format
 * follows the desktop's colour depth, which a startup hook records before the program runs.
 */
#include "JpegDecoder.h"

#include "vcl/Exceptions.h"
#include "vcl/Jpeg.h"
#include "vcl/Startup.h"

#include <kernel32/Modules.h>
#include <machine/Image.h>
#include <machine/PerMachine.h>
#include <windows.h>

#include <algorithm>
#include <optional>

namespace standin::vcl {
namespace {

// The longest JPEG file read.
constexpr int64_t kMaxJpegFileBytes = int64_t(256) << 20;

// The desktop's depth when the class library started: asked of the screen before the program's
// WinMain (a program may switch the display to a mode of its own before its first JPEG image);
// on a machine that ran no entry (tests), at its first JPEG image.
machine::PerMachine<std::optional<int>> g_desktopDepth;

void readDesktopDepth() {
    const HDC screen = GetDC(nullptr);
    g_desktopDepth.get() = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
}

int desktopDepthAtStart() {
    // The depth is read only if the hook has not recorded it, and later calls keep that first
    // answer.
    if (!g_desktopDepth.get()) readDesktopDepth();
    return *g_desktopDepth.get();
}

} // namespace

void start() {
    kernel32::addProgramStartup(readDesktopDepth);
}

// A desktop of 8 bits or fewer gets palette pictures; 16 or 32 bits gets 24-bit ones.
TJPEGImage::TJPEGImage() : FPixelFormat(desktopDepthAtStart() <= 8 ? jf8Bit : jf24Bit) {}

TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::Width() const {
    return FBitmap ? FBitmap->Width() : 0;
}

int TJPEGImage::Height() const {
    return FBitmap ? FBitmap->Height() : 0;
}

void TJPEGImage::SetWidth(int) {
    throw EInvalidGraphic(SChangeJpegSize);
}

void TJPEGImage::SetHeight(int) {
    throw EInvalidGraphic(SChangeJpegSize);
}

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat Value) {
    if (Value == FPixelFormat) return;
    FPixelFormat = Value;
    if (!FData.empty()) decode(FData);
}

// The parameter is a copy of its own, so passing FData is fine even though FData is assigned at
// the end. If decoding fails, the exception leaves the previous bytes and bitmap in place.
void TJPEGImage::decode(std::vector<uint8_t> data) {
    machine::Image image;
    std::string error;
    const JpegOutput output = FPixelFormat == jf8Bit ? JpegOutput::Palette256 : JpegOutput::Rgb24;
    if (!decodeJpeg(data.data(), data.size(), output, image, error))
        throw EInvalidGraphic(SJpegError, {error});
    auto bitmap = std::make_unique<TBitmap>();
    // The bitmap format must match the output asked of decodeJpeg: palette indices for pf8bit,
    // three bytes a pixel for pf24bit.
    bitmap->setImage(image, FPixelFormat == jf8Bit ? pf8bit : pf24bit);
    FBitmap = std::move(bitmap);
    FData = std::move(data);
    Changed(this);
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
    // Reads from the current position to the end. Nothing left gives an empty vector, which decode
    // rejects with an exception. The limit of 268435456 bytes also keeps the cast to int below in
    // range.
    const int64_t size = Stream->Size() - Stream->Position();
    if (size > kMaxJpegFileBytes) throw EInvalidGraphic(SJpegError, {"the file is too long"});
    std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(size, 0)));
    if (!data.empty()) Stream->ReadBuffer(data.data(), int(data.size()));
    decode(std::move(data));
}

void TJPEGImage::SaveToStream(TStream* Stream) {
    // The file bytes go out as they came in, so saving costs no quality.
    if (!FData.empty()) Stream->WriteBuffer(FData.data(), int(FData.size()));
}

void TJPEGImage::Assign(TPersistent* Source) {
    if (!Source) {
        FData.clear();
        FBitmap.reset();
        Changed(this);
        return;
    }
    if (auto* jpeg = dynamic_cast<TJPEGImage*>(Source)) {
        if (jpeg == this) return;
        if (jpeg->Empty())
            Assign(nullptr);
        else
            decode(jpeg->FData);
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
    if (auto* bitmap = dynamic_cast<TBitmap*>(Dest))
        bitmap->Assign(FBitmap.get());
    else
        TGraphic::AssignTo(Dest);
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (FBitmap) FBitmap->Draw(ACanvas, Rect);
}

} // namespace standin::vcl
