// Blits between wrappers: the clipped draw in all its cases, the fast blit and its clipper, the
// stretched draw and the byte count.
#include "SurfaceFixture.h"

#include <climits>

using namespace standin::vcl;

namespace {

// The 8 x 8 source: pixel (x, y) holds 1 + x + 8y, but (3, 3) holds 0, the colour key of
// every new surface.
uint32_t patterned(int x, int y) {
    // Values run from 1 to 64 and differ at every pixel, so a misplaced copy shows up. The hole at
    // (3, 3) takes the place of 28.
    return x == 3 && y == 3 ? 0 : uint32_t(1 + x + 8 * y);
}

// The arguments of one Draw call, with a name for the failure message. The position may be
// negative, and src may reach past the source on any side.
struct DrawCase {
    const char* name;
    int x, y;
    TRect src;
    TMirrorModes mirror;
    bool transparent;
};

// What a 10 x 10 destination of zeros holds after the draw: each pixel shows the source pixel
// an unclipped draw would put there.
std::vector<uint32_t> expectedDraw(const DrawCase& c) {
    std::vector<uint32_t> out(100, 0);
    const int w = RectWidth(c.src), h = RectHeight(c.src);
    for (int dy = 0; dy < 10; ++dy)
        for (int dx = 0; dx < 10; ++dx) {
            // (i, j) is the place within the unclipped drawn rectangle. Working back from the
            // destination this way needs no clipping arithmetic, so the expectation stays
            // independent of the clipping under test.
            int i = dx - c.x, j = dy - c.y;
            if (i < 0 || i >= w || j < 0 || j >= h) continue;
            // Mirroring counts from the far edge of the whole source rectangle, not of its visible
            // part. With x = -3 and a width of 8, destination column 0 has i = 3 and shows source
            // column 8 - 1 - 3 = 4.
            int sx = c.mirror.Contains(mmLeftRight) ? c.src.right - 1 - i : c.src.left + i;
            int sy = c.mirror.Contains(mmUpDown) ? c.src.bottom - 1 - j : c.src.top + j;
            // The part of the rectangle outside the source leaves the destination as it was. For
            // the mirrored rectangle from 4 to 10, columns 0 and 1 would need source columns 9 and
            // 8 and stay 0, and column 2 shows 7.
            if (sx < 0 || sx >= 8 || sy < 0 || sy >= 8) continue;
            uint32_t v = patterned(sx, sy);
            if (c.transparent && v == 0) continue;
            out[size_t(dy * 10 + dx)] = v;
        }
    return out;
}

TEST_F(SurfaceWrapperTest, DrawCopiesTheVisiblePartAlignedInEveryCase) {
    startAt(16);
    TDirectDrawSurface* source = surface(8, 8);
    paint(source, patterned);
    const TRect all = Rect(0, 0, 8, 8);
    const DrawCase cases[] = {
        {"inside", 1, 2, all, {}, false},
        {"negative", -3, -2, all, {}, false},
        {"overhanging", 6, 5, all, {}, false},
        {"source rectangle overhanging", 0, 0, Rect(4, 3, 12, 11), {}, false},
        {"source rectangle before the source", 2, 2, Rect(-2, -1, 5, 6), {}, false},
        {"keyed", 1, 1, all, {}, true},
        {"mirrored, left edge cut", -3, 0, all, {mmLeftRight}, false},
        {"mirrored, right edge cut", 5, 1, all, {mmLeftRight}, false},
        {"upside down, bottom cut", 0, 5, all, {mmUpDown}, false},
        {"both mirrors, keyed, cut", -2, -3, all, {mmLeftRight, mmUpDown}, true},
        {"mirrored source rectangle overhanging", 0, 0, Rect(4, 0, 10, 8), {mmLeftRight}, false},
    };
    for (const DrawCase& c : cases) {
        // Each case starts from a blank destination, as expectedDraw assumes.
        TDirectDrawSurface* dest = surface(10, 10);
        EXPECT_TRUE(dest->Draw(c.x, c.y, c.src, source, c.mirror, c.transparent)) << c.name;
        EXPECT_EQ(pixels(dest), expectedDraw(c)) << c.name;
        delete dest;
    }
}

// An x equal to the destination's width passes the position check though no pixel is visible, and
// Draw then answers whether the wrapper's last DirectDraw result was a success. The two Restore
// calls set that result first to success and then to failure.
TEST_F(SurfaceWrapperTest, DrawAtTheRightEdgeAnswersTheLastResultAndBeyondItRefuses) {
    startAt(16);
    TDirectDrawSurface* source = surface(8, 8);
    TDirectDrawSurface* dest = surface(10, 10);
    standin::ddraw::recordCalls(true);
    EXPECT_TRUE(dest->Draw(10, 0, source->ClientRect(), source, {}, false));
    dest->Restore();
    machine->faults().failNext("IDirectDrawSurface2::Restore", DDERR_GENERIC);
    dest->Restore();
    EXPECT_FALSE(dest->Draw(10, 0, source->ClientRect(), source, {}, false)) << "the stale code";
    // One pixel further on, the draw is refused outright, as it is for an empty source rectangle
    // or a missing source.
    EXPECT_FALSE(dest->Draw(11, 0, source->ClientRect(), source, {}, false));
    EXPECT_FALSE(dest->Draw(0, 0, Rect(4, 4, 4, 8), source, {}, false));
    EXPECT_FALSE(dest->Draw(0, 0, source->ClientRect(), nullptr, {}, false));
    // None of these draws reached DirectDraw, including the one that answered true.
    EXPECT_EQ(callsOf("IDirectDrawSurface2::BltFast") + callsOf("IDirectDrawSurface2::Blt"), 0);
}

TEST_F(SurfaceWrapperTest, ANewKeyReplacesTheBlackHoles) {
    startAt(16);
    TDirectDrawSurface* source = surface(2, 1);
    paint(source, [](int x, int) { return x == 0 ? 0u : 5u; });
    TDirectDrawSurface* dest = surface(2, 1);
    dest->Fill(9);
    // The key moves from 0 to 5. The 0 pixel is now drawn over the 9, and the pixel holding 5 is
    // skipped, which gives 0 and 9.
    source->SetTransparentColor(5);
    EXPECT_TRUE(dest->Draw(0, 0, source->ClientRect(), source, {}, true));
    EXPECT_EQ(pixels(dest), (std::vector<uint32_t>{0, 9}));
}

// BltFast can't work on a surface with a clipper and fails with DDERR_BLTFASTCANTCLIP. The wrapper
// must take that as news of a clipper, repeat the draw through Blt and remember it for later
// draws.
TEST_F(SurfaceWrapperTest, AClipperAttachedBehindTheWrappersBackIsLearntFromTheFailingFastBlit) {
    startAt(16);
    TDirectDrawSurface* source = surface(8, 8);
    paint(source, patterned);
    TDirectDrawSurface* dest = surface(10, 10);
    TDirectDrawClipper clipper(screen);
    TRect whole = dest->ClientRect();
    clipper.SetClipRects({&whole, 1});
    // The clipper goes straight to the DirectDraw surface, past the wrapper's own SetClipper, so
    // the wrapper still believes there is none.
    dest->Surface()->SetClipper(clipper.Clipper());
    standin::ddraw::recordCalls(true);
    EXPECT_TRUE(dest->Draw(1, 1, source->ClientRect(), source, {}, false));
    EXPECT_TRUE(dest->HasClipper());
    EXPECT_EQ(callsOf("IDirectDrawSurface2::BltFast"), 1);
    EXPECT_EQ(callsOf("IDirectDrawSurface2::Blt"), 1);
    // Recording started just before the draw, so the first entry is the failed fast blit.
    EXPECT_EQ(standin::ddraw::calls()[0].result, DDERR_BLTFASTCANTCLIP);
    EXPECT_TRUE(dest->Draw(0, 0, source->ClientRect(), source, {}, false));
    EXPECT_EQ(callsOf("IDirectDrawSurface2::BltFast"), 1) << "straight to Blt";
    EXPECT_EQ(dest->GetPixel(0, 0), patterned(0, 0));
    // Detaching through the wrapper also clears what it had learnt.
    dest->SetClipper(nullptr);
    EXPECT_FALSE(dest->HasClipper());
}

TEST_F(SurfaceWrapperTest, SuccessfulBlitsCountTheBytesOfTheRequestedDepthOutOfTheSource) {
    startAt(16);
    TDirectDrawSurface* source = surface(64, 64);
    TDirectDrawSurface* dest = surface(40, 20);
    // Of the 40 columns asked for, 8 fall off the left edge, so 32 * 16 pixels at 2 bytes each
    // make 1024. The count is kept on the source and not on the destination.
    EXPECT_TRUE(dest->Draw(-8, 0, Rect(0, 0, 40, 16), source, {}, false));
    EXPECT_EQ(source->BlitBytes(), 32 * 16 * 2);
    EXPECT_EQ(dest->BlitBytes(), 0);
    // A failed blit must add nothing, so the count stays at 1024.
    machine->faults().failNext("IDirectDrawSurface2::BltFast", DDERR_GENERIC);
    EXPECT_FALSE(dest->Draw(0, 0, Rect(0, 0, 8, 8), source, {}, false));
    EXPECT_EQ(source->BlitBytes(), 1024);
    EXPECT_TRUE(dest->Fill(3));
    EXPECT_EQ(dest->BlitBytes(), 0);
    TRect part = Rect(0, 0, 4, 4);
    DDBLTFX fx{};
    fx.dwSize = DDBLTFX_SIZE;
    // A colour fill has no source wrapper to charge, and the null source must not stop the blit.
    EXPECT_TRUE(dest->Blt(&part, &part, DDBLT_COLORFILL | DDBLT_WAIT, &fx, nullptr))
        << "nothing to count";
    // The next draw adds 32 * 16 * 2 = 1024 to the largest int, which only a wider count can hold.
    source->SetBlitBytes(INT_MAX);
    EXPECT_TRUE(dest->Draw(0, 0, Rect(0, 0, 32, 16), source, {}, false));
    EXPECT_EQ(source->BlitBytes(), int64_t(INT_MAX) + 1024) << "the count does not wrap";
}

// The destination rectangle reaches past the surface on all sides, so the blit needs a clipper. It
// is attached for the one call and taken off again, which leaves later draws free to use BltFast.
TEST_F(SurfaceWrapperTest, StretchDrawClipsThroughAKeptClipperThatItDetachesAgain) {
    startAt(16);
    TDirectDrawSurface* source = surface(2, 2);
    paint(source, [](int x, int y) { return uint32_t(1 + x + 2 * y); });
    TDirectDrawSurface* dest = surface(4, 4);
    standin::ddraw::recordCalls(true);
    // Two rounds show that the clipper is reused: CreateClipper is counted once for both.
    for (int round = 0; round < 2; ++round) {
        // The 2 x 2 source is stretched to 12 x 12, so each source pixel covers 6 x 6. The seam
        // falls at -4 + 6 = 2, and the visible 4 x 4 part shows each value as a 2 x 2 block.
        EXPECT_TRUE(dest->StretchDraw(Rect(-4, -4, 8, 8), source->ClientRect(), source, false));
        EXPECT_FALSE(dest->HasClipper());
        EXPECT_EQ(info(dest).clipper, 0);
    }
    EXPECT_EQ(callsOf("IDirectDraw2::CreateClipper"), 1);
    EXPECT_EQ(pixels(dest),
              (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));
    EXPECT_FALSE(dest->StretchDraw(Rect(0, 0, 0, 4), source->ClientRect(), source, false));
}

} // namespace
