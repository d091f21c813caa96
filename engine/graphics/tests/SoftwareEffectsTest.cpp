// Darkening, translucency and rotation computed on locked surface memory.
#include "SurfaceFixture.h"

#include <cmath>

using namespace standin::vcl;

namespace {

// Halves each 8-bit channel on its own with the fraction cut off, so 0xFF gives 255 * 128 >> 8 =
// 127. Masking before the multiplication keeps one channel's low bit from running into the next.
uint32_t halfOf(uint32_t rgb) {
    return ((rgb >> 16 & 0xFF) * 128 >> 8) << 16 | ((rgb >> 8 & 0xFF) * 128 >> 8) << 8 |
           (rgb & 0xFF) * 128 >> 8;
}

// Adds to the plain surface fixture a way to make a source whose pixel format is not the screen's,
// which the depth check needs.
class EffectsTest : public SurfaceWrapperTest {
protected:
    // A wrapper on a surface of another depth than the screen's.
    TDirectDrawSurface* surfaceOfDepth(int Width, int Height, int Bits) {
        // The wrapper starts without a surface, because its sized constructor takes no pixel
        // format. CreateSurface then gives it one built from the description below.
        TDirectDrawSurface* s = surface(0, 0);
        DDSURFACEDESC desc{};
        desc.dwSize = DDSURFACEDESC_SIZE;
        // DDSD_PIXELFORMAT makes DirectDraw read ddpfPixelFormat. Without that flag the surface
        // would take the format of the display mode and the depth asked for would be lost.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = DWORD(Width);
        desc.dwHeight = DWORD(Height);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.ddpfPixelFormat.dwSize = DDPIXELFORMAT_SIZE;
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
        desc.ddpfPixelFormat.dwRGBBitCount = DWORD(Bits);
        // The masks are fixed at eight bits a channel, so they suit a Bits of 24 or 32 but not 16.
        desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
        desc.ddpfPixelFormat.dwGBitMask = 0xFF00;
        desc.ddpfPixelFormat.dwBBitMask = 0xFF;
        EXPECT_TRUE(s->CreateSurface(desc));
        return s;
    }
};

// One depth with the raw pixel values expected at three darkening levels. Level 0 keeps the source
// colour, 128 halves each channel and 256 gives black.
struct DarkCase {
    int bits;
    uint32_t source;
    uint32_t dest; // what the destination held
    uint32_t level0, level128, level256;
};

TEST_F(EffectsTest, DarkeningScalesEveryChannelAtEachDepth) {
    // Halving works on the channels, not on the whole pixel value: 0xFFFF at 16 bits holds 31, 63,
    // 31 and becomes 15, 31, 15, which packs to 0x7BEF. At 32 bits the top byte comes from the
    // destination, so 0xAB survives even at level 256.
    const DarkCase cases[] = {
        {16, 0xFFFF, 0x1234, 0xFFFF, 0x7BEF, 0},
        {16, 0xF800, 0, 0xF800, 0x7800, 0},
        {24, 0xFF8040, 0x123456, 0xFF8040, 0x7F4020, 0},
        {32, 0x00FF8040, 0xAB000000, 0xABFF8040, 0xAB7F4020, 0xAB000000},
    };
    for (const DarkCase& c : cases) {
        SCOPED_TRACE(c.bits);
        startAt(c.bits);
        TDirectDrawSurface* source = surface(2, 2);
        paint(source, [&](int, int) { return c.source; });
        TDirectDrawSurface* dest = surface(2, 2);
        for (auto [level, expected] :
             {std::pair{0, c.level0}, std::pair{128, c.level128}, std::pair{256, c.level256}}) {
            // The destination is repainted for each level, so the kept top byte is checked against
            // a known value and not against the previous result.
            paint(dest, [&](int, int) { return c.dest; });
            // A count other than zero is planted here so that the check for 0 below shows the draw
            // resetting it on the destination.
            dest->SetBlitBytes(77);
            EXPECT_TRUE(dest->DrawDarkened(source->ClientRect(), 0, 0, source, false, level));
            EXPECT_EQ(pixels(dest), std::vector<uint32_t>(4, expected)) << "level " << level;
            EXPECT_EQ(dest->BlitBytes(), 0);
        }
        // The form goes before the next startAt brings up a screen of another depth, and the
        // pointer is cleared so that it doesn't dangle in between.
        delete form;
        form = nullptr;
    }
}

TEST_F(EffectsTest, EightBitDarkeningTakesTheNearestPaletteColour) {
    startAt(8);
    TDirectDrawSurface* source = surface(4, 1);
    // The four pixels hold the palette indices 12, 52, 92 and 132.
    paint(source, [](int x, int) { return uint32_t(40 * x + 12); });
    TDirectDrawSurface* dest = surface(4, 1);
    for (int level : {0, 128, 256}) {
        EXPECT_TRUE(dest->DrawDarkened(source->ClientRect(), 0, 0, source, false, level));
        for (int x = 0; x < 4; ++x) {
            const uint32_t colour = screen->PaletteColor(40 * x + 12);
            // With a palette the darkening applies to the colour behind an index, not to the
            // index. Each source index is turned into its colour, scaled, and looked up again.
            const uint32_t darker = level == 0 ? colour : level == 128 ? halfOf(colour) : 0;
            // Level 0 is compared through the nearest-colour lookup as well, not with the source
            // index, since a palette may hold the same colour at two indices.
            EXPECT_EQ(dest->GetPixel(x, 0), screen->NearestPaletteIndex(darker))
                << level << " " << x;
        }
    }
}

TEST_F(EffectsTest, DarkeningSkipsKeyedPixelsOnlyWhenTransparent) {
    startAt(16);
    TDirectDrawSurface* source = surface(2, 1);
    paint(source, [](int x, int) { return x == 0 ? 0u : 0xFFFFu; }); // 0 is the key
    TDirectDrawSurface* dest = surface(2, 1);
    // The filling differs from both possible results, so a skipped pixel can be told from one
    // drawn black.
    dest->Fill(0x1111);
    EXPECT_TRUE(dest->DrawDarkened(source->ClientRect(), 0, 0, source, true, 128));
    EXPECT_EQ(pixels(dest), (std::vector<uint32_t>{0x1111, 0x7BEF}));
    // The same draw without transparency now writes the key pixel too: its 0 darkens to 0 and
    // replaces the 0x1111 left by the first draw.
    EXPECT_TRUE(dest->DrawDarkened(source->ClientRect(), 0, 0, source, false, 128));
    EXPECT_EQ(pixels(dest), (std::vector<uint32_t>{0, 0x7BEF}));
}

// The source is made directly through DirectDraw because a surface made by the wrapper gets 0 as
// its colour key. Asking for transparency must then skip nothing, even where the pixels are 0.
TEST_F(EffectsTest, ASourceWithoutColourKeyHasNoTransparentPixels) {
    startAt(16);
    TInterfaceRef<IDirectDrawSurface> raw;
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 2;
    desc.dwHeight = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    ASSERT_EQ(screen->DirectDraw()->CreateSurface(&desc, raw.Put(), nullptr), DD_OK);
    TInterfaceRef<IDirectDrawSurface2> raw2;
    // CreateSurface hands out the first surface interface, while the wrapper works on
    // IDirectDrawSurface2, so the newer one is queried before SetSurface.
    raw->QueryInterface(IID_IDirectDrawSurface2, reinterpret_cast<void**>(raw2.Put()));
    TDirectDrawSurface* source = surface(0, 0);
    source->SetSurface(raw2.Get());
    TDirectDrawSurface* dest = surface(2, 1);
    dest->Fill(0x1111);
    // Level 0 copies the source unchanged, so the zeros expected below are the source's own pixels
    // and not an effect of darkening.
    EXPECT_TRUE(dest->DrawDarkened(source->ClientRect(), 0, 0, source, true, 0));
    EXPECT_EQ(pixels(dest), (std::vector<uint32_t>{0, 0}));
    dest->Fill(0x1111);
    // Alpha 256 gives the source its full weight, so nothing of the 0x1111 underneath remains.
    EXPECT_TRUE(dest->DrawAlpha(0, 0, source->ClientRect(), source, true, 256));
    EXPECT_EQ(pixels(dest), (std::vector<uint32_t>{0, 0}));
}

TEST_F(EffectsTest, DarkeningIsClippedLikeADraw) {
    startAt(32);
    TDirectDrawSurface* source = surface(16, 1);
    // The channel values are even, so halving them loses nothing and the expected values need no
    // rounding.
    paint(source, [](int x, int) { return uint32_t(0x020202 * (x + 1)); });
    TDirectDrawSurface* dest = surface(8, 1);
    // Starting at -10 cuts ten source pixels, so destination x shows source x + 10. At x = 0 that
    // is 0x020202 * 11, halved to 0x010101 * 11. Source pixel 15 lands at x = 5, which leaves 6
    // and 7 untouched.
    EXPECT_TRUE(dest->DrawDarkened(source->ClientRect(), -10, 0, source, false, 128));
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dest->GetPixel(x, 0), uint32_t(0x010101 * (x + 11))) << x;
    EXPECT_EQ(dest->GetPixel(6, 0), 0u);
    // Position 9 lies past the 8 pixel wide destination, and at -16 the last source pixel would
    // land at -1. With no pixel visible the draw answers false, as it does for a missing source.
    EXPECT_FALSE(dest->DrawDarkened(source->ClientRect(), 9, 0, source, false, 128));
    EXPECT_FALSE(dest->DrawDarkened(source->ClientRect(), -16, 0, source, false, 128));
    EXPECT_FALSE(dest->DrawDarkened(source->ClientRect(), 0, 0, nullptr, false, 128));
}

// Both surfaces are valid and only their depths differ, so the refusals come from the depth
// comparison. The destination must still hold its initial zeros afterwards.
TEST_F(EffectsTest, SurfacesOfDifferentDepthsAreNotMixed) {
    startAt(16);
    TDirectDrawSurface* deep = surfaceOfDepth(4, 4, 32);
    TDirectDrawSurface* dest = surface(4, 4);
    paint(deep, [](int, int) { return 0xFFFFFFu; });
    EXPECT_FALSE(dest->DrawDarkened(deep->ClientRect(), 0, 0, deep, false, 128));
    EXPECT_FALSE(dest->DrawAlpha(0, 0, deep->ClientRect(), deep, false, 128));
    // DrawRotated is called on the source and takes the destination as an argument, the reverse of
    // DrawDarkened and DrawAlpha.
    EXPECT_FALSE(deep->DrawRotated(0, 0, 4, 4, deep->ClientRect(), dest, 0.5, 0.5, false, 30));
    EXPECT_EQ(pixels(dest), std::vector<uint32_t>(16, 0));
}

// Source and destination are the same surface here, and DirectDraw refuses a second lock of a
// whole surface that is already locked. One lock has to serve both the reading and the writing.
TEST_F(EffectsTest, APictureDarkeningItselfLocksItsSurfaceOnce) {
    startAt(16);
    TDirectDrawSurface* picture = surface(4, 4);
    paint(picture, [](int, int) { return 0xFFFFu; });
    // The count is read after painting, so the difference below covers the darkening alone.
    const int locks = info(picture).lockCount;
    EXPECT_TRUE(picture->DrawDarkened(picture->ClientRect(), 0, 0, picture, false, 128));
    EXPECT_EQ(info(picture).lockCount, locks + 1);
    EXPECT_FALSE(info(picture).locked);
    EXPECT_EQ(picture->GetPixel(3, 3), 0x7BEFu);
}

// An effect between two surfaces needs two locks. Failing the first and then the second covers
// both ways out, and in the second the lock already taken must be given back.
TEST_F(EffectsTest, AFailedLockDrawsNothingAndLeavesNoSurfaceLocked) {
    startAt(32);
    TDirectDrawSurface* source = surface(2, 2);
    paint(source, [](int, int) { return 0xFFFFFFu; });
    TDirectDrawSurface* dest = surface(2, 2);
    for (int nth : {1, 2}) {
        machine->faults().failNth("IDirectDrawSurface2::Lock", nth, DDERR_SURFACELOST);
        // Level 0 with a white source would turn every written pixel white, so the zeros checked
        // below show that nothing was drawn.
        EXPECT_FALSE(dest->DrawDarkened(source->ClientRect(), 0, 0, source, false, 0)) << nth;
        EXPECT_FALSE(info(dest).locked);
        EXPECT_FALSE(info(source).locked);
        EXPECT_EQ(pixels(dest), std::vector<uint32_t>(4, 0));
    }
    // The rotation goes through the same half-locked state: its second lock fails after the first
    // has succeeded.
    machine->faults().failNth("IDirectDrawSurface2::Lock", 2, DDERR_SURFACELOST);
    EXPECT_FALSE(source->DrawRotated(0, 0, 2, 2, source->ClientRect(), dest, 0.5, 0.5, false, 90));
    EXPECT_FALSE(info(dest).locked);
}

TEST_F(EffectsTest, SixteenBitEffectsNeedTheBackBuffersLayout) {
    startAt(16);
    TDirectDrawSurface* source = surface(2, 2);
    TDirectDrawSurface* dest = surface(2, 2);
    // Source and destination stay intact and only the back buffer loses its surface. Both effects
    // must then refuse, since at 16 bits they depend on the back buffer for the channel layout.
    screen->BackBuffer()->SetSurface(nullptr);
    EXPECT_FALSE(dest->DrawDarkened(source->ClientRect(), 0, 0, source, false, 128));
    EXPECT_FALSE(dest->DrawAlpha(0, 0, source->ClientRect(), source, false, 128));
}

TEST_F(EffectsTest, TranslucencyLiesBetweenSourceAndDestination) {
    struct Case {
        int bits;
        uint32_t source, dest, alpha64, alpha255;
    };
    // Each channel is source * alpha + destination * (256 - alpha), shifted right by 8. At 16 bits
    // and alpha 64, red is 31 * 64 >> 8 = 7 and blue 31 * 192 >> 8 = 23, giving 0x3817. Alpha 255
    // still falls one step short of the full source, 0xF000 and not 0xF800. At 32 bits the top
    // byte ends as 0, unlike in darkening, which keeps the destination's.
    const Case cases[] = {
        {16, 0xF800, 0x001F, 0x3817, 0xF000},
        {24, 0xFF0000, 0x0000FF, 0x3F00BF, 0xFE0000},
        {32, 0x00FF0000, 0xAB0000FF, 0x003F00BF, 0x00FE0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        startAt(c.bits);
        TDirectDrawSurface* source = surface(1, 1);
        source->SetPixel(0, 0, c.source);
        TDirectDrawSurface* dest = surface(1, 1);
        for (auto [alpha, expected] : {std::pair{64, c.alpha64}, std::pair{255, c.alpha255}}) {
            // The result depends on what lies underneath, so the destination pixel is set again
            // before each blend.
            dest->SetPixel(0, 0, c.dest);
            EXPECT_TRUE(dest->DrawAlpha(0, 0, source->ClientRect(), source, false, alpha));
            EXPECT_EQ(dest->GetPixel(0, 0), expected) << alpha;
        }
        dest->SetPixel(0, 0, c.dest);
        // At alpha 0 nothing of the source would show, and the draw answers false without touching
        // the destination.
        EXPECT_FALSE(dest->DrawAlpha(0, 0, source->ClientRect(), source, false, 0));
        EXPECT_EQ(dest->GetPixel(0, 0), c.dest);
        delete form;
        form = nullptr;
    }
}

TEST_F(EffectsTest, EightBitTranslucencyDrawsNothing) {
    startAt(8);
    TDirectDrawSurface* source = surface(2, 2);
    paint(source, [](int, int) { return 7u; });
    TDirectDrawSurface* dest = surface(2, 2);
    // The count must fall to 0 even though the draw is refused, so the reset doesn't depend on
    // success.
    dest->SetBlitBytes(5);
    EXPECT_FALSE(dest->DrawAlpha(0, 0, source->ClientRect(), source, false, 128));
    EXPECT_EQ(dest->BlitBytes(), 0);
    EXPECT_EQ(pixels(dest), std::vector<uint32_t>(4, 0));
}

// A 4 x 4 cell of distinct values drawn at (2, 2) of an 8 x 8 destination.
std::vector<uint32_t> rotatedCell(int angle) {
    std::vector<uint32_t> out(64, 0);
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 4; ++u) {
            // (u, v) is the place in the source and (x, y) the place after the turn, with y
            // pointing down. At 90 degrees the top left pixel (0, 0) goes to (3, 0), the top
            // right, which makes the turn clockwise. Shifted by (2, 2), its value 1 is expected at
            // (5, 2).
            int x = u, y = v;
            if (angle == 90) x = 3 - v, y = u;
            if (angle == 180) x = 3 - u, y = 3 - v;
            if (angle == 270) x = v, y = 3 - u;
            out[size_t((y + 2) * 8 + x + 2)] = uint32_t(1 + u + 4 * v);
        }
    return out;
}

// Every source pixel has its own value, so a turn the wrong way, a mirrored cell or a shift by one
// pixel would each change the result.
TEST_F(EffectsTest, QuarterTurnsAreExactAndClockwise) {
    startAt(16);
    TDirectDrawSurface* cell = surface(4, 4);
    paint(cell, [](int u, int v) { return uint32_t(1 + u + 4 * v); });
    for (int angle : {0, 90, 180, 270}) {
        // A new destination for each angle keeps the pixels of the previous turn out of the
        // comparison.
        TDirectDrawSurface* dest = surface(8, 8);
        cell->SetBlitBytes(9);
        EXPECT_TRUE(
            cell->DrawRotated(2, 2, 4, 4, cell->ClientRect(), dest, 0.5, 0.5, false, angle));
        EXPECT_EQ(pixels(dest), rotatedCell(angle)) << angle;
        // For a rotation the count is reset on the source, the wrapper the method is called on.
        EXPECT_EQ(cell->BlitBytes(), 0);
        // The same turn given as a negative angle, such as -270 for 90, must land on the same
        // pixels.
        EXPECT_TRUE(
            cell->DrawRotated(2, 2, 4, 4, cell->ClientRect(), dest, 0.5, 0.5, false, angle - 360));
        EXPECT_EQ(pixels(dest), rotatedCell(angle)) << angle - 360;
        delete dest;
    }
}

// At these angles no exact pixel pattern is expected, so the test checks bounds that hold for a
// square turned by any angle about its middle.
TEST_F(EffectsTest, AnOddTurnLeavesNoHolesAndKeepsTheArea) {
    startAt(32);
    TDirectDrawSurface* cell = surface(16, 16);
    paint(cell, [](int, int) { return 0x00FFFFFFu; });
    for (int angle : {30, 45, 137}) {
        TDirectDrawSurface* dest = surface(40, 40);
        EXPECT_TRUE(
            cell->DrawRotated(12, 12, 16, 16, cell->ClientRect(), dest, 0.5, 0.5, false, angle));
        int drawn = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // Distance from the pixel's centre to (20, 20), the middle of the 16 x 16 cell
                // placed at (12, 12).
                const double r = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
                const bool set = dest->GetPixel(x, y) != 0;
                drawn += set;
                // The circle inside the square has a radius of 8 and is covered at every angle, so
                // an empty pixel within 7.9 is a hole.
                if (r < 7.9) {
                    EXPECT_TRUE(set) << angle << ": hole at " << x << "," << y;
                }
                // The corners lie 8 * sqrt(2), about 11.31, from the middle, so no turned pixel
                // can reach beyond 11.4.
                if (r > 11.4) {
                    EXPECT_FALSE(set) << angle << ": stray at " << x << "," << y;
                }
            }
        // Turning keeps the area of 16 * 16 = 256 pixels. The tolerance of 12 allows for edge
        // pixels falling to either side.
        EXPECT_NEAR(drawn, 256, 12) << angle;
        delete dest;
    }
}

TEST_F(EffectsTest, RotationSkipsKeyedPixelsAndReadsOnlyInsideTheSurface) {
    startAt(16);
    TDirectDrawSurface* cell = surface(4, 4);
    paint(cell, [](int u, int) { return u == 0 ? 0u : 5u; });
    TDirectDrawSurface* dest = surface(8, 8);
    // 9 occurs nowhere in the cell, so it marks the pixels the rotation left alone.
    dest->Fill(9);
    EXPECT_TRUE(cell->DrawRotated(0, 0, 4, 4, cell->ClientRect(), dest, 0.5, 0.5, true, 0));
    EXPECT_EQ(dest->GetPixel(0, 0), 9u);
    EXPECT_EQ(dest->GetPixel(1, 0), 5u);
    // A cell reaching past the surface draws the part inside it.
    dest->Fill(9);
    // Destination (x, y) reads source (x + 2, y + 2). Pixel (1, 1) gets source (3, 3), the last
    // one inside, while (2, 2) would need (4, 4), which is outside the 4 x 4 surface, and keeps
    // its 9.
    EXPECT_TRUE(cell->DrawRotated(0, 0, 8, 8, Rect(2, 2, 10, 10), dest, 0.5, 0.5, false, 0));
    EXPECT_EQ(dest->GetPixel(1, 1), 5u);
    EXPECT_EQ(dest->GetPixel(2, 2), 9u);
}

TEST_F(EffectsTest, RotationRefusesWhatItCannotDraw) {
    startAt(16);
    TDirectDrawSurface* cell = surface(4, 4);
    TDirectDrawSurface* dest = surface(8, 8);
    const TRect all = cell->ClientRect();
    // Refused in turn are a missing destination, a width of zero, a negative height and a source
    // wrapper without a surface.
    EXPECT_FALSE(cell->DrawRotated(0, 0, 4, 4, all, nullptr, 0.5, 0.5, false, 30));
    EXPECT_FALSE(cell->DrawRotated(0, 0, 0, 4, all, dest, 0.5, 0.5, false, 30));
    EXPECT_FALSE(cell->DrawRotated(0, 0, 4, -4, all, dest, 0.5, 0.5, false, 30));
    EXPECT_FALSE(surface(0, 0)->DrawRotated(0, 0, 4, 4, all, dest, 0.5, 0.5, false, 30));
}

} // namespace
