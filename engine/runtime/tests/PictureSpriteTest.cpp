// Picture sprites' state: the animation by the clock, the frame's wrap, what their writes mark
// dirty, and how they follow their pictures.
#include "PictureSpriteFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace standin::vcl;

namespace {

// Starts the engine for each test and holds the animated pictures until the fixture object is
// destroyed, which is after TearDown.
class PictureSprites : public PictureSpriteTest {
protected:
    void SetUp() override {
        PictureSpriteTest::SetUp();
        startWithEngine();
    }
    // 4 cells of 8 x 8 in a row, red, lime, blue, white, played at 20 ms a cell.
    TGamePicture* animation() {
        auto cells = makeBitmap(32, 8, [](int x, int) {
            const TColor colours[] = {clRed, clLime, clBlue, clWhite};
            return colours[x / 8];
        });
        auto* made = new TGamePicture();
        made->SetMode(pmAnimation);
        made->SetCellWidth(8);
        made->SetCellHeight(8);
        made->SetTransparent(false);
        made->Picture()->SetGraphic(cells.get());
        owned_.emplace_back(made);
        return made;
    }

private:
    std::vector<std::unique_ptr<TGamePicture>> owned_;
};

TEST_F(PictureSprites, AnimationAdvancesByTheTimeBetweenMoves) {
    TGamePicture* cells = animation();
    ASSERT_EQ(cells->CellCount(), 4);
    TSprite* s = sprite(cells, 100, 100);
    EXPECT_TRUE(s->Animated());
    EXPECT_EQ(s->TimePerFrame(), 20);
    // The first move has no earlier time to measure from. The second finds 50 ms passed: 50 / 20 =
    // 2.5 cells.
    s->Move(1000);
    s->Move(1050);
    EXPECT_DOUBLE_EQ(s->Frame(), 2.5);
    engine->Render(1050);
    EXPECT_DOUBLE_EQ(s->Frame(), 2.5) << "the render's second move finds no time passed";
    EXPECT_EQ(at(100, 100), raw(clBlue)) << "cell 2";
    // 60 ms more are 3 cells: 2.5 + 3 = 5.5, less the 4 cells of the strip.
    s->Move(1110);
    EXPECT_DOUBLE_EQ(s->Frame(), 1.5) << "5.5 wraps";

    // A wrap of the millisecond clock between two moves is a step forward.
    s->Move(0xFFFFFFF0u);
    // The jump to that late time moved the frame too, so it is set back. The unsigned difference
    // 0x10 - 0xFFFFFFF0 is 32 ms, and 32 / 20 = 1.6.
    s->SetFrame(0);
    s->Move(0x10u);
    EXPECT_DOUBLE_EQ(s->Frame(), 1.6);
}

TEST_F(PictureSprites, TheFrameIsClampedUntilTheFirstTimedMoveThenWraps) {
    TSprite* s = sprite(animation());
    // The first move cuts 7 to the last cell, 3, and leaves HasMoved() false. The second has the
    // same time, so no step is added and 7 wraps to 7 - 4 = 3.
    s->SetFrame(7);
    s->Move(1000);
    EXPECT_DOUBLE_EQ(s->Frame(), 3);
    EXPECT_FALSE(s->HasMoved());
    s->SetFrame(7);
    s->Move(1000);
    EXPECT_TRUE(s->HasMoved());
    EXPECT_DOUBLE_EQ(s->Frame(), 3);
    // A negative frame wraps from the end: -0.5 + 4 = 3.5, where a clamp would give 0.
    s->SetFrame(-0.5);
    s->Move(1000);
    EXPECT_DOUBLE_EQ(s->Frame(), 3.5);

    // No time per frame: the frame stands, but wraps.
    TSprite* still = sprite(animation());
    still->SetTimePerFrame(0);
    still->Move(1000);
    still->SetFrame(6);
    still->Move(1500);
    EXPECT_DOUBLE_EQ(still->Frame(), 2);

    // No cells: 0 throughout.
    TGamePicture empty;
    empty.SetMode(pmAnimation);
    TSprite* blank = sprite(&empty);
    blank->SetFrame(2);
    blank->Move(1000);
    EXPECT_DOUBLE_EQ(blank->Frame(), 0);
    blank->Move(2000);
    EXPECT_DOUBLE_EQ(blank->Frame(), 0);
    delete blank;
}

TEST(WrapFrame, LandsInTheCellRangeForAnyFrame) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        int cells;
        double frame, wrapped;
    } cases[] = {
        {3, 3.7, 0.7},  {3, -0.2, 2.8}, {4, 5.5, 1.5},          {4, -4, 0},
        {0, 9.5, 9.5},  {4, inf, 0},    {4, std::nan(""), 0},  {3, 9e18, std::fmod(9e18, 3)},
        {3, -1e-17, 0}, // a remainder that rounds up to the cell count
    };
    // The tolerance allows for rounding in cases like 3.7 - 3, but still rejects 3 for the tiny
    // negative frame, which must become 0 to stay a valid cell number. With 0 cells the frame
    // comes back as given.
    for (const auto& c : cases) EXPECT_NEAR(TSprite::WrapFrame(c.cells, c.frame), c.wrapped, 1e-9)
        << c.cells << " " << c.frame;
    // Near 1e300 neighbouring doubles lie far more than 7 apart, so the range is checked and not a
    // particular cell.
    for (double huge : {1e300, -1e300, -inf}) {
        const double wrapped = TSprite::WrapFrame(7, huge);
        EXPECT_GE(wrapped, 0);
        EXPECT_LT(wrapped, 7);
    }
}

// The sprite stands at 20,10 with a size of 20 x 12, and the hot spot shifts its 8 x 8 picture to
// 18,8. Tiled, it needs 3 x 2 whole tiles, hence 24 x 16. Centred, (20 - 8) / 2 = 6 and (12 - 8) /
// 2 = 2 are added, giving 24,10. Turned, the mark is a 14 x 14 square around the picture's middle
// 22,12, which holds its diagonal of about 11.3.
TEST_F(PictureSprites, EveryMarkCoversWhatTheSpriteDraws) {
    TGamePicture* spotted = picture(*Quadrants());
    spotted->HotSpot()->SetX(2);
    spotted->HotSpot()->SetY(2);
    const struct {
        const char* name;
        std::function<void(TSprite*)> mode;
        const char* marked;
    } cases[] = {
        {"plain", [](TSprite*) {}, "18,8,26,16@2"},
        {"stretched", [](TSprite* s) { s->SetStretch(true); }, "18,8,38,20@2"},
        {"tiled in whole tiles", [](TSprite* s) { s->SetTile(true); }, "18,8,42,24@2"},
        {"clipped", [](TSprite* s) { s->SetClip(true); }, "18,8,38,20@2"},
        {"centred", [](TSprite* s) { s->SetCenter(true); }, "24,10,32,18@2"},
        {"turned", [](TSprite* s) { s->SetAngle(90); }, "15,5,29,19@2"},
    };
    for (const auto& c : cases) {
        TSprite* s = sprite(spotted, 20, 10);
        s->SetWidth(20);
        s->SetHeight(12);
        c.mode(s);
        // The setters leave marks of their own, which are dropped so that the list shows
        // Invalidate alone.
        forgetDirty();
        s->Invalidate(true);
        EXPECT_EQ(dirtyList(), c.marked) << c.name;
        delete s;
    }
}

TEST_F(PictureSprites, WritesMarkTheOldAndTheNewArea) {
    TGamePicture* plain = picture(*Quadrants());
    TSprite* s = sprite(plain, 20, 10);
    s->SetWidth(20);
    engine->Render(1);
    forgetDirty();
    s->SetCenter(true);
    EXPECT_EQ(dirtyList(), "20,10,34,18@2") << "the picture moved from 20 to 26";

    engine->Render(2);
    forgetDirty();
    s->SetFrame(s->Frame());
    EXPECT_EQ(dirtyList(), "") << "an equal frame";
    s->SetAngle(30);
    EXPECT_EQ(dirtyList(), "0,0,640,480@2") << "a turn redraws everything";

    // A new picture with a hot spot marks where it will be drawn.
    TGamePicture* spotted = picture(*Quadrants());
    spotted->HotSpot()->SetX(2);
    spotted->HotSpot()->SetY(2);
    s->SetAngle(0);
    s->SetCenter(false);
    engine->Render(3);
    forgetDirty();
    // The drawn area 20,10,28,18 and the new one 18,8,26,16 overlap at full age and become one
    // entry.
    s->SetPicture(spotted);
    EXPECT_EQ(s->HotSpotX(), 2);
    EXPECT_EQ(dirtyList(), "18,8,28,18@2");

    // So does a hot spot that moves on the picture.
    engine->Render(4);
    forgetDirty();
    // 20 - 6 = 14, so the new area 14,8,22,16 is merged with the drawn 18,8,26,16.
    spotted->HotSpot()->SetX(6);
    EXPECT_EQ(s->HotSpotX(), 6);
    EXPECT_EQ(dirtyList(), "14,8,26,16@2");
}

TEST_F(PictureSprites, FollowTheirPictures) {
    // Owned by the test and not by the fixture, because it is destroyed while a sprite still shows
    // it.
    auto own = std::make_unique<TGamePicture>();
    own->Picture()->SetGraphic(Quadrants().get());
    TGamePicture* master = picture(*solidBitmap(16, 4, clRed));
    TSprite* s = sprite(own.get());
    EXPECT_EQ(s->Width(), 8);

    own->SetMaster(master);
    EXPECT_EQ(s->Picture(), master) << "re-bound to the master";
    EXPECT_EQ(s->Width(), 16);
    EXPECT_EQ(s->Height(), 4);

    TSprite* left = sprite(own.get());
    own.reset();
    EXPECT_EQ(left->Picture(), nullptr);
    engine->Render(1); // a sprite without picture draws nothing

    delete s;
    master->SetTransparent(false); // tells its handlers: not the freed sprite
    EXPECT_EQ(left->Picture(), nullptr);
}

} // namespace
