#pragma once
// The canvas of a bitmap: a memory context with the bitmap selected, made when first needed and
// given up whenever the bitmap's pixels are replaced.
#include "vcl/Graphics.h"

namespace standin::vcl {

class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}
    ~TBitmapCanvas() override { freeContext(); }
    void freeContext();

protected:
    void CreateHandle() override;

private:
    TBitmap* FBitmap;
    HGDIOBJ FOldBitmap = nullptr;
};

} // namespace standin::vcl
