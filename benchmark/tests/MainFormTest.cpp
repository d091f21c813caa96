// The program's forms on a fresh machine, headless on the virtual clock: the start's order, the
// samples a mode takes, a test whose modes all fail, the label on the picture and the save.
#include "About.h"
#include "Main.h"
#include "ResultsLog.h"
#include "Test.h"

#include <GamePicture.h>
#include <testing/MachineBoot.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

// Stands between the program's handlers and the events that call them, to see what happens
// when.
class Watcher : public TObject {
public:
    // Records after the handler returns, so the entry also shows that FormShow came to its end.
    void Show(TObject* Sender) {
        MainFrm->FormShow(Sender);
        seen.push_back("FormShow");
    }
    // The buffering is noted before the program's handler runs and the memo's line count after it,
    // so the two entries enclose the handler's work.
    void Initialize(TObject* Sender) {
        seen.push_back("initialize, single buffer " +
                       std::to_string(MainFrm->GameScreen1->SingleBuffer()));
        MainFrm->GameScreen1Initialize(Sender);
        seen.push_back("header of " + std::to_string(MainFrm->MainMemo->Lines()->Count()));
    }
    // Idle events recur, so only the first is recorded, but each one is passed on to the handler
    // that was installed before this one.
    void Idle(TObject* Sender, bool& Done) {
        if (!idled) seen.push_back("idle");
        idled = true;
        engineIdle(Sender, Done);
    }
    void EngineStart(TObject* Sender) {
        seen.push_back("engine start");
        MainFrm->GameEngine1EngineStart(Sender);
    }
    // The rate is stored first, so beforeEvent receives event numbers counted from 1 and can
    // change the machine before the program's handler sees the event.
    void FPSUpdate(TObject* Sender) {
        fps.push_back(GameEngineInstance->FPS());
        if (beforeEvent) beforeEvent(int(fps.size()));
        MainFrm->GameEngine1FPSUPdate(Sender);
    }

    std::vector<std::string> seen;
    std::vector<double> fps;
    std::function<void(int Event)> beforeEvent;
    // The application's idle handler as it was before the watcher took its place.
    TIdleEvent engineIdle;
    bool idled = false;
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start picture the build made lies in the program's folder.
        machine = &bootMachine({{"program.dir", FENWATER_DIR},
                                {"cost.video_to_video_mbps", "40"},
                                {"cost.system_to_video_mbps", "20"},
                                {"cost.fill_mbps", "0"},
                                {"cost.gdi_mbps", "0"}});
        // The forms are made in the same order as in the program block.
        Application->CreateForm(MainFrm);
        Application->CreateForm(TestFrm);
        Application->CreateForm(AboutFrm);
        // The watcher replaces handlers on the finished forms and calls the program's own from its
        // methods, so the program still does its work.
        MainFrm->SetOnShow(Bind<&Watcher::Show>(&watcher));
        MainFrm->GameScreen1->SetOnInitialize(Bind<&Watcher::Initialize>(&watcher));
        MainFrm->GameEngine1->SetOnEngineStart(Bind<&Watcher::EngineStart>(&watcher));
        MainFrm->GameEngine1->SetOnFPSUPdate(Bind<&Watcher::FPSUpdate>(&watcher));
        // The old handler must be read before the new one is set; otherwise Idle would be saved as
        // its own successor and call itself without end.
        watcher.engineIdle = Application->OnIdle();
        Application->SetOnIdle(Bind<&Watcher::Idle>(&watcher));
    }
    // Deletes the forms newest first and frees the libraries last, as the program block does. The
    // globals are cleared so that no pointer to a deleted form is left for the next test.
    void TearDown() override {
        delete AboutFrm;
        delete TestFrm;
        delete MainFrm;
        AboutFrm = nullptr;
        TestFrm = nullptr;
        MainFrm = nullptr;
        FreeLoadedLibraries();
    }

    // Shows the main form and runs the application's loop until Done says so.
    void runUntil(const std::function<bool()>& Done) {
        // A second call on a visible form goes on with the loop. Done is asked before each
        // message, so the loop stops right after the message that fulfils it.
        if (!MainFrm->Visible()) MainFrm->Show();
        while (!Done()) Application->HandleMessage();
    }
    // Returns a copy, which later changes to the memo leave as it was.
    std::vector<std::string> memo() const {
        std::vector<std::string> lines;
        for (int i = 0; i < MainFrm->MainMemo->Lines()->Count(); ++i)
            lines.push_back(MainFrm->MainMemo->Lines()->Strings(i));
        return lines;
    }

    // Points at the machine bootMachine returned by reference; the fixture does not delete it.
    standin::machine::Machine* machine = nullptr;
    // As a member it outlives TearDown, so the bound handlers stay valid until the forms are gone.
    Watcher watcher;
};

TEST_F(MainFormTest, StartsWithTheShowThenTheScreenAndHeaderThenTheFirstIdleAndThePicture) {
    // Five entries are complete once the engine start is noted, and its handler has returned by
    // the time Done is asked again.
    runUntil([&] { return watcher.seen.size() >= 5; });
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"FormShow", "initialize, single buffer 1",
                                                      "header of 13", "idle", "engine start"}));
    TGamePicture* picture = TestFrm->MainImg->Picture();
    EXPECT_EQ(picture->Width(), 640);
    ASSERT_NE(picture->Surface(), nullptr);
    // The surface must lie in video memory, as the form's pmVideo setting asks.
    EXPECT_FALSE(picture->Surface()->SystemMemory());
    EXPECT_FALSE(TestFrm->Visible());
}

TEST_F(MainFormTest, AModeTakesSevenFrameRateEventsAndAveragesTheLastFive) {
    // Each event changes the copying rate, so that every frame-rate figure differs.
    watcher.beforeEvent = [&](int Event) {
        // Event 1 sets 50, event 2 sets 60 and event 7 sets 110.
        machine->profile().set("cost.video_to_video_mbps", std::to_string(40 + 10 * Event));
    };
    runUntil([&] { return MainFrm->MainMemo->Lines()->Count() > 13; });
    ASSERT_EQ(watcher.fps.size(), 7u);
    // Events 3 to 7 arrive with SampleIndex 2 to 6 and fill the five samples.
    const std::array<double, 5> sampled = {watcher.fps[2], watcher.fps[3], watcher.fps[4],
                                           watcher.fps[5], watcher.fps[6]};
    EXPECT_EQ(memo().back(), ResultLine(DisplayModes[0], AverageFps(sampled)));
    // Averaging the first five events must give a different line; if it gave the same one, the
    // check above could not tell which events were sampled.
    const std::array<double, 5> withTheFirstTwo = {watcher.fps[0], watcher.fps[1], watcher.fps[2],
                                                   watcher.fps[3], watcher.fps[4]};
    EXPECT_NE(ResultLine(DisplayModes[0], AverageFps(withTheFirstTwo)), memo().back());
    // Writing the result also moves the run on: the next mode is chosen, its samples start from 0
    // and the display already has its 16 bits a pixel.
    EXPECT_EQ(MainFrm->ModeIndex, 1);
    EXPECT_EQ(MainFrm->SampleIndex, 0);
    EXPECT_EQ(MainFrm->GameScreen1->Display()->BitsPerPixel(), 16);
}

TEST_F(MainFormTest, ModesThatAllFailAreWrittenWithinOneEventAndTheRunEnds) {
    // Once the first mode is measuring, the display offers none of the benchmark's modes.
    watcher.beforeEvent = [&](int Event) {
        // The change comes before the sixth handler call. The first mode is already set and needs
        // only event 7 to finish, while every later attempt to set a mode meets the shortened
        // list.
        if (Event == 6) machine->profile().set("display.modes", "320x200x8");
    };
    runUntil([&] { return watcher.fps.size() == 7; });
    const std::vector<std::string> lines = memo();
    // 13 header lines, 12 modes of the first test, then three tests of 14 lines each (a blank, a
    // title and 12 modes): 13 + 12 + 42 = 67.
    ASSERT_EQ(lines.size(), 67u);
    EXPECT_TRUE(lines[13].starts_with("640x480x8 : ") && lines[13].ends_with(" Fps")) << lines[13];
    for (int mode = 1; mode < 12; ++mode)
        EXPECT_EQ(lines[size_t(13 + mode)], UnavailableLine(DisplayModes[size_t(mode)]));
    for (int test = 1; test < 4; ++test) {
        // The blank lines fall at 25, 39 and 53, each followed by its title and then the modes.
        const size_t title = 25 + size_t(test - 1) * 14;
        EXPECT_EQ(lines[title], "");
        EXPECT_EQ(lines[title + 1], BenchmarkTests[size_t(test)].Title);
        for (size_t mode = 0; mode < 12; ++mode) {
            // 1024 x 768 x 32 three times over is more than the 8 MiB of video memory.
            const std::string expected =
                test == 3 && mode == 11
                    ? MemoryFailureLine(DisplayModes[mode], BenchmarkTests[3].FailureText)
                    : UnavailableLine(DisplayModes[mode]);
            // The last mode is missing from the display as well, yet the memory line is expected,
            // so the estimate has to come before the attempt to set the mode. At 24 bits three
            // frames take 7,077,888 bytes and still fit.
            EXPECT_EQ(lines[title + 2 + mode], expected);
        }
    }
    // Index 4 lies past the last test and marks the end of the run, after which the screen is
    // closed and the memo and toolbar are back in a sizeable window.
    EXPECT_EQ(MainFrm->TestIndex, 4);
    EXPECT_FALSE(MainFrm->GameScreen1->Initialized());
    EXPECT_TRUE(MainFrm->MainMemo->Visible());
    EXPECT_TRUE(MainFrm->ToolBar->Visible());
    EXPECT_EQ(MainFrm->BorderStyle(), bsSizeable);
}

// White pixels of the picture's surface in its top rows, right of column X.
int whiteRightOf(int X) {
    TDirectDrawSurface* surface = TestFrm->MainImg->Picture()->Surface();
    // White is converted to the surface's own pixel format, so the comparison holds at its colour
    // depth. The brightest edge dashes in these rows are drawn as 230 grey, not white.
    const uint32_t white = surface->ColorMatch(clWhite);
    int count = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = X; x < 320; ++x) count += surface->GetPixel(x, y) == white ? 1 : 0;
    return count;
}

TEST_F(MainFormTest, TheLabelIsDrawnAfreshOnThePicture) {
    // Waits for the engine start, after which the picture has a surface to draw on.
    runUntil([&] { return watcher.seen.size() >= 5; });
    // The label is made from these two fields alone, so setting them stands in for a long run.
    MainFrm->TestIndex = 3;
    MainFrm->ModeIndex = 11;
    MainFrm->DrawTestLabel();
    TStringList overlay;
    MainFrm->GameEngine1CustomDebugMsg(nullptr, &overlay);
    // The overlay carries the same text as the picture; the string list ends its line with CR LF.
    EXPECT_EQ(overlay.Text(), "Test 4\\4 : 1024x768x32\r\n");
    int shortWidth = 0;
    {
        // The inner block ends the use of the canvas before whiteRightOf reads pixels from the
        // same surface.
        TDirectDrawSurfaceCanvas* canvas = TestFrm->MainImg->Picture()->Surface()->Canvas();
        TCanvasRelease release(canvas);
        shortWidth = canvas->TextWidth("Test 2\\4 : 800x600x16");
    }
    EXPECT_GT(whiteRightOf(shortWidth), 10) << "the longer label reaches further";

    MainFrm->TestIndex = 1;
    MainFrm->ModeIndex = 5;
    MainFrm->DrawTestLabel();
    // The second label is shorter, so white left beyond its width could only come from the first.
    // One column is allowed for the text's edge.
    EXPECT_EQ(whiteRightOf(shortWidth + 1), 0) << "the earlier label is gone";
    EXPECT_GT(whiteRightOf(0), 50);
}

TEST_F(MainFormTest, ACancelledSaveWritesNothing) {
    // The scripted answer is loaded before the click that opens the dialog.
    machine->automation().script().loadText("answer file cancel\n");
    runUntil([&] { return watcher.seen.size() >= 5; });
    const std::vector<std::string> before = memo();
    MainFrm->Save1Click(nullptr);
    EXPECT_EQ(memo(), before);
    // A confirmed save would have written the dialog's file name in the current folder.
    EXPECT_FALSE(std::filesystem::exists("Results.log"));
    // Cancelling must come before SaveLinesReplacing, which would create this file first.
    EXPECT_FALSE(std::filesystem::exists("Results.log.tmp"));
}

} // namespace
