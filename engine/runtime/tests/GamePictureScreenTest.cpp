// Pictures as listeners of the game screen: their surfaces through initialization,
// finalization, lost surfaces and memory moves, and the packed entries they load.
#include "LibraryFile.h"
#include "PictureFixture.h"

#include <testing/TempDir.h>

#include <machine/Machine.h>

#include <gtest/gtest.h>

using namespace standin::vcl;

namespace {

// Red on the left half, blue on the right.
std::unique_ptr<TBitmap> halves(int Width, int Height) {
    // The division drops the remainder, so an odd width gives the extra column to blue: for 5,
    // columns 0 and 1 are red and 2 to 4 are blue.
    return makeBitmap(Width, Height, [=](int x, int) { return x < Width / 2 ? clRed : clBlue; });
}

// A 2 x 2 PCX of 256 colours: red, blue / blue, red.
Bytes pcxFile() {
    // The 128-byte header starts as zeros, so the left and top edges and the high bytes of the
    // two-byte fields need no lines of their own.
    Bytes b(128, 0);
    b[0] = 10; // manufacturer
    b[1] = 5;  // version
    b[2] = 1;  // run-length encoded
    b[3] = 8;  // bits a pixel
    b[8] = 1;  // right edge: x 0..1
    b[10] = 1; // bottom edge: y 0..1
    b[65] = 1; // planes
    b[66] = 2; // bytes a line
    // Values below 0xC0 stand for themselves in PCX run-length coding, so these four bytes are the
    // four pixels, row by row: 1, 2 and then 2, 1.
    for (uint8_t index : {1, 2, 2, 1}) b.push_back(index);
    // The byte 12 announces the 256-colour palette, which must be the last 768 bytes of the file:
    // 256 entries of three bytes.
    b.push_back(12);
    Bytes palette(768, 0);
    // An entry holds red, green and blue in that order. Entry 1 begins at byte 3, which is its
    // red; entry 2 begins at byte 6, so its blue is byte 8.
    palette[3] = 0xFF;     // 1: red
    palette[6 + 2] = 0xFF; // 2: blue
    b.insert(b.end(), palette.begin(), palette.end());
    return b;
}

class GamePictureScreenTest : public GamePictureTest {
protected:
    // A library file holding Entries, opened.
    TFileLibrary* openLibrary(const std::vector<Entry>& Entries) {
        // The library of an earlier call is destroyed here, before its file is written anew.
        // Pointers returned earlier are dead from then on, so a picture that uses one has to be
        // gone first.
        library_ = std::make_unique<TFileLibrary>(nullptr);
        library_->SetFilename(dir_.write("pictures.lib", library(Entries)));
        return library_.get();
    }
    // The picture's surface holds Bitmap's pixels.
    void expectSurfaceShows(TGamePicture& Picture, TBitmap& Bitmap) {
        // A failed ASSERT ends only this helper, not the test that called it. Colours go through
        // raw() because the surface keeps pixels in its own format, while the bitmap gives a
        // TColor.
        TDirectDrawSurface* surface = Picture.Surface();
        ASSERT_NE(surface, nullptr);
        ASSERT_EQ(surface->Width(), Bitmap.Width());
        for (int y = 0; y < Bitmap.Height(); ++y)
            for (int x = 0; x < Bitmap.Width(); ++x)
                ASSERT_EQ(surface->GetPixel(x, y), raw(surface, Bitmap.Canvas()->Pixels(x, y)))
                    << x << ", " << y;
    }

    TempDir dir_;
    // Declared after dir_ and therefore destroyed before it, so the library is gone by the time
    // the directory with its file goes.
    std::unique_ptr<TFileLibrary> library_;
};

TEST_F(GamePictureScreenTest, PictureWithoutImageGetsNoSurface) {
    startScreen();
    auto p = picture();
    PictureEvents& events = watch(p.get());
    p->AddChangeHandler(events.Handler());
    // The picture hears this pass but has nothing to fill a surface with, so neither its event nor
    // its handlers report an initialization.
    screen->Initialize();
    EXPECT_EQ(p->Surface(), nullptr);
    EXPECT_EQ(events.onInitialized, 0);
    EXPECT_EQ(events.count("pcInitialize"), 0);
}

TEST_F(GamePictureScreenTest, SurfaceFollowsTheScreensLife) {
    // Made while the form is read, before the screen exists.
    auto p = picture();
    auto image = halves(4, 2);
    p->Picture()->Assign(image.get());
    // Chosen before a surface exists; the surface made later has to follow it.
    p->SetMemoryType(pmSystem);
    PictureEvents& events = watch(p.get());
    make(ScreenSetup().Depth(16));
    EXPECT_EQ(p->Surface(), nullptr);

    show();
    expectSurfaceShows(*p, *image);
    EXPECT_TRUE(p->Surface()->SystemMemory());
    EXPECT_EQ(events.onInitialized, 1);

    // Finalizing drops the surface only. The image and the cell table stay, which is what lets the
    // next initialization build the surface again.
    screen->Finalize();
    EXPECT_EQ(p->Surface(), nullptr);
    EXPECT_EQ(p->CellCount(), 1);

    screen->Initialize();
    expectSurfaceShows(*p, *image);
    EXPECT_EQ(events.onInitialized, 2);

    // Every image change reaches the surface.
    auto blue = solidBitmap(3, 3, clBlue);
    // The new image is 3 x 3 where the old one was 4 x 2, so copying into the old surface would
    // not do: its size has to follow too.
    p->Picture()->Assign(blue.get());
    expectSurfaceShows(*p, *blue);
}

TEST_F(GamePictureScreenTest, EntryLoadsOnceWithItsNotifications) {
    auto image = halves(6, 4);
    TFileLibrary* lib = openLibrary({{"ball.bmp", bmpFile(*image)}});
    auto p = picture();
    p->Source()->SetFileLibrary(lib);
    p->Source()->SetFilename("ball.bmp");
    PictureEvents& events = watch(p.get());
    p->AddChangeHandler(events.Handler());
    make(ScreenSetup().Depth(16));
    // Adding the handler already recorded a call. Clearing here leaves only what show() causes.
    events.clear();

    show();
    // Loading the entry changes the picture in the middle of its initialization, so the
    // notifications nest: three pcInitialize with two pcChange between them. The two event counts
    // below, 3 and 2, match this list.
    EXPECT_EQ(events.changes, (std::vector<std::string>{"pcInitialize", "pcChange", "pcInitialize",
                                                        "pcChange", "pcInitialize"}));
    EXPECT_EQ(events.onInitialized, 3);
    EXPECT_EQ(events.onChange, 2);
    expectSurfaceShows(*p, *image);

    // The second pass starts with the image already loaded. One initialization instead of three
    // shows that the entry is not read again.
    screen->Finalize();
    events.clear();
    screen->Initialize();
    EXPECT_EQ(events.onInitialized, 1);
    expectSurfaceShows(*p, *image);
}

TEST_F(GamePictureScreenTest, PcxEntryLoadsWhateverTheCaseOfItsName) {
    // Stored and requested names agree letter for letter. What is put to the test is the extension
    // in mixed case, by which the kind of image is chosen.
    TFileLibrary* lib = openLibrary({{"BALL.Pcx", pcxFile()}});
    startScreen();
    auto p = picture();
    p->Source()->SetFileLibrary(lib);
    p->Source()->SetFilename("BALL.Pcx");
    screen->Initialize();
    // Red where x equals y is the same pattern as the indexes 1, 2 / 2, 1 in the file.
    auto expected = makeBitmap(2, 2, [](int x, int y) { return x == y ? clRed : clBlue; });
    expectSurfaceShows(*p, *expected);
}

TEST_F(GamePictureScreenTest, BadEntryLeavesTheImageItHad) {
    auto good = solidBitmap(5, 5, clRed);
    const Bytes bmp = bmpFile(*good);
    Bytes huge = bmp;
    for (size_t at : {18u, 22u})
        huge[at] = 0xA0, huge[at + 1] = 0x86, huge[at + 2] = 0x01; // 100,000
    // Source is the name the picture asks for, and data is what the library holds. Each case fails
    // at a different step: finding the entry, choosing the kind by extension, or decoding the
    // bytes.
    const struct {
        const char* name;
        const char* source;
        Bytes data;
    } cases[] = {
        {"corrupt bitmap", "ball.bmp", Bytes{'n', 'o', 't', ' ', 'B', 'M'}},
        {"truncated bitmap", "ball.bmp", Bytes(bmp.begin(), bmp.begin() + 60)},
        {"100,000 x 100,000 pixels", "ball.bmp", huge},
        {"corrupt pcx", "ball.pcx", Bytes{10, 5, 1}},
        {"other extension", "ball.txt", bmp},
        {"missing entry", "gone.bmp", bmp},
    };
    startScreen();
    auto green = solidBitmap(3, 3, clLime);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For "gone.bmp" the good bitmap is stored under another name, so the lookup itself fails.
        // The other cases store their data under the name that is asked for.
        const std::string stored = c.source == std::string("gone.bmp") ? "ball.bmp" : c.source;
        TFileLibrary* lib = openLibrary({{stored, c.data}});
        auto p = picture();
        // The image is there before the source is set. Its 3 x 3 green differs from the 5 x 5 red
        // of the entries, so a partly loaded entry would show.
        p->Picture()->Assign(green.get());
        PictureEvents& events = watch(p.get());
        p->Source()->SetFileLibrary(lib);
        p->Source()->SetFilename(c.source);
        screen->Initialize();
        expectSurfaceShows(*p, *green);
        // A successful load gives three initializations, as in the test above; a failed one leaves
        // the single pass over the old image.
        EXPECT_EQ(events.onInitialized, 1);
    }
}

TEST_F(GamePictureScreenTest, FailedEntryIsNotTriedAgain) {
    startScreen();
    // The library opens, but the name asked for below is not in it, so the lookup is what fails.
    openLibrary({{"other.bmp", Bytes{1}}});
    auto p = picture();
    PictureEvents& events = watch(p.get());
    p->Source()->SetFileLibrary(library_.get());
    p->Source()->SetFilename("ball.bmp");
    screen->Initialize();
    EXPECT_EQ(p->Surface(), nullptr);
    EXPECT_EQ(events.onInitialized, 0);

    // The entry is there now; the picture does not look again.
    auto image = solidBitmap(2, 2, clRed);
    // The library has to be closed before its file is replaced, and opened again to read the new
    // table of contents.
    library_->Close();
    dir_.write("pictures.lib", library({{"ball.bmp", bmpFile(*image)}}));
    library_->Open();
    ASSERT_EQ(library_->TOC()->Count(), 1);
    screen->Initialize();
    EXPECT_EQ(p->Graphic(), nullptr);
    EXPECT_EQ(p->Surface(), nullptr);
}

TEST_F(GamePictureScreenTest, LostSurfaceIsRefilledThroughTheRestore) {
    startScreen();
    auto p = picture();
    auto image = halves(8, 4);
    p->Picture()->Assign(image.get());
    // The script line takes effect in the poll that follows. The ASSERT then makes sure the
    // surface really is lost, or the rest would prove nothing.
    machine->automation().script().loadText("lose-surfaces\n");
    machine->poll();
    ASSERT_EQ(p->Surface()->Surface()->IsLost(), DDERR_SURFACELOST);

    // Asking whether the screen is ready is what triggers the restore. DirectDraw gives a restored
    // surface back without its old content, so the picture has to draw its image into it again.
    EXPECT_TRUE(screen->IsReady());
    EXPECT_EQ(p->Surface()->Surface()->IsLost(), DD_OK);
    expectSurfaceShows(*p, *image);

    // A restore pass leaves a surface that was not lost alone.
    const uint32_t green = raw(p->Surface(), clLime);
    // The image is red at this corner, so a green pixel that survives the pass shows that the
    // surface was not filled again.
    p->Surface()->SetPixel(0, 0, green);
    screen->RestoreSurfaces();
    EXPECT_EQ(p->Surface()->GetPixel(0, 0), green);
}

TEST_F(GamePictureScreenTest, PictureMadeWhileTheScreenIsNotReadySurvivesRestores) {
    startScreen();
    machine->display().takeDisplay();
    auto p = picture();
    p->Picture()->Assign(solidBitmap(4, 4, clRed).get());
    // The picture has its surface object, but no DirectDraw surface stands behind it while the
    // display is taken. Code that goes over the surfaces must cope with that null.
    ASSERT_NE(p->Surface(), nullptr);
    EXPECT_EQ(p->Surface()->Surface(), nullptr);

    machine->display().giveDisplay();
    EXPECT_TRUE(screen->IsReady());
    screen->RestoreSurfaces();
    // The reload gives the surface object the DirectDraw surface it lacked and fills it; the
    // corner pixel read next shows the image arrived.
    p->Reload();
    EXPECT_EQ(p->Surface()->GetPixel(3, 3), raw(p->Surface(), clRed));
}

TEST_F(GamePictureScreenTest, MemoryMoveKeepsContentAndKey) {
    startScreen();
    auto p = picture();
    auto image = halves(4, 4);
    p->Picture()->Assign(image.get());
    p->SetTransparentColor(clRed);
    // A fixed key makes the result independent of the pixels, so the key found after the move can
    // only be the chosen red.
    p->SetTransparentMode(tmFixed);
    PictureEvents& events = watch(p.get());
    p->AddChangeHandler(events.Handler());
    events.clear();

    p->SetMemoryType(pmSystem);
    EXPECT_TRUE(p->Surface()->SystemMemory());
    expectSurfaceShows(*p, *image);
    // The colour key belongs to the DirectDraw surface. The move to system memory has to set it
    // again along with the pixels.
    EXPECT_EQ(sourceKey(p->Surface()), raw(p->Surface(), clRed));
    EXPECT_EQ(events.changes, std::vector<std::string>{"pcChange"});
}

// Whichever goes first, neither calls the other once gone (the sanitizer build checks).
TEST_F(GamePictureScreenTest, PicturesAndScreensOutliveEachOther) {
    startScreen();
    auto early = picture();
    early->Picture()->Assign(solidBitmap(2, 2, clRed).get());
    auto late = picture();
    late->Picture()->Assign(solidBitmap(2, 2, clBlue).get());
    // Counted while both pictures have surfaces, so the drop by one after the reset is the surface
    // of the early picture.
    const int surfaces = screen->SurfaceCount();

    early.reset();
    EXPECT_EQ(screen->SurfaceCount(), surfaces - 1);
    // Runs over the screen's listeners after one picture has died. An entry left behind would be
    // called on freed memory here.
    screen->Initialize();
    // The form owns the screen and destroys it too, so both pointers are cleared. The late picture
    // stays alive and must have let go of its surface by then.
    delete form;
    form = nullptr;
    screen = nullptr;
    EXPECT_EQ(late->Surface(), nullptr);
    // The image can still change without a screen; it simply gets no surface.
    late->Picture()->Assign(solidBitmap(3, 3, clRed).get());
    EXPECT_EQ(late->Surface(), nullptr);
}

} // namespace
