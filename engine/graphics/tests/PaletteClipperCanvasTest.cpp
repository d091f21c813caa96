// The palette, clipper and canvas wrappers.
#include "SurfaceFixture.h"

#include <climits>
#include <cstring>

using namespace standin::vcl;

namespace {

// Copies through memcpy, so the byte buffer needs no int32_t alignment. Bytes left over after the
// last full word are dropped by the division: 10 bytes give 2 words.
std::vector<int32_t> words(const std::vector<uint8_t>& bytes) {
    std::vector<int32_t> out(bytes.size() / 4);
    std::memcpy(out.data(), bytes.data(), out.size() * 4);
    return out;
}

TEST_F(SurfaceWrapperTest, APaletteWithoutEntriesHoldsNoPaletteYet) {
    startAt(8);
    // Null entries leave the wrapper without a DirectDraw palette, so SetEntries fails until
    // CreatePalette has supplied one.
    auto* palette = new TDirectDrawPalette(screen, DDPCAPS_8BIT, nullptr);
    EXPECT_EQ(palette->Palette(), nullptr);
    EXPECT_EQ(PaletteOf(palette), nullptr);
    EXPECT_EQ(PaletteOf(nullptr), nullptr);
    PALETTEENTRY entries[256]{};
    EXPECT_FALSE(palette->SetEntries(0, 256, entries));
    EXPECT_TRUE(palette->CreatePalette(DDPCAPS_8BIT, entries));
    EXPECT_TRUE(palette->SetEntries(10, 2, entries));
    // Entries 250 to 259 would run past the last index, 255, and the call is refused as a whole;
    // 10 and 11 above fit.
    EXPECT_FALSE(palette->SetEntries(250, 10, entries)) << "outside the palette";
    EXPECT_EQ(palette->ErrorCode(), DDERR_INVALIDPARAMS);
    delete palette;
}

TEST_F(SurfaceWrapperTest, RefusedPalettesAndClippersRaiseAndLeaveTheirLists) {
    startAt(8);
    PALETTEENTRY entries[256]{};
    // The count is taken before the failing constructor, so the comparison afterwards shows that
    // the half-built palette did not stay in the screen's list.
    const size_t palettes = screen->PaletteList().size();
    // Arms a failure for the next such call, so it has to come directly before the constructor
    // under test.
    machine->faults().failNext("IDirectDraw2::CreatePalette", DDERR_OUTOFMEMORY);
    EXPECT_EQ(raisedBy([&] { new TDirectDrawPalette(screen, DDPCAPS_8BIT, entries); }),
              "EDirectDrawPaletteError: Unable to create Palette object.");
    EXPECT_EQ(screen->PaletteList().size(), palettes);
    EXPECT_EQ(screen->LastResult(), DDERR_OUTOFMEMORY);
    const int clippers = screen->ClipperCount();
    machine->faults().failNext("IDirectDraw2::CreateClipper", DDERR_OUTOFMEMORY);
    EXPECT_EQ(raisedBy([&] { new TDirectDrawClipper(screen); }),
              "EDirectDrawClipperError: Unable to create Clipper object.");
    EXPECT_EQ(screen->ClipperCount(), clippers);
}

TEST_F(SurfaceWrapperTest, ClipListsAreBuiltByteForByte) {
    startAt(8);
    TDirectDrawClipper clipper(screen);
    EXPECT_EQ(ClipperOf(&clipper), clipper.Clipper());
    EXPECT_EQ(ClipperOf(nullptr), nullptr);
    const TRect one[] = {Rect(10, 20, 110, 70)};
    // The expected words are a Windows RGNDATA: header size 32, type 1, one rectangle, 16 bytes of
    // rectangle data, the bounding box, then the rectangle itself. With a single rectangle the box
    // equals it.
    clipper.SetClipRects(one);
    EXPECT_EQ(words(standin::ddraw::lastClipList(clipper.Clipper())),
              (std::vector<int32_t>{32, 1, 1, 16, 10, 20, 110, 70, 10, 20, 110, 70}));
    const TRect two[] = {Rect(0, 0, 10, 10), Rect(50, -5, 60, 5)};
    // The bounding box is the union: left min(0, 50) = 0, top min(0, -5) = -5, right max(10, 60) =
    // 60, bottom max(10, 5) = 10. Two rectangles take 32 bytes and keep their order.
    clipper.SetClipRects(two);
    EXPECT_EQ(words(standin::ddraw::lastClipList(clipper.Clipper())),
              (std::vector<int32_t>{32, 1, 2, 32, 0, -5, 60, 10, 0, 0, 10, 10, 50, -5, 60, 5}));
    // An empty list still yields a full header, with count and data size 0. Its box stays
    // inverted, left and top at INT_MAX, right and bottom at -INT_MAX, because no rectangle has
    // narrowed it.
    clipper.SetClipRects({});
    EXPECT_EQ(words(standin::ddraw::lastClipList(clipper.Clipper())),
              (std::vector<int32_t>{32, 1, 0, 0, INT_MAX, INT_MAX, -INT_MAX, -INT_MAX}));
}

TEST_F(SurfaceWrapperTest, ASurfaceTakesAndDropsPaletteAndClipper) {
    startAt(8);
    TDirectDrawSurface* s = surface(4, 4);
    PALETTEENTRY entries[256]{};
    TDirectDrawPalette palette(screen, DDPCAPS_8BIT, entries);
    TDirectDrawClipper clipper(screen);
    s->SetPalette(&palette);
    s->SetClipper(&clipper);
    EXPECT_NE(info(s).palette, 0);
    EXPECT_NE(info(s).clipper, 0);
    EXPECT_TRUE(s->HasClipper());
    EXPECT_EQ(s->Clipper(), &clipper);
    // Both are detached while the local palette and clipper still exist; they are destroyed at the
    // end of this scope.
    s->SetPalette(nullptr);
    s->SetClipper(nullptr);
    EXPECT_EQ(info(s).palette, 0);
    EXPECT_EQ(info(s).clipper, 0);
    EXPECT_FALSE(s->HasClipper());
}

TEST_F(SurfaceWrapperTest, TheCanvasHoldsTheSurfacesContextOnlyUntilRelease) {
    startAt(16);
    TDirectDrawSurface* s = surface(4, 4);
    TDirectDrawSurfaceCanvas* canvas = s->Canvas();
    EXPECT_EQ(s->Canvas(), canvas);
    EXPECT_FALSE(info(s).dcHeld) << "taken only when drawn on";
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Rect(0, 0, 2, 2));
    EXPECT_TRUE(info(s).dcHeld);
    EXPECT_NE(canvas->DC(), nullptr);
    canvas->Release();
    EXPECT_FALSE(info(s).dcHeld);
    EXPECT_EQ(canvas->DC(), nullptr);
    EXPECT_FALSE(canvas->HandleAllocated());
    // A second Release with no context held must be harmless.
    canvas->Release();
    // The pixel is read after Release, once the drawing context is back with the surface. White is
    // all 16 bits set, and (1, 1) lies inside the filled 2 by 2 square.
    EXPECT_EQ(s->GetPixel(1, 1), 0xFFFFu);
    canvas->FillRect(Rect(2, 2, 3, 3));
    EXPECT_TRUE(info(s).dcHeld) << "a new context for the next drawing";
    delete s; // gives the context back first: no protocol warning at the end
}

TEST_F(SurfaceWrapperTest, ARefusedContextLeavesTheCanvasWithoutHandleAndTheCodeWithTheSurface) {
    startAt(16);
    TDirectDrawSurface* s = surface(4, 4);
    // Only one GetDC fails. The first fill raises, and the later fill on the same canvas gets its
    // context normally, so a refusal leaves no lasting state behind.
    machine->faults().failNext("IDirectDrawSurface2::GetDC", DDERR_CANTCREATEDC);
    EXPECT_THROW(s->Canvas()->FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    EXPECT_EQ(s->ErrorCode(), DDERR_CANTCREATEDC);
    EXPECT_EQ(s->Canvas()->DC(), nullptr);
    s->Canvas()->FillRect(Rect(0, 0, 1, 1));
    s->Canvas()->Release();
}

TEST_F(SurfaceWrapperTest, ACanvasWithoutSurfaceRefusesToDraw) {
    startAt(16);
    // Size 0 by 0 gives a wrapper with no DirectDraw surface behind it, so there is nothing to
    // take a context from.
    TDirectDrawSurface* s = surface(0, 0);
    EXPECT_THROW(s->Canvas()->FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
    EXPECT_EQ(s->Canvas()->DC(), nullptr);
}

} // namespace
