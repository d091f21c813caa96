// The pixel test of two picture sprites against the colour keys, and its locks.
#include "PictureSpriteFixture.h"

#include <ddraw/DirectDraw.h>
#include <machine/Machine.h>

using namespace standin::vcl;

namespace {

class PixelCollision : public PictureSpriteTest {
protected:
    void SetUp() override {
        PictureSpriteTest::SetUp();
        startWithEngine();
    }
    // 8 x 8: red on the left half, the key colour black on the right.
    TGamePicture* halves() {
        TGamePicture* made = picture(*makeBitmap(8, 8, [](int x, int) {
            return x < 4 ? clRed : clBlack;
        }));
        made->SetTransparentMode(tmFixed);
        return made;
    }
    // Places both sprites at the same height, so that the columns alone decide, and turns the
    // pixel check on for the first. The lock check does not end the function when it fails, so
    // both sprites are deleted either way and the next call starts without them.
    bool collide(TGamePicture* One, double X1, TGamePicture* Two, double X2) {
        TSprite* first = sprite(One, X1, 20);
        TSprite* second = sprite(Two, X2, 20);
        first->SetPixelCheck(true);
        const bool hit = first->CollidesWith(second);
        EXPECT_FALSE(locked(One) || locked(Two)) << "a lock outlives the test";
        delete first;
        delete second;
        return hit;
    }
    static bool locked(TGamePicture* Picture) {
        return standin::ddraw::surfaceInfo(Picture->Surface()->Surface())->locked;
    }
};

TEST_F(PixelCollision, OnlyPixelsThatAreNotTheKeyInEitherCollide) {
    TGamePicture* one = halves();
    TGamePicture* two = halves();
    const struct {
        double x2;
        bool hit;
    } cases[] = {
        {4, false}, // the left one's key over the right one's red
        {3, true},  // one red column over the other's
        {-3, true},
        {-4, false},
        {8, false}, // the cells only touch
        {100, false},
    };
    // The first sprite is red in columns 10 to 13. With x2 = 3 the other is red from 13 to 16 and
    // they share column 13; with 4 it starts at 14, over the key. With -3 it is red from 7 to 10
    // and they share column 10. The second call uses one picture for both sprites, so both cells
    // are read from the same surface.
    for (const auto& c : cases) {
        EXPECT_EQ(collide(one, 10, two, 10 + c.x2), c.hit) << "two surfaces, " << c.x2;
        EXPECT_EQ(collide(one, 10, one, 10 + c.x2), c.hit) << "one surface, " << c.x2;
    }
}

TEST_F(PixelCollision, CellsArePlacedWhereTheyAreDrawn) {
    TGamePicture* spotted = halves();
    spotted->HotSpot()->SetX(4); // drawn 4 pixels further left
    TGamePicture* plain = halves();
    // The hot spot puts the first sprite's red at 10 to 13, not 14 to 17. Red starting at 14
    // misses it, and red starting at 13 shares one column.
    EXPECT_FALSE(collide(spotted, 14, plain, 14));
    EXPECT_TRUE(collide(spotted, 14, plain, 13));
}

TEST_F(PixelCollision, OnlyTheTestedSpritesPixelCheckCounts) {
    TGamePicture* one = halves();
    TSprite* first = sprite(one, 10, 20);
    TSprite* second = sprite(halves(), 14, 20);
    // Without the check the rectangles 10..18 and 14..22 are enough for a hit. The second sprite,
    // which has it, compares pixels and finds its red over the key.
    EXPECT_TRUE(first->CollidesWith(second));
    second->SetPixelCheck(true);
    EXPECT_FALSE(second->CollidesWith(first));
    int hits = 0;
    bool stop = false;
    engine->Root()->CheckCollision(first, first->GetBoundsRect(), hits, stop);
    EXPECT_EQ(hits, 0) << "the pass asks both";
}

TEST_F(PixelCollision, SurfacesOfDifferentDepthsCollideWhenTheCellsOverlap) {
    TGamePicture* one = halves();
    TGamePicture* deep = halves();
    DDSURFACEDESC desc{};
    // DirectDraw needs the structure's size, and the flags name the fields that are filled in.
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = 8;
    desc.dwHeight = 8;
    desc.ddpfPixelFormat.dwSize = sizeof desc.ddpfPixelFormat;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = 32;
    desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
    desc.ddpfPixelFormat.dwGBitMask = 0x00FF00;
    desc.ddpfPixelFormat.dwBBitMask = 0x0000FF;
    ASSERT_TRUE(deep->Surface()->CreateSurface(desc)) << std::hex << screen->LastResult();
    // With equal depths this offset is no hit, as red lies over the key. Here the overlap of the
    // cells decides, and at 18 they only touch.
    EXPECT_TRUE(collide(one, 10, deep, 14));
    EXPECT_FALSE(collide(one, 10, deep, 18));
}

TEST_F(PixelCollision, AFailedLockAnswersNoAndUnlocksTheOther) {
    TGamePicture* one = halves();
    TGamePicture* two = halves();
    for (int nth : {1, 2}) {
        // 13 is a position that collides when both locks succeed, so the negative answer comes
        // from the failed lock. The helper checks that neither surface stays locked.
        machine->faults().failNth("IDirectDrawSurface2::Lock", nth, DDERR_SURFACEBUSY);
        EXPECT_FALSE(collide(one, 10, two, 13)) << "lock " << nth;
    }
    EXPECT_TRUE(collide(one, 10, two, 13));
}

} // namespace
