// A picture's cell table and its colour key, both worked out when the image or a setting
// changes, never while drawing.
#include "GamePicture.h"

using namespace standin::vcl;

void TGamePicture::BuildCells() {
    const int pw = FPicture->Width(), ph = FPicture->Height();
    if (!FPicture->Graphic() || ownWidth() == 0 || ownHeight() == 0) return;
    if (FMode == pmSimple) {
        FCells.assign(1, Rect(0, 0, pw, ph));
        FCellCount = 1;
        FCellWidth = pw;
        FCellHeight = ph;
        FCellSkipWidth = 0;
        FCellSkipHeight = 0;
        return;
    }
    // 64-bit sums: settings far out of range must not overflow.
    const int64_t stepX = int64_t(FCellWidth) + FCellSkipWidth;
    const int64_t stepY = int64_t(FCellHeight) + FCellSkipHeight;
    if (stepX == 0 || stepY == 0) return;
    FCells.clear();
    if (pw == FCellWidth && ph == FCellHeight) {
        FCells.push_back(Rect(0, 0, pw, ph));
    } else {
        const int64_t rows = (int64_t(ph) + FCellSkipHeight) / stepY;
        const int64_t columns = (int64_t(pw) + FCellSkipWidth) / stepX;
        // Cells start inside the image, so a grid of positive steps has at most one cell a pixel.
        if (rows > 0 && columns > 0 && rows * columns <= int64_t(pw) * ph) {
            FCells.reserve(size_t(rows * columns));
            for (int64_t r = 0; r < rows; ++r)
                for (int64_t c = 0; c < columns; ++c)
                    FCells.push_back(
                        Bounds(int(c * stepX), int(r * stepY), FCellWidth, FCellHeight));
        }
    }
    FCellCount = int(FCells.size());
}

void TGamePicture::UpdateTransparentColor() {
    TGraphic* graphic = FPicture->Graphic();
    if (!graphic) return;
    TColor key;
    if (FTransparentMode == tmFixed) {
        key = FTransparentColor;
    } else {
        // Only a bitmap's pixels are read: any other image keeps the key it has.
        auto* bitmap = dynamic_cast<TBitmap*>(graphic);
        if (!bitmap) return;
        // The bottom-left pixel of the image, or of the first cell; a row outside the bitmap
        // (the cell height written before the cells follow) leaves the key as it is.
        const int row = ownHeight() - 1;
        if (row < 0 || row >= bitmap->Height() || bitmap->Width() < 1) return;
        key = bitmap->Canvas()->Pixels(0, row);
    }
    if (FSurface) FSurface->SetTransparentColor(FSurface->ColorMatch(key));
    FKeyColor = key;
}
