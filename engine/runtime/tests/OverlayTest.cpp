// The debug overlay: status lines right-aligned at the top, the console at the bottom left, each
// compared with the same texts drawn by GDI on a copy of the frame.
#include "EngineFormFixture.h"
#include "ScreenshotFiles.h"

#include <vcl/SysUtils.h>

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

// 24-bit copies of the back buffer as OnUpdate finds it: after the overlay, before the present.
class FrameShots : public TObject {
public:
    FrameShots(TGameEngine* Engine, TGameScreen* Screen) : screen_(Screen) {
        Engine->SetOnUpdate(Bind<&FrameShots::Update>(this));
    }
    void Update(TObject*) { last = CopySurfaceToBitmap(screen_->BackBuffer()); }
    // Each update replaces the previous copy. It stays null until the first OnUpdate, which lets a
    // test tell that a frame broke off before reaching that event.
    std::unique_ptr<TBitmap> last;

private:
    TGameScreen* screen_;
};

// Supplies the custom status lines. When raise is set, the exception comes after the lines were
// added, so the handler fails with its list already filled.
class CustomLines : public TObject {
public:
    void Add(TObject*, TStringList* Messages) {
        for (const std::string& line : lines) Messages->Add(line);
        if (raise) throw Exception("the custom lines fail");
    }
    std::vector<std::string> lines;
    bool raise = false;
};

// Gives a rectangle as text, such as "0,350-640,480", so that failures print readable values and
// rectangles can be searched for in a list of strings.
std::string text(const TRect& R) {
    return std::to_string(R.left) + "," + std::to_string(R.top) + "-" + std::to_string(R.right) +
           "," + std::to_string(R.bottom);
}

// Saves the whole BMP, headers included, so comparing two results also covers size and pixel
// format.
std::vector<uint8_t> bmpBytes(TBitmap* Bitmap) {
    TMemoryStream stream;
    Bitmap->SaveToStream(&stream);
    return {stream.Memory(), stream.Memory() + stream.Size()};
}

// Where the first pixel of two bitmaps of one size differs, or "" when none does.
std::string firstDifference(TBitmap* A, TBitmap* B) {
    // Comparing the saved bytes settles the usual case at once. The slow scan pixel by pixel runs
    // only after a mismatch, to name its place.
    if (bmpBytes(A) == bmpBytes(B)) return "";
    // The loop is bounded by A alone, so B must be at least as large.
    for (int y = 0; y < A->Height(); ++y)
        for (int x = 0; x < A->Width(); ++x)
            if (A->Canvas()->Pixels(x, y) != B->Canvas()->Pixels(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    // The bytes differ although the scanned pixels agree, so the difference lies outside the pixel
    // colours.
    return "in the headers";
}

// Draws the expected overlay independently with GDI and compares it with the frame the engine
// made. The usual order is: start, set the options, call frameOverBlue, draw the expected texts on
// the copy it returns, and compare that copy with shots->last.
class OverlayTest : public GameEngineTest {
protected:
    // The engine on a 640 x 480 x 16 screen, with the custom lines and frame shots attached.
    void startOverlay(const EngineSetup& Setup = EngineSetup().On(ScreenSetup().Depth(16))) {
        startEngine(Setup);
        // Must follow startEngine, which provides the engine and screen that the recorder attaches
        // to.
        shots = std::make_unique<FrameShots>(engine, screen);
        engine->SetOnCustomDebugMsg(Bind<&CustomLines::Add>(&custom));
    }
    // One frame over a back buffer filled with blue; the copy taken before it.
    std::unique_ptr<TBitmap> frameOverBlue() {
        // Blue differs from the black behind the texts, so a wrong extent of a text's background
        // shows up as well as wrong letters.
        screen->BackBuffer()->Fill(0x001F);
        // The copy must be taken before idle, which draws the overlay into the back buffer. The
        // caller draws the expected texts on it.
        auto before = CopySurfaceToBitmap(screen->BackBuffer());
        idle();
        return before;
    }
    // Status lines right-aligned from the top and console lines from Top, drawn by GDI on Copy
    // with the debug font on black; the top of each status line.
    std::vector<int> drawTexts(TBitmap* Copy, const std::vector<std::string>& Status,
                               const std::vector<std::string>& Console = {}, int Top = 0) {
        TCanvas* canvas = Copy->Canvas();
        canvas->SetFont(engine->DebugFont());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(0);
        std::vector<int> tops;
        int y = 0;
        // Each line starts where the previous one ends by its own measured height, and its left
        // edge is the screen width less its measured width.
        for (const std::string& text : Status) {
            const TSize size = canvas->TextExtent(text);
            canvas->TextOut(engine->ScreenWidth() - size.cx, y, text);
            tops.push_back(y);
            y += size.cy;
        }
        // Console lines are spaced by the engine's line height instead of being measured one by
        // one, and they start at the left edge.
        for (size_t i = 0; i < Console.size(); ++i)
            canvas->TextOut(0, Top + int(i) * engine->LineHeight(), Console[i]);
        return tops;
    }
    // Kilobytes are counted as 1000 bytes here, so 8388608 gives "8388.608 Kb", not 8192.
    std::string videoMemoryLine(const char* Label, double Bytes) const {
        return std::string(Label) + FloatToStr(Bytes / 1000.0) + " Kb";
    }
    std::string surfacesLine() const {
        return "Surfaces : " + IntToStr(screen->GetVideoSurfaceCount()) + "\\" +
               IntToStr(screen->SurfaceCount());
    }

    std::unique_ptr<FrameShots> shots;
    CustomLines custom;
};

TEST_F(OverlayTest, OptionSetsDrawTheirLinesInOrderAtTheRightEdge) {
    startOverlay();
    custom.lines = {"custom one", "custom two"};
    // The target keeps its default position at the origin, so 3,4 falls on it and 300,300 misses
    // it.
    TSprite* target = sprites->CreateSprite(nullptr);
    target->SetWidth(10);
    target->SetHeight(10);
    MSG move{screen->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 4), 0, {}};
    bool handled = false;

    struct Row {
        const char* what;
        TDebugOptionsSet options;
        bool mouseOnTarget;
        std::vector<std::string> lines;
    };
    // The expected counts are read after the target was created, because it counts as a sprite
    // too.
    const std::string fps = "0.0 Fps";
    const std::string sprites11 = "Sprites : " + IntToStr(sprites->GetVisibleSpriteCount()) + "\\" +
                                  IntToStr(sprites->GetSpriteCount());
    // Sound buffers add no line, alone or among the others, while the video memory option adds
    // two. The mouse line needs both its option and a sprite under the mouse.
    const std::vector<Row> rows = {
        {"none", {}, false, {}},
        {"sound buffers alone", {doSoundBuffers}, false, {}},
        {"frame rate", {doFPSCounter}, false, {fps}},
        {"mouse tracking without a sprite under the mouse",
         {doMouseTracking, doCustom},
         false,
         {"custom one", "custom two"}},
        {"mouse tracking",
         {doMouseTracking},
         true,
         {"Mouse on sprite #" + IntToStr(target->Index())}},
        {"every status item",
         {doFPSCounter, doVideoMemStatus, doSurfaceCount, doSpriteCount, doSoundBuffers,
          doMouseTracking, doCustom},
         true,
         {fps, videoMemoryLine("Free video memory : ", screen->GetFreeVideoMemory()),
          videoMemoryLine("Total video memory : ", screen->GetTotalVideoMemory()), surfacesLine(),
          sprites11, "Mouse on sprite #" + IntToStr(target->Index()), "custom one", "custom two"}},
    };
    // The mouse message must come before the frame, because the overlay shows the sprite that the
    // last message found.
    for (const Row& row : rows) {
        engine->SetDebugOptions(row.options);
        move.lParam = row.mouseOnTarget ? MAKELPARAM(3, 4) : MAKELPARAM(300, 300);
        engine->ApplicationMessage(move, handled);
        const auto expected = frameOverBlue();
        drawTexts(expected.get(), row.lines);
        ASSERT_TRUE(shots->last) << row.what;
        EXPECT_EQ(firstDifference(shots->last.get(), expected.get()), "") << row.what;
    }
    // Pins the number format that the expected lines above rely on.
    EXPECT_EQ(videoMemoryLine("", 8388608), "8388.608 Kb");
}

TEST_F(OverlayTest, HeapLineTakesItsPlaceAmongTheStatusLines) {
    startOverlay();
    engine->SetDebugOptions({doFPSCounter, doRAMUsage, doSurfaceCount});
    // The label without a figure still takes up the height of a full line, so the surfaces line
    // after it lands at the right place.
    const auto expected = frameOverBlue();
    // The heap figure moves from frame to frame: its band is left out of the comparison.
    const std::vector<int> tops =
        drawTexts(expected.get(), {"0.0 Fps", "RAM Used : ", surfacesLine()});
    // The band runs over the full width from the top of the heap line to the top of the next one.
    // It is painted white in both bitmaps, so only the lines around it are compared.
    const TRect band = Rect(0, tops[1], 640, tops[2]);
    for (TBitmap* bitmap : {expected.get(), shots->last.get()}) {
        bitmap->Canvas()->Brush()->SetColor(clWhite);
        bitmap->Canvas()->FillRect(band);
    }
    EXPECT_EQ(firstDifference(shots->last.get(), expected.get()), "");
}

TEST_F(OverlayTest, WithoutSpriteEngineTheSpriteLineIsLeftOutAndTheLaterLinesMoveUp) {
    startOverlay(EngineSetup().On(ScreenSetup().Depth(16)).WithoutSprites());
    engine->SetDebugOptions({doFPSCounter, doSpriteCount, doSurfaceCount});
    const auto expected = frameOverBlue();
    // The surfaces line is expected directly under the frame rate, with no gap for the missing
    // sprite line.
    drawTexts(expected.get(), {"0.0 Fps", surfacesLine()});
    EXPECT_EQ(firstDifference(shots->last.get(), expected.get()), "");
}

TEST_F(OverlayTest, ConsoleStandsTenLinesAboveTheBottomOldestFirst) {
    startOverlay();
    engine->SetDebugOptions({doDebugConsole});
    engine->DebugMsg("first");
    engine->DebugMsg("second");
    const auto expected = frameOverBlue();
    // The console's top depends on the line height, not on the number of messages: 480 - 10 * 13 =
    // 350, even with two lines in it.
    const int top = 480 - 10 * engine->LineHeight();
    EXPECT_EQ(top, 350) << "13 pixels a line in the canvas's default font";
    // The engine puts a running number, counted from 0, before each message.
    drawTexts(expected.get(), {}, {"0- first", "1- second"}, top);
    EXPECT_EQ(firstDifference(shots->last.get(), expected.get()), "");
    // Drawing the console clears the flag, so a later frame has no new message to mark.
    EXPECT_FALSE(engine->ConsoleChanged());
}

TEST_F(OverlayTest, SmartRefreshMarksTheStatusLinesEveryFrameAndTheConsoleAfterAMessage) {
    startOverlay();
    engine->SetDebugOptions({doDebugConsole});
    // Once the areas of earlier frames have aged out, a frame without a message marks nothing.
    for (int i = 0; i <= sprites->FullAge(); ++i) idle();
    EXPECT_TRUE(sprites->DirtyRects().empty());

    engine->DebugMsg("a long line that scrolls up later");
    idle();
    const int top = 480 - 10 * engine->LineHeight();
    // Without status lines, the message is the only cause for a dirty area, so exactly one is
    // expected.
    ASSERT_EQ(sprites->DirtyRects().size(), 1u);
    EXPECT_EQ(text(sprites->DirtyRects()[0].Rect), text(Rect(0, top, 640, 480)))
        << "the whole console block";
    // Runs FullAge() + 1 frames, enough for the area just marked to leave the list when nothing
    // marks it again.
    for (int i = 0; i <= sprites->FullAge(); ++i) idle();
    EXPECT_TRUE(sprites->DirtyRects().empty());

    engine->SetDebugOptions({doFPSCounter, doSurfaceCount});
    for (int i = 0; i <= sprites->FullAge(); ++i) idle();
    // Measuring on a separate canvas with the debug font gives the extents without touching the
    // back buffer.
    TBitmap measure;
    measure.Canvas()->SetFont(engine->DebugFont());
    const TSize fps = measure.Canvas()->TextExtent("0.0 Fps");
    const TSize surfaces = measure.Canvas()->TextExtent(surfacesLine());
    std::vector<std::string> marked;
    // The list may hold more than these two areas, so the test asks only that both are among them.
    for (const TDirtyRect& dirty : sprites->DirtyRects()) marked.push_back(text(dirty.Rect));
    // Right alignment puts the left edge at 640 less the text's width; the second line's top is
    // the height of the first.
    EXPECT_THAT(marked, testing::Contains(text(Bounds(640 - fps.cx, 0, fps.cx, fps.cy))));
    EXPECT_THAT(marked, testing::Contains(
                            text(Bounds(640 - surfaces.cx, fps.cy, surfaces.cx, surfaces.cy))));
}

TEST_F(OverlayTest, AChangedModeOrItemSetRedrawsEverything) {
    startOverlay();
    // Lets earlier areas run out and reports whether the list is empty. Each step asserts it
    // first, so that a rectangle seen afterwards can only come from the setter under test.
    const auto aged = [&] {
        for (int i = 0; i <= sprites->FullAge(); ++i) idle();
        return sprites->DirtyRects().empty();
    };
    engine->SetDebugOptions({});
    ASSERT_TRUE(aged());
    // Setting the values already in force must mark nothing, or each repeated assignment would
    // cost a full redraw.
    engine->SetDebugOptions({});
    engine->SetDebugMode(true);
    EXPECT_TRUE(sprites->DirtyRects().empty()) << "unchanged values";
    // Sound buffers draw no line of their own, so the full-screen area can only come from the
    // change of the set.
    engine->SetDebugOptions({doSoundBuffers});
    ASSERT_EQ(sprites->DirtyRects().size(), 1u);
    EXPECT_EQ(text(sprites->DirtyRects()[0].Rect), text(Rect(0, 0, 640, 480)));
    ASSERT_TRUE(aged());
    engine->SetDebugMode(false);
    ASSERT_EQ(sprites->DirtyRects().size(), 1u);
    EXPECT_EQ(text(sprites->DirtyRects()[0].Rect), text(Rect(0, 0, 640, 480)));

    // At design time only the mode redraws.
    engine->SetDebugMode(true);
    ASSERT_TRUE(aged());
    engine->SetDesigning(true);
    // In design mode a changed option set leaves the list empty, while the change of mode below
    // still marks one area.
    engine->SetDebugOptions({doFPSCounter});
    EXPECT_TRUE(sprites->DirtyRects().empty());
    engine->SetDebugMode(false);
    EXPECT_EQ(sprites->DirtyRects().size(), 1u);
    engine->SetDesigning(false);
}

TEST_F(OverlayTest, AFailingCustomHandlerAbandonsTheFrameAndTheNextOneRuns) {
    startOverlay();
    engine->SetDebugOptions({doFPSCounter, doCustom});
    // The line is in place before the failure, so the later frame can show that the same handler
    // output is drawn once it no longer throws.
    custom.lines = {"half"};
    custom.raise = true;
    EXPECT_THROW(idle(), Exception);
    EXPECT_FALSE(screen->BackBuffer()->Canvas()->HandleAllocated()) << "the canvas is released";
    // OnUpdate runs after the overlay, so an exception from the custom handler keeps it from being
    // reached, and no copy was ever taken.
    EXPECT_FALSE(shots->last) << "the rest of the frame is abandoned";
    custom.raise = false;
    const auto expected = frameOverBlue();
    drawTexts(expected.get(), {"0.0 Fps", "half"});
    EXPECT_EQ(firstDifference(shots->last.get(), expected.get()), "");
}

TEST_F(OverlayTest, ADestroyedSpriteUnderTheMouseIsNotShown) {
    startOverlay();
    engine->SetDebugOptions({doMouseTracking});
    TSprite* target = sprites->CreateSprite(nullptr);
    target->SetWidth(10);
    target->SetHeight(10);
    MSG move{screen->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 4), 0, {}};
    bool handled = false;
    engine->ApplicationMessage(move, handled);
    ASSERT_EQ(engine->MouseSprite(), target);
    // The engine must forget the sprite when it is destroyed; a pointer left behind would make the
    // next overlay frame read freed memory for the sprite's index.
    delete target;
    EXPECT_EQ(engine->MouseSprite(), nullptr);
    // Nothing is drawn on the expected copy, so the frame must stay plain blue: the tracking line
    // vanishes entirely.
    const auto expected = frameOverBlue();
    EXPECT_EQ(firstDifference(shots->last.get(), expected.get()), "");
}

} // namespace
