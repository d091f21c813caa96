/*
 * Controls are painted into an in-memory bitmap by sending them WM_PAINT with the bitmap's context
 * as its first parameter, and the resulting pixels are then read back. One test checks that a
 * custom control's canvas has a handle only during its paint call. The other checks that labels,
 * which are drawn through their parent form, appear at their own position and with the right
 * background. The bitmap starts out white, so untouched pixels can be told from painted ones.
 */
#include "FormTestSupport.h"

#include <vcl/StdCtrls.h>

using namespace standin::vcl;

namespace {

// Fills itself with its colour and marks its top-left pixel.
class TSwatch : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    bool hadHandleDuringPaint = false;

protected:
    void Paint() override {
        hadHandleDuringPaint = Canvas()->HandleAllocated();
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(ClientRect());
        // This has to follow the fill, which would cover the pixel.
        Canvas()->SetPixels(0, 0, clBlack);
    }
};

// A memory context on a white 24-bit bitmap, as a paint context for the tests.
struct TTarget {
    TTarget(int w, int h) {
        bitmap.SetPixelFormat(pf24bit);
        bitmap.SetSize(w, h);
        bitmap.Canvas()->Brush()->SetColor(clWhite);
        bitmap.Canvas()->FillRect(Rect(0, 0, w, h));
    }
    HDC dc() { return bitmap.Canvas()->Handle(); }
    TColor at(int x, int y) { return bitmap.Canvas()->Pixels(x, y); }
    // Right and bottom are left out of the scan, so an empty rectangle has no ink.
    bool inked(const TRect& r, TColor background) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (at(x, y) != background) return true;
        return false;
    }
    TBitmap bitmap;
};

class PaintingTest : public FormTest {};

} // namespace

TEST_F(PaintingTest, CustomControlsPaintOnTheirCanvasOnlyWhilePainting) {
    auto* form = new TForm(Application);
    auto* swatch = new TSwatch(form);
    swatch->SetParent(form);
    swatch->SetBounds(0, 0, 8, 8);
    swatch->SetColor(clRed);
    form->Show();
    TTarget target(8, 8);
    swatch->Perform(WM_PAINT, WPARAM(target.dc()), 0);
    EXPECT_TRUE(swatch->hadHandleDuringPaint);
    EXPECT_FALSE(swatch->Canvas()->HandleAllocated());
    EXPECT_EQ(target.at(0, 0), clBlack);
    EXPECT_EQ(target.at(7, 7), clRed);
}

TEST_F(PaintingTest, LabelsPaintWhereTheyLieOnTheirParent) {
    auto* form = new TForm(Application);
    form->SetColor(clSilver);
    auto* opaque = new TLabel(form);
    opaque->SetParent(form);
    // The size starts at zero, so the width and height checked below come from the label fitting
    // itself to its caption.
    opaque->SetBounds(4, 2, 0, 0);
    opaque->SetCaption("Hello");
    auto* clear = new TLabel(form);
    clear->SetParent(form);
    clear->SetTransparent(true);
    clear->SetBounds(4, 30, 0, 0);
    clear->SetCaption("Hello");
    EXPECT_GT(opaque->Width(), 10);
    EXPECT_GT(opaque->Height(), 5);
    const int smallWidth = opaque->Width();
    // A negative height asks for a character height in pixels; the larger font has to widen the
    // label without a new SetBounds.
    opaque->Font()->SetHeight(-20);
    EXPECT_GT(opaque->Width(), smallWidth);
    opaque->Font()->SetHeight(-11);
    form->Show();

    TTarget target(100, 60);
    form->Perform(WM_PAINT, WPARAM(target.dc()), 0);
    // The form is silver but leaves this pixel white, so silver inside the label was painted by
    // the label itself.
    EXPECT_EQ(target.at(3, 2), clWhite); // outside the label
    EXPECT_EQ(target.at(opaque->Left(), opaque->Top()), clSilver);
    EXPECT_TRUE(target.inked(opaque->BoundsRect(), clSilver));
    // The transparent label draws only its letters, and its corner keeps the white of the bitmap.
    EXPECT_EQ(target.at(clear->Left(), clear->Top()), clWhite);
    EXPECT_TRUE(target.inked(clear->BoundsRect(), clWhite));
}
