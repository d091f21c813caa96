// The demonstration forms run under an input script: a sprite moved over several frames with
// smart refresh leaves its old place showing the background, and nothing else changes.
#include "DemoForms.h"
#include <testing/ScreenDump.h>
#include "ScreenFormFixture.h"

#include <string>

using namespace standin::vcl;

namespace {

class DemoRunTest : public GameScreenTest {
protected:
    void TearDown() override {
        delete run.Scene;
        delete run.Main;
        GameScreenTest::TearDown();
    }

    DemoRun run;
};

// 0xRRGGBB of a picture's image at (X, Y).
uint32_t imagePixel(TBitmap* Image, int X, int Y) {
    const TColor c = Image->Canvas()->Pixels(X, Y);
    return (uint32_t(c) & 0xFF) << 16 | (uint32_t(c) & 0xFF00) | (uint32_t(c) >> 16 & 0xFF);
}

bool inside(TControl* Widget, int X, int Y) {
    return X >= Widget->Left() && X < Widget->Left() + Widget->Width() && Y >= Widget->Top() &&
           Y < Widget->Top() + Widget->Height();
}

// The ball's pixel at (X, Y) of the screen, when the ball covers it with a colour that is not its
// key (its image's bottom-left pixel).
bool ballPixel(TControl* Ball, TBitmap* Image, int X, int Y, uint32_t& Pixel) {
    if (!inside(Ball, X, Y)) return false;
    Pixel = imagePixel(Image, X - Ball->Left(), Y - Ball->Top());
    return Pixel != imagePixel(Image, 0, Image->Height() - 1);
}

// What the screen must show: each widget's own pixels, the later widget over the earlier, the
// balls' key colour showing what lies beneath.
uint32_t expectedPixel(const TDemoSceneForm& Scene, int X, int Y) {
    uint32_t pixel = 0;
    if (ballPixel(Scene.Ball2, Scene.Ball2Image.get(), X, Y, pixel)) return pixel;
    if (ballPixel(Scene.Ball1, Scene.Ball1Image.get(), X, Y, pixel)) return pixel;
    return imagePixel(Scene.BackgroundImage.get(), X, Y);
}

TEST_F(DemoRunTest, MovedSpriteLeavesItsOldPlaceRestored) {
    const std::string dump = testing::TempDir() + "/demo-screen.bmp";
    run = RunDemo("wait frames 3\n"
                  "hold Right 10\n"
                  "wait frames 3\n"
                  "dump screen " +
                  dump +
                  "\n"
                  "close \"Demo\"\n");
    ASSERT_TRUE(run.Main->SpriteEngine1->SmartRefresh());
    const ScreenDump shown = readScreenDump(dump);
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    const int left = run.Scene->Ball1->Left();
    EXPECT_GE(left, 100 + 32) << "moved clear of its old place over several frames";

    EXPECT_TRUE(
        nearColour(shown.at(110, 210), imagePixel(run.Scene->BackgroundImage.get(), 110, 210)))
        << "the old place shows the background";
    int wrong = 0;
    TPoint first{};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (!nearColour(shown.at(x, y), expectedPixel(*run.Scene, x, y)) && wrong++ == 0)
                first = TPoint{x, y};
    EXPECT_EQ(wrong, 0) << "pixels unlike the pictures, the first at (" << first.x << ", "
                        << first.y << ")";
    if (wrong == 0) std::remove(dump.c_str()); // a failed run leaves the screen to look at
}

} // namespace
