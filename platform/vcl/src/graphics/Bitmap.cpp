/*
 * Implements a bitmap that owns a GDI handle, with a canvas made on demand to draw on it. Changes
 * of size, format or content build a complete new handle first and pass it to replaceHandle, which
 * frees the old one and reports the change. Pixels travel between handles, streams and other
 * bitmaps as machine images. The canvas's device context keeps the bitmap selected, so it is
 * released before the handle is deleted or selected elsewhere.
 */
#include "BitmapCanvas.h"

#include "vcl/Exceptions.h"

#include <machine/Image.h>
#include <gdi/Bitmaps.h>
#include <gdi/BmpCodec.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

namespace standin::vcl {
namespace {

// The longest BMP file read: the largest bitmap's pixels with room for headers and colours.
constexpr int64_t kMaxBmpFileBytes = gdi::kMaxBitmapBytes + (int64_t(64) << 10);

machine::PixelFormat formatOf(TPixelFormat format) {
    switch (format) {
    case pf1bit:
        return machine::PixelFormat::indexed(1);
    case pf4bit:
        return machine::PixelFormat::indexed(4);
    case pf8bit:
        return machine::PixelFormat::indexed(8);
    case pf15bit:
        return machine::PixelFormat::rgb555();
    case pf16bit:
        return machine::PixelFormat::rgb565();
    case pf32bit:
        return machine::PixelFormat::xrgb32();
    // Formats without a case of their own, pf24bit among them, get 24 bits.
    default:
        return machine::PixelFormat::bgr24();
    }
}

TPixelFormat pixelFormatOf(const machine::PixelFormat& format) {
    switch (format.bitsPerPixel) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 16:
        // Both formats take 16 bits per pixel, so the channel layout has to tell them apart.
        return format == machine::PixelFormat::rgb555() ? pf15bit : pf16bit;
    case 32:
        return pf32bit;
    default:
        return pf24bit;
    }
}

// The depth a bitmap is saved with: BMP files are written with 8 bits or more.
int fileDepthOf(const machine::PixelFormat& format) {
    return std::max(format.bitsPerPixel, 8);
}

// Pixel memory for a bitmap of that size, refused before anything is allocated when it exceeds
// the largest bitmap.
machine::Image newImage(const machine::PixelFormat& format, int width, int height) {
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, rounded to 16.
    // The product below is computed in 64 bits, so it does not overflow before it is compared.
    const int64_t pitch = (format.rowBytes(width) + 3) & ~int64_t(3);
    if (width > gdi::kMaxBitmapSide || height > gdi::kMaxBitmapSide ||
        pitch * height > gdi::kMaxBitmapBytes)
        throw EOutOfResources(SOutOfResources);
    machine::Image image;
    image.allocate(format, width, height);
    return image;
}

HBITMAP createOrRaise(const machine::Image& image) {
    const HBITMAP handle = gdi::createBitmap(image);
    if (!handle) throw EOutOfResources(SOutOfResources);
    return handle;
}

// A copy of a bitmap's pixels and colours.
machine::Image imageOf(HBITMAP bitmap) {
    machine::PixelBuffer pixels;
    std::vector<uint32_t> colours;
    machine::Image image;
    // A bitmap that cannot be read yields an empty image.
    if (!gdi::bitmapPixels(bitmap, pixels, colours)) return image;
    image.allocate(pixels.format, pixels.width, pixels.height);
    image.palette = colours;
    const size_t bytes = size_t(pixels.format.rowBytes(pixels.width));
    // Copied row by row, because the two buffers may pad their rows differently.
    for (int y = 0; y < pixels.height; ++y) std::memcpy(image.row(y), pixels.row(y), bytes);
    return image;
}

} // namespace

void TBitmapCanvas::CreateHandle() {
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    // SelectObject returns the bitmap the context came with, kept so that freeContext can put it
    // back. A bitmap without a handle leaves the context as it is.
    if (FBitmap->FHandle) FOldBitmap = SelectObject(dc, FBitmap->FHandle);
    SetHandle(dc);
}

void TBitmapCanvas::freeContext() {
    if (!HandleAllocated()) return;
    const HDC dc = Handle();
    // The canvas lets go of the handle before the context is deleted. A later use can create a new
    // one around the current bitmap.
    SetHandle(nullptr);
    if (FOldBitmap) SelectObject(dc, FOldBitmap);
    FOldBitmap = nullptr;
    DeleteDC(dc);
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    FCanvas.reset();
    if (FHandle) DeleteObject(FHandle);
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        FCanvas->SetOnChange(Bind<&TBitmap::canvasChanged>(this));
    }
    return FCanvas.get();
}

// Takes ownership of the handle, which may be null for an empty bitmap. The context goes first
// because GDI does not delete a bitmap that is still selected.
void TBitmap::replaceHandle(HBITMAP handle, int width, int height, TPixelFormat format) {
    if (FCanvas) FCanvas->freeContext();
    if (FHandle) DeleteObject(FHandle);
    FHandle = handle;
    FWidth = width;
    FHeight = height;
    FPixelFormat = format;
    Changed(this);
}

void TBitmap::setImage(const machine::Image& image, TPixelFormat format) {
    replaceHandle(createOrRaise(image), image.width, image.height, format);
}

void TBitmap::SetSize(int AWidth, int AHeight) {
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == FWidth && AHeight == FHeight) return;
    // An empty bitmap has no handle but remembers its sizes, so a width set before the height is
    // not lost.
    if (AWidth == 0 || AHeight == 0) {
        replaceHandle(nullptr, AWidth, AHeight, FPixelFormat);
        return;
    }
    machine::Image image = newImage(formatOf(FPixelFormat), AWidth, AHeight);
    if (FHandle) {
        const machine::Image old = imageOf(FHandle);
        image.palette = old.palette;
        // The part common to both sizes is kept. Going from 100 to 60 pixels wide at 24 bits
        // copies 180 bytes of each row.
        const size_t bytes = size_t(image.format.rowBytes(std::min(AWidth, old.width)));
        for (int y = 0; y < std::min(AHeight, old.height); ++y)
            std::memcpy(image.row(y), old.row(y), bytes);
    }
    setImage(image, FPixelFormat);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == FPixelFormat) return;
    // With no pixels to convert, the format is noted for the handle made later.
    if (!FHandle) {
        FPixelFormat = Value;
        Changed(this);
        return;
    }
    // Created before anything is released, so a failure leaves the bitmap as it was.
    const HBITMAP converted = createOrRaise(newImage(formatOf(Value), FWidth, FHeight));
    // GDI converts the pixels from one format to the other.
    if (FCanvas) FCanvas->freeContext();
    // GDI lets a bitmap be selected into one device context at a time, which is why the canvas has
    // given up its own.
    const HDC from = CreateCompatibleDC(nullptr), to = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFrom = SelectObject(from, FHandle), oldTo = SelectObject(to, converted);
    BitBlt(to, 0, 0, FWidth, FHeight, from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    replaceHandle(converted, FWidth, FHeight, Value);
}

// Reads everything from the current position to the end of the stream. The length is checked
// before memory is taken for it, and the old bitmap stays until the new one has been decoded and
// created.
void TBitmap::LoadFromStream(TStream* Stream) {
    const int64_t size = Stream->Size() - Stream->Position();
    if (size <= 0 || size > kMaxBmpFileBytes) throw EInvalidGraphic(SInvalidBitmap);
    std::vector<uint8_t> file(static_cast<size_t>(size));
    Stream->ReadBuffer(file.data(), int(size));
    machine::Image image;
    std::string error;
    if (!gdi::decodeBmp(file, image, error)) throw EInvalidGraphic(SInvalidBitmap);
    setImage(image, pixelFormatOf(image.format));
}

void TBitmap::SaveToStream(TStream* Stream) {
    // An empty bitmap writes nothing at all.
    if (!FHandle) return;
    machine::PixelBuffer pixels;
    std::vector<uint32_t> colours;
    gdi::bitmapPixels(FHandle, pixels, colours);
    std::vector<uint8_t> file;
    std::string error;
    if (!gdi::encodeBmp(pixels, colours, fileDepthOf(pixels.format), file, error))
        throw EInvalidGraphic(SInvalidBitmap);
    Stream->WriteBuffer(file.data(), int(file.size()));
}

// Copies the pixels, so the two bitmaps do not share a handle. A null source empties the bitmap
// but keeps its pixel format.
void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        replaceHandle(nullptr, 0, 0, FPixelFormat);
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        if (bitmap == this) return;
        if (!bitmap->FHandle)
            replaceHandle(nullptr, bitmap->FWidth, bitmap->FHeight, bitmap->FPixelFormat);
        else
            setImage(imageOf(bitmap->FHandle), bitmap->FPixelFormat);
        return;
    }
    TGraphic::Assign(Source);
}

// Stretches the whole bitmap to fill the rectangle. Asking for the canvas creates it if this
// bitmap has not been drawn on yet.
void TBitmap::Draw(TCanvas* ACanvas, const TRect& Rect) {
    StretchBlt(ACanvas->Handle(), Rect.left, Rect.top, RectWidth(Rect), RectHeight(Rect),
               Canvas()->Handle(), 0, 0, FWidth, FHeight, ACanvas->CopyMode());
}

} // namespace standin::vcl
