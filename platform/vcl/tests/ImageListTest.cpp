/*
 * Cuts a strip bitmap into list images and reads them back by drawing and by GetBitmap. The list's
 * width and height must be set before adding, because they decide how many images a strip holds.
 */
#include <machine/Machine.h>
#include <vcl/Exceptions.h>
#include <vcl/ImgList.h>

#include <gtest/gtest.h>

using namespace standin::vcl;

namespace {

// Two 4 x 2 images side by side: the first red, the second blue with a green corner.
TBitmap* twoImages(TBitmap& strip) {
    strip.SetPixelFormat(pf24bit);
    strip.SetSize(8, 2);
    strip.Canvas()->Brush()->SetColor(clRed);
    strip.Canvas()->FillRect(Rect(0, 0, 4, 2));
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->FillRect(Rect(4, 0, 8, 2));
    // In the second image this is pixel (3, 1), its lower right corner.
    strip.Canvas()->SetPixels(7, 1, clLime);
    return &strip;
}

} // namespace

TEST(ImageList, MaskedImagesDrawOnlyTheirOwnPixels) {
    standin::machine::Machine::resetForTest();
    TImageList list(nullptr);
    list.SetWidth(4);
    list.SetHeight(2);
    TBitmap strip;
    // The result is the index of the first new image, not their number: a strip 8 wide holds two
    // images of width 4.
    EXPECT_EQ(list.AddMasked(twoImages(strip), clLime), 0);
    EXPECT_EQ(list.Count(), 2);

    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(6, 3);
    target.Canvas()->Brush()->SetColor(clWhite);
    target.Canvas()->FillRect(Rect(0, 0, 6, 3));
    // Image 1 is drawn at (1, 1), so its masked corner (3, 1) falls on (4, 2) and leaves the white
    // there.
    list.Draw(target.Canvas(), 1, 1, 1);
    list.Draw(target.Canvas(), 0, 0, 5); // no such image: nothing
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), clBlue);
    EXPECT_EQ(target.Canvas()->Pixels(4, 2), clWhite); // the masked corner
    EXPECT_EQ(target.Canvas()->Pixels(5, 2), clWhite);

    TBitmap image;
    list.GetBitmap(0, &image);
    EXPECT_EQ(image.Width(), 4);
    EXPECT_EQ(image.Canvas()->Pixels(3, 1), clRed);
    // Later images move down, so the blue one becomes image 0 and index 1 no longer exists.
    list.Delete(0);
    list.GetBitmap(0, &image);
    EXPECT_EQ(image.Canvas()->Pixels(0, 0), clBlue);
    EXPECT_THROW(list.GetBitmap(1, &image), EInvalidOperation);
}

TEST(ImageList, ImagesOfAnotherSizeAreRefused) {
    standin::machine::Machine::resetForTest();
    TImageList list(nullptr);
    TBitmap wrong;
    // The list is 16 x 16 by default: 20 is no multiple of 16, while a width of 48 makes three
    // images.
    wrong.SetSize(20, 16);
    EXPECT_THROW(list.Add(&wrong, nullptr), EInvalidOperation);
    wrong.SetSize(32, 15);
    EXPECT_THROW(list.Add(&wrong, nullptr), EInvalidOperation);
    EXPECT_EQ(list.Count(), 0);
    wrong.SetSize(48, 16);
    EXPECT_EQ(list.Add(&wrong, nullptr), 0);
    EXPECT_EQ(list.Count(), 3);
}
