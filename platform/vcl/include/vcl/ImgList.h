#pragma once
// Image lists: images of one size kept side by side in one bitmap, each with a mask that says
// which of its pixels are drawn.
#include "vcl/Graphics.h"

#include <commctrl.h>

#include <memory>

namespace standin::vcl {

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list.
    void SetWidth(int Value);
    void SetHeight(int Value);
    int Count() const { return FCount; }

    // Adds the images Image holds side by side (its width a multiple of the list's, its height
    // the list's); Mask, when given, is white where a pixel is not drawn. The index of the first
    // image added; EInvalidOperation for an image of another size.
    int Add(TBitmap* Image, TBitmap* Mask);
    // Adds them with the pixels of MaskColor not drawn.
    int AddMasked(TBitmap* Image, TColor MaskColor);
    void Delete(int Index);
    void Clear();
    // Image Index with its top-left corner at (X, Y); nothing for an index outside the list.
    void Draw(TCanvas* Canvas, int X, int Y, int Index);
    // A copy of image Index (EInvalidOperation "Invalid image list index" outside the list).
    void GetBitmap(int Index, TBitmap* Image);
    // The platform's image list with the same images, made when first asked for after a change.
    HIMAGELIST Handle();

    TNotifyEvent OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = Value; }

protected:
    virtual void Change();

private:
    void checkIndex(int Index) const;
    void resize(int Count);
    int addImages(TBitmap* Image, TBitmap* Mask, const TColor* MaskColor);

    int FWidth = 16;
    int FHeight = 16;
    int FCount = 0;
    // The images side by side; the masks likewise, black where drawn and white where not, with
    // the images black under white mask pixels.
    std::unique_ptr<TBitmap> FImages;
    std::unique_ptr<TBitmap> FMasks;
    HIMAGELIST FHandle = nullptr;
    TNotifyEvent FOnChange;
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};

} // namespace standin::vcl
