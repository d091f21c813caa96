// The start picture as the program reads it: size, the flat patches at their places, the dark
// corner under the label and structure along every edge.
#include "FenwaterPicture.h"

#include <testing/MachineBoot.h>
#include <vcl/Graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace standin::vcl;

namespace {

// The largest difference of one channel.
int distance(TColor a, TColor b) {
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return most;
}

// A TColor ($00BBGGRR) of an $00RRGGBB colour.
TColor fromRgb(uint32_t Rgb) {
    return TColor((Rgb & 0xFF) << 16 | (Rgb & 0xFF00) | (Rgb >> 16 & 0xFF));
}

class FenwaterPicture : public ::testing::Test {
protected:
    void SetUp() override {
        bootMachine();
        std::string path = "C:" + std::string(FENWATER_JPG);
        for (char& c : path)
            if (c == '/') c = '\\';
        TPicture picture;
        picture.LoadFromFile(path);
        bitmap.Assign(picture.Graphic());
    }
    TBitmap bitmap;
};

TEST_F(FenwaterPicture, PatchesAndCornerWhereTheyAreLookedFor) {
    ASSERT_EQ(bitmap.Width(), fenwater::kWidth);
    ASSERT_EQ(bitmap.Height(), fenwater::kHeight);
    TCanvas* canvas = bitmap.Canvas();
    for (const fenwater::Patch& p : fenwater::kPatches)
        for (int y = p.top + 4; y < p.top + p.side - 4; y += 4)
            for (int x = p.left + 4; x < p.left + p.side - 4; x += 4)
                ASSERT_LE(distance(canvas->Pixels(x, y), fromRgb(p.colour)), 6) << x << "," << y;
    for (int y = 0; y < fenwater::kDarkCornerHeight - 4; y += 2)
        for (int x = 0; x < fenwater::kDarkCornerWidth - 4; x += 2) {
            ASSERT_LE(distance(canvas->Pixels(x, y), clBlack), fenwater::kDarkCornerMax)
                << x << "," << y;
        }
}

TEST_F(FenwaterPicture, EveryEdgeDiffersFromTheOppositeOne) {
    // Tiled copies meet edge to edge: each seam joins two edges of different colours.
    TCanvas* canvas = bitmap.Canvas();
    int differentColumns = 0;
    for (int y = fenwater::kDarkCornerHeight; y < fenwater::kHeight; y += 8)
        differentColumns += distance(canvas->Pixels(2, y), canvas->Pixels(fenwater::kWidth - 3, y)) > 30;
    int differentRows = 0;
    for (int x = fenwater::kDarkCornerWidth; x < fenwater::kWidth; x += 8)
        differentRows += distance(canvas->Pixels(x, 2), canvas->Pixels(x, fenwater::kHeight - 3)) > 30;
    EXPECT_GT(differentColumns, (fenwater::kHeight - fenwater::kDarkCornerHeight) / 8 * 9 / 10);
    EXPECT_GT(differentRows, (fenwater::kWidth - fenwater::kDarkCornerWidth) / 8 * 9 / 10);
}

} // namespace
