// Pictures on their own and on a screen: cell tables, colour keys, change handlers, masters,
// copies and drawing.
#include "PictureFixture.h"

#include <testing/JpegTestImages.h>

#include <vcl/Jpeg.h>

#include <gtest/gtest.h>

#include <array>

using namespace standin::vcl;

namespace {

// Rectangles as left, top, right, bottom.
using Box = std::array<int, 4>;

// Arrays compare with == and print their four numbers when a check fails, which makes whole cell
// tables comparable in one line.
std::vector<Box> boxes(const std::vector<TRect>& Rects) {
    std::vector<Box> result;
    for (const TRect& r : Rects) result.push_back({r.left, r.top, r.right, r.bottom});
    return result;
}

// Reads the table through the public calls, asking only for indexes from 0 up to CellCount() - 1.
// An empty table gives an empty list.
std::vector<Box> cellsOf(const TGamePicture& Picture) {
    std::vector<TRect> cells;
    for (int i = 0; i < Picture.CellCount(); ++i) {
        TRect r;
        Picture.GetCellRect(i, r);
        cells.push_back(r);
    }
    return boxes(cells);
}

// Encodes the image in memory and reads it back through a stream, so the picture gets a decoded
// JPEG. RGB has blue in its low byte, the reverse of a TColor.
std::unique_ptr<TJPEGImage> solidJpeg(int Width, int Height, uint32_t RGB) {
    JpegTestImage spec;
    spec.width = Width;
    spec.height = Height;
    spec.colour = [=](int, int) { return RGB; };
    const std::vector<uint8_t> bytes = encodeJpeg(spec);
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), int(bytes.size()));
    // Writing leaves the position at the end, and loading reads from the current position, so
    // without this step there would be nothing to read.
    stream.SetPosition(0);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromStream(&stream);
    return jpeg;
}

// The image size, the cell size and the gaps between cells, with the table they should give in row
// order.
struct CellCase {
    const char* name;
    TPictureModes mode;
    int width, height, cellWidth, cellHeight, skipWidth, skipHeight;
    std::vector<TRect> cells;
};

TEST_F(GamePictureTest, CellTablesFollowTheLayout) {
    // With skips, the step is 35 across and 25 down. Three columns take 3 * 30 + 2 * 5 = 100
    // pixels, exactly the image width, so no gap is needed after the last cell. Without skips,
    // three columns end at 90 and the remaining 10 pixels form no cell.
    const CellCase cases[] = {
        {"grid with skips",
         pmMulti,
         100,
         50,
         30,
         20,
         5,
         5,
         {Bounds(0, 0, 30, 20), Bounds(35, 0, 30, 20), Bounds(70, 0, 30, 20), Bounds(0, 25, 30, 20),
          Bounds(35, 25, 30, 20), Bounds(70, 25, 30, 20)}},
        {"grid without skips",
         pmAnimation,
         100,
         50,
         30,
         20,
         0,
         0,
         {Bounds(0, 0, 30, 20), Bounds(30, 0, 30, 20), Bounds(60, 0, 30, 20), Bounds(0, 20, 30, 20),
          Bounds(30, 20, 30, 20), Bounds(60, 20, 30, 20)}},
        {"one cell whatever the skips", pmMulti, 30, 20, 30, 20, 7, 9, {Rect(0, 0, 30, 20)}},
        {"cells larger than the image", pmMulti, 20, 10, 30, 20, 0, 0, {}},
        {"whole image", pmSimple, 100, 50, 30, 20, 5, 5, {Rect(0, 0, 100, 50)}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = picture();
        // As a form resource streams them: the layout before the image.
        p->SetCellHeight(c.cellHeight);
        p->SetCellSkipHeight(c.skipHeight);
        p->SetCellSkipWidth(c.skipWidth);
        p->SetCellWidth(c.cellWidth);
        p->SetMode(c.mode);
        // The image comes last, so the table has to be built on this assignment from the layout
        // stored before it.
        p->Picture()->Assign(solidBitmap(c.width, c.height, clRed).get());
        EXPECT_EQ(cellsOf(*p), boxes(c.cells));
    }
}

TEST_F(GamePictureTest, LayoutChangesRebuildOrKeepTheTable) {
    auto p = picture();
    p->Picture()->Assign(solidBitmap(100, 50, clRed).get());
    p->SetMode(pmMulti);
    p->SetCellWidth(30);
    p->SetCellHeight(20);
    const std::vector<Box> grid = cellsOf(*p);
    // The size is checked first, because two empty tables would also compare as equal below.
    ASSERT_EQ(grid.size(), 6u);

    // A step of 0 leaves the table as it was.
    p->SetCellSkipWidth(-30);
    // 30 + (-30) gives a step that does not advance, so no column count can be worked out from it
    // and the six cells remain.
    EXPECT_EQ(cellsOf(*p), grid);

    // Simple mode overwrites the layout: the cell takes the image's size and both skips become 0,
    // so the earlier 30 x 20 and -30 are lost.
    p->SetMode(pmSimple);
    EXPECT_EQ(cellsOf(*p), (std::vector<Box>{{0, 0, 100, 50}}));
    EXPECT_EQ(p->CellWidth(), 100);
    EXPECT_EQ(p->CellHeight(), 50);
    EXPECT_EQ(p->CellSkipWidth(), 0);
    EXPECT_EQ(p->CellSkipHeight(), 0);

    p->Picture()->Assign(nullptr);
    EXPECT_EQ(p->CellCount(), 0);
    // Filled with other numbers first, so the zeros below show that an index outside the table
    // writes an empty rectangle and does not leave the caller's values.
    TRect outside{1, 2, 3, 4};
    p->GetCellRect(0, outside);
    EXPECT_EQ(boxes({outside}), (std::vector<Box>{{0, 0, 0, 0}}));
}

TEST_F(GamePictureTest, CellCountWriteDividesTheImageWidth) {
    // The width is 128 / 4 = 32 whatever the skip. With a skip of 5 the step is 37, so a fourth
    // cell would end at 3 * 37 + 32 = 143, beyond 128, and three cells are read back after writing
    // four. Writing 0 must not divide: it clears the cell size.
    struct {
        int skipWidth, write, cellWidth, cells;
    } cases[] = {{0, 4, 32, 4}, {5, 4, 32, 3}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: 4, 504 and 0.
        SCOPED_TRACE(c.skipWidth * 100 + c.write);
        auto p = picture();
        p->SetMode(pmMulti);
        p->SetCellSkipWidth(c.skipWidth);
        p->Picture()->Assign(solidBitmap(128, 16, clRed).get());
        p->SetCellCount(c.write);
        EXPECT_EQ(p->CellWidth(), c.cellWidth);
        // The cells span the full image height in one row, so the 16 is the image's own height.
        EXPECT_EQ(p->CellHeight(), c.write ? 16 : 0);
        EXPECT_EQ(p->CellCount(), c.cells);
        EXPECT_EQ(p->Mode(), pmMulti);
    }
}

TEST_F(GamePictureTest, AutomaticKeyIsTheFirstCellsBottomLeftPixel) {
    startScreen();
    auto p = picture();
    p->SetMode(pmAnimation);
    p->SetCellWidth(32);
    p->SetCellHeight(32);
    p->Picture()->Assign(
        makeBitmap(64, 64, [](int x, int y) {
            return x == 0 && y == 31 ? clRed : x == 0 && y == 63 ? clBlue : clWhite;
        }).get());
    // Red is at the bottom left of the first 32 x 32 cell and blue at the bottom left of the whole
    // image, so a blue key would mean that the wrong height was used.
    EXPECT_EQ(p->KeyColor(), clRed);
    EXPECT_EQ(sourceKey(p->Surface()), raw(p->Surface(), clRed));

    // A cell height beyond the image reads no row: the key stays.
    p->SetCellHeight(100);
    EXPECT_EQ(p->KeyColor(), clRed);
    // The row read is the cell height minus one, here -1, so this is the other end of the range
    // and again leaves the key alone.
    p->SetCellHeight(0);
    EXPECT_EQ(p->KeyColor(), clRed);
}

TEST_F(GamePictureTest, JpegImageKeepsItsKey) {
    startScreen();
    auto p = picture();
    p->Picture()->Assign(solidJpeg(8, 8, 0x00FF00).get());
    // The picture is in automatic mode, yet the key is not the image's green: pixels are not
    // sampled from a JPEG.
    EXPECT_EQ(p->KeyColor(), clBlack);
    p->SetTransparentColor(clBlue);
    p->SetTransparentMode(tmFixed);
    EXPECT_EQ(p->KeyColor(), clBlue);
    // Going back to automatic mode finds no pixel to sample either, so the blue set under the
    // fixed mode remains, on the surface as well.
    p->SetTransparentMode(tmAuto);
    EXPECT_EQ(p->KeyColor(), clBlue);
    EXPECT_EQ(sourceKey(p->Surface()), raw(p->Surface(), clBlue));
}

TEST_F(GamePictureTest, HandlersHearChangesOnlyOnAnInitializedScreen) {
    auto p = picture();
    PictureEvents& events = watch(p.get());
    p->AddChangeHandler(events.Handler());
    p->AddChangeHandler(events.Handler());
    // Adding a handler calls it at once with pcChange, even when it is already listed. That makes
    // two calls here although only one entry exists.
    EXPECT_EQ(events.changes, (std::vector<std::string>{"pcChange", "pcChange"}));

    events.clear();
    p->Picture()->Assign(solidBitmap(4, 4, clRed).get());
    // The picture's own event fires without a screen, while the list of handlers stays silent.
    EXPECT_EQ(events.onChange, 1);
    EXPECT_TRUE(events.changes.empty());

    // One entry however often it was added.
    PictureEvents& later = watch(p.get());
    p->AddChangeHandler(later.Handler());
    events.changes.clear();
    later.changes.clear();
    // A direct notification reaches the list even without a screen. The first handler was added
    // twice and is still called once.
    p->NotifyChange(p.get(), pcChange);
    EXPECT_EQ(events.changes.size(), 1u);
    EXPECT_EQ(later.changes.size(), 1u);

    p->RemoveChangeHandler(later.Handler());
    // The second removal finds nothing and must do no harm. The handler that is still listed goes
    // on to its second call, while the removed one stays at one.
    p->RemoveChangeHandler(later.Handler());
    p->NotifyChange(p.get(), pcChange);
    EXPECT_EQ(later.changes.size(), 1u);
    EXPECT_EQ(events.changes.size(), 2u);
}

TEST_F(GamePictureTest, HandlersAreCalledLastAddedFirst) {
    std::vector<std::string> order;
    // Each object writes its name into the one shared list, so the list shows the order of the
    // calls.
    struct Named : TObject {
        std::vector<std::string>* order;
        std::string name;
        void Handle(TGamePicture*, TPictureChange) { order->push_back(name); }
    } a, b;
    a.order = b.order = &order;
    a.name = "a";
    b.name = "b";
    auto p = picture();
    p->AddChangeHandler(Bind<&Named::Handle>(&a));
    p->AddChangeHandler(Bind<&Named::Handle>(&b));
    // Adding called both handlers already; those names must go before the order of a single
    // notification can be read.
    order.clear();
    p->NotifyChange(p.get(), pcChange);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST_F(GamePictureTest, MasterLendsItsDataUntilItIsDestroyed) {
    startScreen();
    auto master = picture();
    // Master and picture differ in size and colour, 20 x 10 red against 4 x 4 blue, so each value
    // read later tells whose data it is.
    master->Picture()->Assign(solidBitmap(20, 10, clRed).get());
    auto p = picture();
    p->Picture()->Assign(solidBitmap(4, 4, clBlue).get());
    PictureEvents& events = watch(p.get());
    p->AddChangeHandler(events.Handler());
    events.clear();

    p->SetMaster(master.get());
    EXPECT_EQ(events.changes, std::vector<std::string>{"pcMasterChange"});
    // The handler is given the master as the picture concerned; after the master's end it is given
    // the picture itself.
    EXPECT_EQ(events.pictures.back(), master.get());
    EXPECT_EQ(p->Width(), 20);
    EXPECT_EQ(p->Graphic(), master->Graphic());
    EXPECT_EQ(p->Surface(), master->Surface());
    // Writes go through as well: a property set on the picture lands in its master.
    p->SetTransparent(false);
    EXPECT_FALSE(master->Transparent());

    events.clear();
    master.reset();
    EXPECT_EQ(events.changes.back(), "pcMasterChange");
    EXPECT_EQ(events.pictures.back(), p.get());
    // A picture without a master names itself, so the result here is its own address and not null.
    EXPECT_EQ(p->GetMaster(), p.get());
    EXPECT_EQ(p->Width(), 4);
    // Its own surface is made and filled again.
    ASSERT_NE(p->Surface(), nullptr);
    EXPECT_EQ(p->Surface()->GetPixel(3, 3), raw(p->Surface(), clBlue));
}

TEST_F(GamePictureTest, AssignCopiesAnotherPicture) {
    startScreen();
    // Declared before the two pictures that point to it, so it outlives them. It has no file: the
    // copy only takes over the pointer and the name.
    TFileLibrary library(nullptr);
    auto from = picture();
    from->Picture()->Assign(
        makeBitmap(8, 4, [](int x, int) { return x < 4 ? clRed : clBlue; }).get());
    from->SetMode(pmMulti);
    from->SetCellWidth(4);
    from->SetCellHeight(4);
    from->HotSpot()->SetCentered(true);
    from->SetMemoryType(pmSystem);
    from->SetTimePerFrame(50);
    from->SetTransparent(false);
    // No pixel of the image is green, so a green key on the copy can only come from the fixed
    // colour and not from sampling.
    from->SetTransparentColor(clGreen);
    from->SetTransparentMode(tmFixed);
    from->Source()->SetFileLibrary(&library);
    from->Source()->SetFilename("ball.bmp");

    auto p = picture();
    PictureEvents& events = watch(p.get());
    p->AddChangeHandler(events.Handler());
    events.clear();
    p->Assign(from.get());

    // A graphic of its own, in contrast to a master, whose graphic is shared. The copy also names
    // itself as master further down.
    EXPECT_NE(p->Graphic(), from->Graphic());
    EXPECT_EQ(p->Mode(), pmMulti);
    EXPECT_EQ(cellsOf(*p), cellsOf(*from));
    EXPECT_TRUE(p->HotSpot()->Centered());
    EXPECT_EQ(p->MemoryType(), pmSystem);
    EXPECT_EQ(p->TimePerFrame(), 50);
    EXPECT_FALSE(p->Transparent());
    EXPECT_EQ(p->TransparentColor(), clGreen);
    EXPECT_EQ(p->TransparentMode(), tmFixed);
    EXPECT_EQ(p->KeyColor(), clGreen);
    EXPECT_EQ(p->Source()->FileLibrary(), &library);
    EXPECT_EQ(p->Source()->Filename(), "ball.bmp");
    EXPECT_EQ(p->GetMaster(), p.get());
    // The surface holds the copy, where it was asked for, and the handlers heard of it.
    ASSERT_NE(p->Surface(), nullptr);
    EXPECT_TRUE(p->Surface()->SystemMemory());
    // Column 5 lies in the blue half, so the surface holds the copied image and not an empty area.
    EXPECT_EQ(p->Surface()->GetPixel(5, 0), raw(p->Surface(), clBlue));
    // Many properties are written during the copy, but handlers and event hear of it once, when it
    // is complete.
    EXPECT_EQ(events.count("pcChange"), 1);
    EXPECT_EQ(events.onChange, 1);

    auto bitmap = solidBitmap(2, 2, clRed);
    try {
        // If nothing is thrown, FAIL ends the test. The catch is spelled out because the wording
        // of the message is checked as well.
        p->Assign(bitmap.get());
        FAIL() << "a bitmap was taken";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TBitmap to a TGamePicture");
    }
}

TEST_F(GamePictureTest, DrawPlacesTheHotSpot) {
    startScreen();
    auto p = picture();
    p->Picture()->Assign(solidBitmap(33, 21, clRed).get());
    p->SetTransparent(false);
    p->HotSpot()->SetCentered(true);
    // Odd sizes round down: 33 / 2 = 16 and 21 / 2 = 10.
    EXPECT_EQ(p->HotSpot()->EffectiveX(), 16);
    EXPECT_EQ(p->HotSpot()->EffectiveY(), 10);

    TDirectDrawSurface* back = screen->BackBuffer();
    back->Fill(0);
    // The picture has one cell, so -1 and 1 both lie outside the table and must draw nothing. This
    // runs before the real drawing, while the surface is still blank.
    for (int outside : {-1, 1}) p->Draw(back, 100, 100, outside);
    EXPECT_EQ(back->GetPixel(84, 90), 0u);

    p->Draw(back, 100, 100, 0);
    const uint32_t red = raw(back, clRed);
    // The hot spot lands on (100, 100), so the left top corner is 100 - 16 = 84 and 100 - 10 = 90,
    // and the last pixel is 84 + 32 = 116 and 90 + 20 = 110. The two checks after these look one
    // column outside on each side.
    EXPECT_EQ(back->GetPixel(84, 90), red);
    EXPECT_EQ(back->GetPixel(116, 110), red);
    EXPECT_EQ(back->GetPixel(83, 90), 0u);
    EXPECT_EQ(back->GetPixel(117, 110), 0u);
}

TEST_F(GamePictureTest, DarkenCoversTheFirstCell) {
    startScreen();
    auto p = picture();
    p->Picture()->Assign(solidBitmap(8, 4, clWhite).get());
    p->SetTransparent(false);
    p->SetMode(pmMulti);
    p->SetCellWidth(4);
    p->SetCellHeight(4);
    p->Darken(256);
    // Pixel (3, 3) is the last one of the first 4 x 4 cell and (4, 0) the first one of the second,
    // so the pair marks the border. At 256 white becomes fully black.
    EXPECT_EQ(p->Surface()->GetPixel(3, 3), raw(p->Surface(), clBlack));
    EXPECT_EQ(p->Surface()->GetPixel(4, 0), raw(p->Surface(), clWhite));
}

TEST_F(GamePictureTest, CanvasDrawingKeepsAJpegImage) {
    auto p = picture();
    p->Picture()->Assign(solidJpeg(4, 4, 0x0000FF).get());
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(8, 8);
    p->DrawOnCanvas(target.Canvas(), Rect(0, 0, 8, 8), 0, 2, 2, false, false, false);
    // Drawing needs the decoded pixels, but must not replace the stored JPEG by a bitmap.
    EXPECT_NE(dynamic_cast<TJPEGImage*>(p->Graphic()), nullptr);
    const COLORREF drawn = COLORREF(target.Canvas()->Pixels(3, 3));
    // Lossy coding may shift the colour a little, so blue and red are held to limits and not to
    // exact values.
    EXPECT_GT(GetBValue(drawn), 0xF0);
    EXPECT_LT(GetRValue(drawn), 0x10);
    // The cell is 4 x 4 at (2, 2), so (1, 1) lies just outside and keeps the black of the new
    // bitmap.
    EXPECT_EQ(target.Canvas()->Pixels(1, 1), clBlack);
}

TEST_F(GamePictureTest, CanvasTilesOrCentresTheCell) {
    auto p = picture();
    p->Picture()->Assign(solidBitmap(2, 2, clRed).get());
    // The area is 6 x 4 inside a target of 8 x 6. Tiling fills columns 0 to 5 and rows 0 to 3, so
    // (6, 0) and (0, 4) are just beyond. Centring puts the 2 x 2 cell at (6 - 2) / 2 = 2 and (4 -
    // 2) / 2 = 1, so it ends at (3, 2).
    const struct {
        bool tile, center;
        std::vector<TPoint> drawn, left;
    } cases[] = {
        {true, false, {{0, 0}, {5, 3}}, {{6, 0}, {0, 4}}},
        {false, true, {{2, 1}, {3, 2}}, {{1, 1}, {4, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tile ? "tile" : "centre");
        auto target = solidBitmap(8, 6, clWhite);
        p->DrawOnCanvas(target->Canvas(), Rect(0, 0, 6, 4), 0, 0, 0, false, c.tile, c.center);
        for (TPoint at : c.drawn) EXPECT_EQ(target->Canvas()->Pixels(at.x, at.y), clRed);
        for (TPoint at : c.left) EXPECT_EQ(target->Canvas()->Pixels(at.x, at.y), clWhite);
    }
}

TEST_F(GamePictureTest, CanvasCellShowsTheKeyBlack) {
    auto p = picture();
    p->Picture()->Assign(
        makeBitmap(2, 1, [](int x, int) { return x == 0 ? clRed : clBlue; }).get());
    p->SetTransparentColor(clRed);
    p->SetTransparentMode(tmFixed);
    TBitmap target;
    target.SetPixelFormat(pf24bit);
    target.SetSize(4, 2);
    target.Canvas()->Brush()->SetColor(clWhite);
    // The white ground shows whether the key pixel was skipped: skipping would leave white at (0,
    // 0), while the expected black is drawn.
    target.Canvas()->FillRect(Rect(0, 0, 4, 2));
    p->DrawCellOnCanvas(target.Canvas(), 0, Rect(0, 0, 4, 2));
    EXPECT_EQ(target.Canvas()->Pixels(0, 0), clBlack);
    // The 2 x 1 cell is stretched to 4 x 2, so the blue pixel covers columns 2 and 3 in both rows.
    EXPECT_EQ(target.Canvas()->Pixels(3, 1), clBlue);
}

} // namespace
