/*
 * Exercises drawing on bitmaps, colour resolution and font settings through their public calls.
 * The canvas tests share a fixture that resets the machine and then prepares a 20 by 10 bitmap. A
 * probe canvas supplies a memory context for that bitmap on demand, so the tests can count the
 * requests and let the context go in mid-life. The tests of outside pixels and of the brush copy
 * use the bitmap's own canvas instead.
 */
#include <machine/Machine.h>
#include <gdi/GdiObjects.h>
#include <vcl/Exceptions.h>
#include <vcl/Graphics.h>

#include <gtest/gtest.h>

#include <memory>

using namespace standin::vcl;

namespace {

// A canvas whose context comes from a bitmap it is handed, counting how often it is asked.
class TProbeCanvas : public TCanvas {
public:
    explicit TProbeCanvas(TBitmap* target) : target_(target) {}
    ~TProbeCanvas() override { release(); }
    // Takes the handle from the canvas first, while the context is still valid, then puts the
    // displaced bitmap back and deletes the context. Does nothing when there is no context, so the
    // destructor may follow an explicit call.
    void release() {
        if (!dc_) return;
        SetHandle(nullptr);
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        dc_ = nullptr;
    }
    int asked = 0;

protected:
    // Counts the request even when it fails. Without a target no handle is set, and the canvas
    // call that asked raises its error.
    void CreateHandle() override {
        ++asked;
        if (!target_) return;
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, target_->Handle());
        SetHandle(dc_);
    }

private:
    TBitmap* target_;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::machine::Machine::resetForTest();
        target.SetPixelFormat(pf24bit);
        target.SetSize(20, 10);
    }
    TBitmap target;
};

} // namespace

TEST_F(CanvasTest, AHandleIsAskedForOnlyWhenADrawingOrMeasuringCallNeedsOne) {
    TProbeCanvas canvas(&target);
    canvas.Font()->SetHeight(-13);
    canvas.Pen()->SetColor(clRed);
    canvas.Brush()->SetStyle(bsDiagCross);
    // A bitmap without a size and a null graphic leave nothing to draw, so neither call asks for a
    // context.
    TBitmap empty;
    canvas.Draw(0, 0, &empty);
    canvas.Draw(0, 0, nullptr);
    EXPECT_EQ(canvas.asked, 0);
    EXPECT_FALSE(canvas.HandleAllocated());

    EXPECT_GT(canvas.TextWidth("Test"), 0);
    EXPECT_EQ(canvas.asked, 1);
    canvas.Brush()->SetColor(clBlue);
    canvas.FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(canvas.asked, 1);
    EXPECT_EQ(ColorToRGB(canvas.Pixels(2, 2)), COLORREF(clBlue));

    // Once let go, the next call asks again.
    canvas.release();
    canvas.TextOut(0, 0, "x");
    EXPECT_EQ(canvas.asked, 2);
}

TEST_F(CanvasTest, DrawingWithoutAHandleRaisesTheCanvasError) {
    TProbeCanvas canvas(nullptr);
    try {
        canvas.FillRect(Rect(0, 0, 1, 1));
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Canvas does not allow drawing");
    }
    // A failed request is not remembered: this second call asks again, which makes two.
    EXPECT_THROW(canvas.TextHeight("x"), EInvalidOperation);
    EXPECT_EQ(canvas.asked, 2);
}

TEST_F(CanvasTest, LettingGoOfAContextTakesTheCanvasObjectsOutOfIt) {
    // The inner scope destroys the canvas before the counts are compared, so its own font, pen and
    // brush are covered too.
    const size_t before = standin::gdi::liveGdiObjects();
    {
        TProbeCanvas canvas(&target);
        canvas.TextOut(0, 0, "x");
        canvas.Rectangle(0, 0, 4, 4);
        // A new font while selected: the old one is taken out first, so it can be deleted.
        canvas.Font()->SetHeight(-20);
        canvas.TextOut(0, 0, "y");
        canvas.release();
    }
    EXPECT_EQ(standin::gdi::liveGdiObjects(), before);
}

TEST_F(CanvasTest, TextBackgroundFollowsTheBrush) {
    TProbeCanvas canvas(&target);
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 20, 10));
    canvas.Brush()->SetColor(clRed);
    // A space has no ink, so the pixel shows just the background that the text call painted.
    canvas.TextOut(0, 0, " ");
    EXPECT_EQ(ColorToRGB(canvas.Pixels(1, 1)), COLORREF(clRed));
    canvas.Brush()->SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 20, 10));
    canvas.Brush()->SetStyle(bsClear);
    canvas.TextOut(0, 0, " ");
    EXPECT_EQ(ColorToRGB(canvas.Pixels(1, 1)), COLORREF(clWhite));
    // A colour given to a clear brush makes it solid again.
    canvas.Brush()->SetColor(clWhite);
    EXPECT_EQ(canvas.Brush()->Style(), bsSolid);
}

TEST_F(CanvasTest, PixelsOutsideTheBitmapAreInvalid) {
    TCanvas* canvas = target.Canvas();
    EXPECT_EQ(canvas->Pixels(20, 0), TColor(CLR_INVALID));
    EXPECT_EQ(canvas->Pixels(-1, 3), TColor(CLR_INVALID));
    // Valid columns are 0 to 19 and rows 0 to 9, so this is the last pixel.
    canvas->SetPixels(19, 9, clLime);
    EXPECT_EQ(canvas->Pixels(19, 9), clLime);
}

TEST_F(CanvasTest, BrushCopyPaintsTheKeyColourWithTheBrush) {
    TBitmap source;
    source.SetPixelFormat(pf24bit);
    source.SetSize(2, 1);
    source.Canvas()->SetPixels(0, 0, clRed);
    source.Canvas()->SetPixels(1, 0, clBlue);
    TCanvas* canvas = target.Canvas();
    canvas->Brush()->SetColor(clBlack);
    // Red is the key, so pixel 0 takes the black of the brush while blue is copied as it is.
    canvas->BrushCopy(Rect(0, 0, 2, 1), &source, Rect(0, 0, 2, 1), clRed);
    EXPECT_EQ(canvas->Pixels(0, 0), clBlack);
    EXPECT_EQ(canvas->Pixels(1, 0), clBlue);
}

TEST(Colours, SystemColoursResolveAndPlainOnesPassThrough) {
    standin::machine::Machine::resetForTest();
    EXPECT_EQ(ColorToRGB(clBtnFace), COLORREF(0xC0C0C0));
    EXPECT_EQ(ColorToRGB(clWhite), COLORREF(0xFFFFFF));
    EXPECT_EQ(ColorToRGB(0x123456), COLORREF(0x123456));
}

TEST(Fonts, SizeAndHeightAreOneSettingInPointsAndPixels) {
    TFont font;
    // At 96 pixels per inch 7 points give 7 * 96 / 72 = 9.33, kept as -9. The other way, 11 * 72 /
    // 96 = 8.25 gives size 8.
    font.SetSize(7);
    EXPECT_EQ(font.Height(), -9);
    font.SetHeight(-11);
    EXPECT_EQ(font.Size(), 8);
    int changes = 0;
    struct TCounter {
        int* n;
        void changed(TObject*) { ++*n; }
    } counter{&changes};
    font.SetOnChange(Bind<&TCounter::changed>(&counter));
    TFont other;
    other.SetName("Courier");
    other.SetStyle({fsBold});
    // Takes over name and style together yet reports one change; setting the height it already has
    // reports none.
    font.Assign(&other);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(font.Name(), "Courier");
    EXPECT_TRUE(font.Style().Contains(fsBold));
    font.SetHeight(font.Height());
    EXPECT_EQ(changes, 1);
}
