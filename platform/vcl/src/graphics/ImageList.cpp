/*
 * Keeps equally sized images side by side in one bitmap strip, with a second strip of masks in
 * step with it; image i starts at x = i * FWidth in both. Adding, deleting and clearing edit the
 * strips and end in Change, which discards the native image list and notifies the listener. Handle
 * builds the native list from the strips when it is next asked for, so the strips are the real
 * data and the HIMAGELIST is only a cache.
 */
#include "vcl/Exceptions.h"
#include "vcl/ImgList.h"

#include <machine/PixelFormat.h>
#include <gdi/Bitmaps.h>
#include <gdi/Colors.h>

#include <vector>

namespace standin::vcl {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

std::unique_ptr<TBitmap> newStrip() {
    auto strip = std::make_unique<TBitmap>();
    strip->SetPixelFormat(pf24bit);
    return strip;
}

machine::PixelBuffer pixelsOf(TBitmap* bitmap) {
    machine::PixelBuffer pixels;
    std::vector<uint32_t> colours;
    gdi::bitmapPixels(bitmap->Handle(), pixels, colours);
    return pixels;
}

} // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner)
    : TComponent(AOwner), FImages(newStrip()), FMasks(newStrip()) {}

TCustomImageList::~TCustomImageList() {
    if (FHandle) ImageList_Destroy(FHandle);
}

// Existing cells would be cut at the wrong places under a new width, so the list is emptied.
// Values below 1 are ignored, as addImages divides by the width.
void TCustomImageList::SetWidth(int Value) {
    if (Value == FWidth || Value < 1) return;
    FWidth = Value;
    Clear();
}

void TCustomImageList::SetHeight(int Value) {
    if (Value == FHeight || Value < 1) return;
    FHeight = Value;
    Clear();
}

// Both strips must change together with FCount. Callers rely on SetSize keeping the pixels that
// still fit, since addImages fills only the new cells.
void TCustomImageList::resize(int Count) {
    FImages->SetSize(FWidth * Count, FHeight);
    FMasks->SetSize(FWidth * Count, FHeight);
    FCount = Count;
}

void TCustomImageList::checkIndex(int Index) const {
    if (Index < 0 || Index >= FCount) throw EInvalidOperation(SImageIndexError, {Index});
}

// Appends every image found in a strip and returns the index of the first. With FWidth 16 and
// three images present, a bitmap 32 wide gives n = 2 and first = 3, and fills x from 48 up to 80.
// A wrong size throws before anything is changed.
int TCustomImageList::addImages(TBitmap* Image, TBitmap* Mask, const TColor* MaskColor) {
    if (!Image || Image->Width() == 0 || Image->Width() % FWidth != 0 || Image->Height() != FHeight)
        throw EInvalidOperation(SImageSizeError, {FWidth, FHeight});
    const int first = FCount, n = Image->Width() / FWidth;
    const TRect source = Rect(0, 0, n * FWidth, FHeight);
    const TRect place = Bounds(first * FWidth, 0, n * FWidth, FHeight);
    resize(FCount + n);
    FImages->Canvas()->CopyRect(place, Image->Canvas(), source);
    if (Mask) {
        FMasks->Canvas()->CopyRect(place, Mask->Canvas(), source);
    } else {
        // Without a mask bitmap every pixel starts as drawn, which is black in the mask; the mask
        // colour may then turn some white.
        FMasks->Canvas()->Brush()->SetColor(clBlack);
        FMasks->Canvas()->FillRect(place);
    }
    // Pixels not drawn: white in the mask (from the mask colour), black in the image.
    const machine::PixelBuffer images = pixelsOf(FImages.get()), masks = pixelsOf(FMasks.get());
    const uint32_t key =
        MaskColor ? machine::rgbToRaw(images.format, gdi::rgbOfColorref(ColorToRGB(*MaskColor)))
                  : 0;
    const uint32_t white = machine::rgbToRaw(masks.format, kWhite);
    for (int y = 0; y < FHeight; ++y)
        for (int x = place.left; x < place.right; ++x) {
            // This step must precede the next, which reads the mask pixel just written and
            // blackens the image there.
            if (MaskColor && machine::readPixel(images.format, images.row(y), x) == key)
                machine::writePixel(masks.format, masks.row(y), x, white);
            if (machine::readPixel(masks.format, masks.row(y), x) == white)
                machine::writePixel(images.format, images.row(y), x, 0);
        }
    Change();
    return first;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    return addImages(Image, Mask, nullptr);
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    return addImages(Image, nullptr, &MaskColor);
}

void TCustomImageList::Delete(int Index) {
    checkIndex(Index);
    // Images behind the deleted one move left by one cell. With five images and Index 1, three
    // cells move from x = 2 * FWidth to x = FWidth, and resize then cuts off the last cell.
    const int after = FCount - Index - 1;
    if (after > 0) {
        const TRect from = Bounds((Index + 1) * FWidth, 0, after * FWidth, FHeight);
        const TRect to = Bounds(Index * FWidth, 0, after * FWidth, FHeight);
        FImages->Canvas()->CopyRect(to, FImages->Canvas(), from);
        FMasks->Canvas()->CopyRect(to, FMasks->Canvas(), from);
    }
    resize(FCount - 1);
    Change();
}

void TCustomImageList::Clear() {
    resize(0);
    Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index) {
    // An index out of range draws nothing, whereas Delete and GetBitmap throw for it.
    if (Index < 0 || Index >= FCount) return;
    const HDC dc = Canvas->Handle();
    // The mask clears where the image is drawn, the image fills those pixels in.
    BitBlt(dc, X, Y, FWidth, FHeight, FMasks->Canvas()->Handle(), Index * FWidth, 0, SRCAND);
    // Where the mask is white the target survived the AND, and the image's black leaves it alone
    // in this OR. Where the mask is black the target is now 0 and takes the image's colour.
    BitBlt(dc, X, Y, FWidth, FHeight, FImages->Canvas()->Handle(), Index * FWidth, 0, SRCPAINT);
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    checkIndex(Index);
    Image->SetSize(FWidth, FHeight);
    Image->Canvas()->CopyRect(Rect(0, 0, FWidth, FHeight), FImages->Canvas(),
                              Bounds(Index * FWidth, 0, FWidth, FHeight));
}

// The list keeps ownership of the result, which lasts only until the next Change; callers should
// ask again and not store it.
HIMAGELIST TCustomImageList::Handle() {
    if (!FHandle) {
        FHandle = ImageList_Create(FWidth, FHeight, ILC_COLOR24 | ILC_MASK, FCount, 4);
        if (FHandle && FCount > 0) ImageList_Add(FHandle, FImages->Handle(), FMasks->Handle());
    }
    return FHandle;
}

void TCustomImageList::Change() {
    // The stale list goes before the listener is called, so a listener that asks for Handle gets
    // one built from the new strips.
    if (FHandle) {
        ImageList_Destroy(FHandle);
        FHandle = nullptr;
    }
    if (FOnChange) FOnChange(this);
}

} // namespace standin::vcl
