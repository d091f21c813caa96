// Picture sprites drawn into a real back buffer: every mode by its pixels, tiles cut at the
// target's edges, system-memory pictures clipped to each dirty rectangle, and the draw's own
// clipper on every path.
#include "PictureSpriteFixture.h"

#include <ddraw/DirectDraw.h>
#include <machine/Machine.h>

#include <functional>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

constexpr TColor clBackground = 0x808080;
// A marker and not a colour, so it must be tested for before a probe's colour goes to raw().
constexpr TColor kMixed = -2; // neither the picture's colour nor the background

struct Probe {
    int x, y;
    TColor colour; // clBackground, kMixed, or the colour expected
};

class SpriteDrawing : public PictureSpriteTest {
protected:
    // The base and the engine come first, because the back buffer exists only on a started screen.
    // The grey fill makes untouched pixels recognizable.
    void SetUp() override {
        PictureSpriteTest::SetUp();
        startWithEngine();
        screen->BackBuffer()->Fill(raw(clBackground));
    }
    // Mixed is the picture's own colour at the kMixed probes. Such a pixel must differ from both
    // it and the background, which shows blending without fixing the exact result.
    void expectPixels(const std::vector<Probe>& Probes, TColor Mixed, const std::string& Case) {
        for (const Probe& p : Probes) {
            const uint32_t pixel = at(p.x, p.y);
            if (p.colour == kMixed) {
                EXPECT_NE(pixel, raw(Mixed)) << Case << " at " << p.x << ", " << p.y;
                EXPECT_NE(pixel, raw(clBackground)) << Case << " at " << p.x << ", " << p.y;
            } else {
                // Both sides are raw values of the surface, so the colour precision lost at 16
                // bits does not matter.
                EXPECT_EQ(pixel, raw(p.colour)) << Case << " at " << p.x << ", " << p.y;
            }
        }
    }
};

TEST_F(SpriteDrawing, EveryModeInItsOrder) {
    // The plain 8 x 8 sprite at (20, 10) covers x 20 to 27 and y 10 to 17, its blue quadrant left
    // out as transparent. Centred in a width of 20 it moves by (20 - 8) / 2 = 6, to x 26 to 33.
    // Tiled over the same width it needs three whole tiles, so it runs past 40 up to x 43.
    // Stretched to 16 instead of tiled, it has lime at 28, where a second tile would start with
    // red.
    const struct {
        const char* name;
        std::function<void(TSprite*)> setUp;
        std::vector<Probe> probes;
    } cases[] = {
        {"plain", [](TSprite*) {},
         {{20, 10, clRed}, {27, 10, clLime}, {20, 17, clBackground}, {27, 17, clWhite},
          {28, 10, clBackground}}},
        {"centred", [](TSprite* s) { s->SetWidth(20), s->SetCenter(true); },
         {{26, 10, clRed}, {25, 10, clBackground}, {33, 10, clLime}}},
        {"clipped", [](TSprite* s) { s->SetWidth(6), s->SetClip(true); },
         {{20, 10, clRed}, {25, 10, clLime}, {26, 10, clBackground}}},
        {"stretched", [](TSprite* s) { s->SetWidth(16), s->SetHeight(16), s->SetStretch(true); },
         {{20, 10, clRed}, {27, 17, clRed}, {28, 10, clLime}, {35, 25, clWhite},
          {20, 25, clBackground}, {36, 10, clBackground}}},
        {"tiled in whole tiles", [](TSprite* s) { s->SetWidth(20), s->SetTile(true); },
         {{20, 10, clRed}, {28, 10, clRed}, {36, 10, clRed}, {43, 10, clLime},
          {44, 10, clBackground}, {20, 18, clBackground}}},
        {"turned", [](TSprite* s) { s->SetAngle(180); },
         {{27, 17, clRed}, {20, 10, clWhite}, {20, 17, clLime}, {27, 10, clBackground}}},
        {"translucent", [](TSprite* s) { s->SetOpacity(128); },
         {{20, 10, kMixed}, {20, 17, clBackground}}},
        {"turned and translucent draws nothing",
         [](TSprite* s) { s->SetAngle(10), s->SetOpacity(128); },
         {{20, 10, clBackground}, {24, 13, clBackground}, {27, 17, clBackground}}},
        {"stretch wins over tile",
         [](TSprite* s) { s->SetWidth(16), s->SetHeight(8), s->SetTile(true), s->SetStretch(true); },
         {{27, 10, clRed}, {28, 10, clLime}}},
        {"every tile translucent",
         [](TSprite* s) { s->SetWidth(16), s->SetTile(true), s->SetOpacity(128); },
         {{20, 10, kMixed}, {28, 10, kMixed}, {36, 10, clBackground}}},
    };
    TGamePicture* quadrants = picture(*Quadrants());
    engine->SetSmartRefresh(false);
    // Taken before any draw; the same count after each case shows that the clipper a draw made for
    // itself was freed.
    const int clippers = screen->ClipperCount();
    for (const auto& c : cases) {
        // Without the refill, pixels of the previous case could satisfy this one's probes.
        screen->BackBuffer()->Fill(raw(clBackground));
        TSprite* s = sprite(quadrants, 20, 10);
        c.setUp(s);
        engine->Render(1);
        expectPixels(c.probes, clRed, c.name);
        EXPECT_EQ(screen->BackBuffer()->Clipper(), nullptr) << c.name;
        EXPECT_EQ(screen->ClipperCount(), clippers) << c.name;
        // Keeps this case's sprite out of the next render.
        delete s;
    }
}

TEST_F(SpriteDrawing, AHotSpotIsSubtractedOnceInEveryMode) {
    TGamePicture* spotted = picture(*Quadrants());
    spotted->HotSpot()->SetX(2);
    spotted->HotSpot()->SetY(3);
    engine->SetSmartRefresh(false);
    const struct {
        const char* name;
        std::function<void(TSprite*)> setUp;
    } cases[] = {
        {"plain", [](TSprite*) {}},
        {"stretched", [](TSprite* s) { s->SetStretch(true); }},
        {"tiled", [](TSprite* s) { s->SetTile(true); }},
    };
    for (const auto& c : cases) {
        screen->BackBuffer()->Fill(raw(clBackground));
        TSprite* s = sprite(spotted, 20, 10);
        c.setUp(s);
        EXPECT_EQ(RectText(s->GetBoundsRect()), "18,7,26,15") << c.name;
        engine->Render(1);
        // The hot spot (2, 3) moves the sprite from (20, 10) to (18, 7). Subtracted twice it would
        // start at (16, 4) and colour (17, 7), which has to stay background.
        expectPixels({{18, 7, clRed}, {17, 7, clBackground}, {25, 7, clLime},
                      {26, 7, clBackground}, {18, 6, clBackground}},
                     clRed, c.name);
        delete s;
    }
}

TEST_F(SpriteDrawing, APictureTiledOverALargerTargetIsCutAtItsEdges) {
    // SetUp has already started a screen of the default size. The pointer is cleared so that it
    // does not keep referring to the deleted form.
    delete form; // a 1024 x 768 screen instead
    form = nullptr;
    ScreenSetup large;
    large.Width = 1024;
    large.Height = 768;
    large.BitsPerPixel = 16;
    startWithEngine(large);
    // Four colours of 320 x 240 and one marked pixel at each corner.
    auto image = std::make_unique<TBitmap>();
    image->SetPixelFormat(pf24bit);
    image->SetSize(640, 480);
    TCanvas* canvas = image->Canvas();
    const TColor blocks[] = {clRed, clLime, clBlue, clWhite};
    for (int i = 0; i < 4; ++i) {
        canvas->Brush()->SetColor(blocks[i]);
        // Blocks go left to right, then down: i = 2 is blue at (0, 240) and i = 3 is white at
        // (320, 240).
        canvas->FillRect(Bounds(i % 2 * 320, i / 2 * 240, 320, 240));
    }
    // The marked pixels come after the blocks, which would paint over them.
    canvas->SetPixels(0, 0, clYellow);
    canvas->SetPixels(639, 479, clFuchsia);
    TGamePicture* big = picture(*image);
    // Blue lies at the bottom left, where the automatic key is taken; with transparency on, the
    // blue probe would not show.
    big->SetTransparent(false);

    TSprite* tiled = sprite(big);
    tiled->SetWidth(1024);
    tiled->SetHeight(768);
    tiled->SetTile(true);
    engine->Render(1);
    // Two tiles each way cover 1280 x 960, more than the target. Its last pixel (1023, 767) is
    // (383, 287) within the fourth tile, so white, while the fuchsia corner shows only in the
    // first tile.
    const std::vector<Probe> probes = {
        {0, 0, clYellow},     {640, 0, clYellow},  {0, 480, clYellow}, {640, 480, clYellow},
        {639, 479, clFuchsia}, {1023, 767, clWhite}, {1023, 0, clLime}, {0, 767, clBlue},
        {700, 100, clRed},
    };
    expectPixels(probes, clRed, "tiled");
    // The area it marks is the four whole tiles, cut to the target.
    EXPECT_EQ(dirtyList(), "0,0,1024,768@1");
}

TEST_F(SpriteDrawing, ASystemMemoryPictureIsDrawnOnceForEveryDirtyRectangleClippedToIt) {
    TGamePicture* system = picture(*solidBitmap(100, 100, clRed), pmSystem);
    system->SetTransparent(false);
    ASSERT_TRUE(system->Surface()->SystemMemory());
    sprite(system, 100, 100);
    // Drops what creating the sprite marked, so that the list holds only the rectangles added
    // below.
    forgetDirty();
    const int clippers = screen->ClipperCount();
    // Each rectangle overlaps the sprite, which covers 100 to 199 both ways, only in part: the
    // first leaves 100 to 119 to be drawn.
    for (const TRect& r : {Rect(90, 90, 120, 120), Rect(150, 90, 170, 110), Rect(100, 180, 130, 220)})
        engine->AddDirtyRect(r);
    // Recording starts right before Render, which keeps the calls of the setup out of the counts.
    standin::ddraw::recordCalls(true);
    engine->Render(1);
    EXPECT_EQ(callsOf("IDirectDraw2::CreateClipper"), 3);
    EXPECT_EQ(callsOf("IDirectDrawClipper::SetClipList"), 3);
    EXPECT_EQ(callsOf("IDirectDrawSurface2::Blt"), 3);
    // (140, 140) is inside the sprite but in no rectangle, and (99, 100) is in a rectangle but
    // outside the sprite; both stay background. Right and bottom edges are exclusive, so (160,
    // 110) does too.
    expectPixels({{100, 100, clRed}, {119, 119, clRed}, {150, 100, clRed}, {169, 109, clRed},
                  {100, 199, clRed}, {120, 120, clBackground}, {140, 140, clBackground},
                  {160, 110, clBackground}, {99, 100, clBackground}},
                 clRed, "three rectangles");
    EXPECT_EQ(dirtyList(), "90,90,120,120@1 150,90,170,110@1 100,180,130,220@1")
        << "the rectangles do not grow";
    EXPECT_EQ(screen->BackBuffer()->Clipper(), nullptr);
    EXPECT_EQ(screen->ClipperCount(), clippers);

    // A dirty index outside the list clips to the whole target.
    screen->BackBuffer()->Fill(raw(clBackground));
    // The list has three rectangles, so index 7 is outside it. The pixel that stayed background in
    // the clipped draw now turns red.
    engine->Root()->GetChild(0)->Draw(7);
    EXPECT_EQ(at(140, 140), raw(clRed));
}

TEST_F(SpriteDrawing, AClippedSystemMemoryPictureStaysInsideBothRectangles) {
    TGamePicture* system = picture(*solidBitmap(100, 100, clRed), pmSystem);
    system->SetTransparent(false);
    TSprite* s = sprite(system, 100, 100);
    s->SetWidth(50);
    s->SetClip(true);
    forgetDirty();
    engine->AddDirtyRect(Rect(90, 90, 120, 120));
    engine->AddDirtyRect(Rect(140, 140, 200, 200));
    engine->Render(1);
    // The bounds end at x 149 because of the width of 50. (160, 160) is in the second rectangle
    // but past the bounds, (130, 130) is within the bounds but between the rectangles, and (150,
    // 145) is the first column cut off.
    expectPixels({{110, 110, clRed}, {145, 145, clRed}, {149, 199, clRed},
                  {130, 130, clBackground}, {160, 160, clBackground}, {150, 145, clBackground}},
                 clRed, "bounds and dirty rectangles");
}

TEST_F(SpriteDrawing, AVideoMemoryPictureIsDrawnOnceAndItsRectangleGrows) {
    TGamePicture* video = picture(*solidBitmap(100, 100, clRed), pmVideo);
    video->SetTransparent(false);
    ASSERT_FALSE(video->Surface()->SystemMemory());
    sprite(video, 100, 100);
    forgetDirty();
    for (const TRect& r : {Rect(90, 90, 120, 120), Rect(150, 90, 170, 110), Rect(100, 180, 130, 220)})
        engine->AddDirtyRect(r);
    standin::ddraw::recordCalls(true);
    engine->Render(1);
    // One unclipped blit paints the whole picture, also where nothing was dirty. The first
    // rectangle therefore grows to the union of 90,90,120,120 and the sprite's 100,100,200,200;
    // the other two stay as they were.
    EXPECT_EQ(callsOf("IDirectDrawSurface2::BltFast"), 1);
    EXPECT_EQ(callsOf("IDirectDraw2::CreateClipper"), 0);
    EXPECT_EQ(at(140, 140), raw(clRed));
    EXPECT_EQ(dirtyList(), "90,90,200,200@1 150,90,170,110@1 100,180,130,220@1");
}

TEST_F(SpriteDrawing, TheTargetKeepsItsOwnClipper) {
    TDirectDrawClipper own(screen);
    const TRect whole = screen->BackBuffer()->ClientRect();
    own.SetClipRects({&whole, 1});
    screen->BackBuffer()->SetClipper(&own);
    TSprite* s = sprite(picture(*Quadrants()), 20, 10);
    // Clipping to a width of 6 makes the draw use a clipper of its own, which has to give way to
    // the target's afterwards.
    s->SetWidth(6);
    s->SetClip(true);
    engine->Render(1);
    EXPECT_EQ(at(25, 10), raw(clLime));
    EXPECT_EQ(at(26, 10), raw(clBackground));
    EXPECT_EQ(screen->BackBuffer()->Clipper(), &own);
    EXPECT_TRUE(screen->BackBuffer()->HasClipper());
    // The clipper is a local object, so it is detached before it goes out of scope.
    screen->BackBuffer()->SetClipper(nullptr);
}

TEST_F(SpriteDrawing, AClipperThatCannotBeMadeRaisesAfterTheCleanUp) {
    const struct {
        const char* name;
        TPicMemoryTypes memory;
        bool clip;
        bool grows;
    } cases[] = {
        {"system memory", pmSystem, false, false},
        {"clipped to its bounds", pmVideo, true, true},
    };
    const int clippers = screen->ClipperCount();
    for (const auto& c : cases) {
        TGamePicture* p = picture(*solidBitmap(10, 10, clRed), c.memory);
        TSprite* s = sprite(p, 50, 50);
        // An unclipped picture in video memory is drawn without a clipper, so only Clip brings
        // that case to the failing call.
        s->SetClip(c.clip);
        forgetDirty();
        engine->AddDirtyRect(Rect(55, 55, 58, 58));
        // Makes sure that the flag found cleared after the exception was set before Render.
        ASSERT_TRUE(s->Invalidated());
        // Armed last, so that the one failure falls on the clipper made in Render and not on the
        // setup.
        machine->faults().failNext("IDirectDraw2::CreateClipper", DDERR_OUTOFMEMORY);
        EXPECT_THROW(engine->Render(1), EDirectDrawClipperError) << c.name;
        EXPECT_FALSE(s->Invalidated()) << c.name;
        EXPECT_EQ(screen->BackBuffer()->Clipper(), nullptr) << c.name;
        EXPECT_EQ(screen->ClipperCount(), clippers) << c.name;
        // In video memory the rectangle has already grown to the sprite's bounds, 50 to 60 both
        // ways, when the clipper fails. In system memory it keeps its size.
        EXPECT_EQ(dirtyList(), c.grows ? "50,50,60,60@2" : "55,55,58,58@2") << c.name;
        delete s;
    }
}

} // namespace
