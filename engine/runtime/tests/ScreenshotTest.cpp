// Screenshots: the frame's back buffer, overlay included, saved under the first free name; one
// attempt per Print Screen.
#include "EngineFormFixture.h"
#include "ProgramFolder.h"
#include <testing/ScreenDump.h>

#include <gdi/DisplayDump.h>
#include <kernel32/Paths.h>
#include <vcl/SysUtils.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

using namespace standin::vcl;

namespace {

// Lists every file in the folder, not just screenshots. Directory iteration has no fixed order, so
// the names are sorted for comparison.
std::vector<std::string> screenshotFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(programFolder().path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ScreenshotTest : public GameEngineTest {
protected:
    void SetUp() override {
        GameEngineTest::SetUp();
        useProgramFolder();
    }
    // Hands the key release straight to the engine, without the message queue. The picture is not
    // taken here: the request stays pending until idle() runs a frame. The message must stay
    // unhandled so that others still see it.
    void pressPrintScreen() {
        MSG up{screen->Handle(), WM_KEYUP, VK_SNAPSHOT, 0xC0000001, 0, {}};
        bool handled = false;
        engine->ApplicationMessage(up, handled);
        EXPECT_FALSE(handled);
    }
};

TEST_F(ScreenshotTest, FileHoldsTheFrameAsShownAtEveryDepth) {
    for (int depth : {8, 16, 24, 32}) {
        startEngine(EngineSetup().On(ScreenSetup().Depth(depth)));
        engine->DebugMsg("a line on the console");
        // Blocks of the screen's own colours under the overlay.
        TDirectDrawSurface* back = screen->BackBuffer();
        // 8 bits take a palette index; the other depths take the low bits of the constant, such as
        // 0x5678 for 16. The 64-bit shift is needed because a shift by 32 would be undefined on a
        // 32-bit value.
        back->Fill(depth == 8 ? 3 : 0x12345678u & ((1ull << depth) - 1));
        TCanvas* canvas = back->Canvas();
        for (int i = 0; i < 8; ++i) {
            canvas->Brush()->SetColor(TColor(0x1F3F7F * (i + 1) & 0xFFFFFF));
            canvas->FillRect(Bounds(60 * i, 100 + 20 * i, 50, 200));
        }
        // Gives the canvas back before the frame goes on to use the same buffer.
        screen->BackBuffer()->Canvas()->Release();
        pressPrintScreen();
        idle();
        EXPECT_FALSE(engine->ScreenshotPending());
        const std::string dump = programFolder().file("dump.bmp");
        // The display is dumped after the frame was shown, so the comparison is between the saved
        // file and what is visible, overlay included.
        ASSERT_TRUE(standin::gdi::writeDisplayBmp(dump, machine->display(), 0, 0, 640, 480));
        const ScreenDump shown = readScreenDump(dump);
        const ScreenDump saved = readScreenDump(programFolder().file("Screen001.bmp"));
        ASSERT_EQ(shown.width, 640) << depth;
        EXPECT_EQ(saved.width, 640) << depth;
        EXPECT_EQ(saved.height, 480) << depth;
        EXPECT_TRUE(saved.pixels == shown.pixels) << depth << " bits per pixel";
        EXPECT_EQ(engine->Console()->Strings(engine->Console()->Count() - 1),
                  "1- Screenshot taken.");
        // Ends this depth's screen before the next one starts. The folder is emptied as well, so
        // that the next save is Screen001.bmp again.
        delete engineForm;
        engineForm = nullptr;
        useProgramFolder();
    }
}

TEST_F(ScreenshotTest, NextFreeNumberIsTakenAndOnlyPrintScreenReleasesAsk) {
    startEngine();
    std::ofstream(programFolder().file("Screen001.bmp"));
    std::ofstream(programFolder().file("Screen003.bmp"));
    // The key going down must not ask for a picture, or one press would ask twice.
    MSG down{screen->Handle(), WM_KEYDOWN, VK_SNAPSHOT, 1, 0, {}};
    bool handled = false;
    engine->ApplicationMessage(down, handled);
    EXPECT_FALSE(engine->ScreenshotPending());
    pressPrintScreen();
    idle();
    // The second frame shows that the request was used up: the gap at 002 is filled and no 004
    // appears.
    idle();
    EXPECT_EQ(screenshotFiles(),
              (std::vector<std::string>{"Screen001.bmp", "Screen002.bmp", "Screen003.bmp"}));
    engine->SetAutoScreenshot(false);
    pressPrintScreen();
    EXPECT_FALSE(engine->ScreenshotPending());
}

TEST_F(ScreenshotTest, AFailedSaveIsOneFailureAndLeavesNoFile) {
    startEngine();
    struct Row {
        const char* fault;
        const char* filter;
    } rows[] = {{"FileCreate", ""}, {"FileWrite", ".bmp"}};
    for (const Row& row : rows) {
        // The first row fails when the file is created, the second when its data is written. In
        // the second case a file already exists and has to be removed again.
        machine->faults().failNext(row.fault, ERROR_DISK_FULL, 1, row.filter);
        pressPrintScreen();
        EXPECT_THROW(idle(), Exception) << row.fault;
        EXPECT_FALSE(engine->ScreenshotPending()) << "one attempt per request";
        EXPECT_TRUE(screenshotFiles().empty()) << row.fault;
        idle(); // the frames go on without another attempt
        EXPECT_TRUE(screenshotFiles().empty()) << row.fault;
    }
    EXPECT_EQ(engine->MessageCount(), 0) << "no \"Screenshot taken.\"";
}

TEST_F(ScreenshotTest, AFailingLogWriteAfterTheSaveLeavesOneFile) {
    startEngine();
    engine->SetLogErrorsToFile(true);
    // The fault is limited to the log, so the picture itself is saved before the exception leaves
    // the frame.
    machine->faults().failNext("FileWrite", ERROR_DISK_FULL, 1, ".log");
    pressPrintScreen();
    EXPECT_THROW(idle(), EWriteError);
    idle();
    // If the request were still pending after the exception, these frames would save
    // Screen002.bmp.
    idle();
    const auto files = screenshotFiles();
    EXPECT_EQ(std::count(files.begin(), files.end(), "Screen001.bmp"), 1);
    // Counted by prefix, since the folder may also hold the log.
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const std::string& f) { return f.starts_with("Screen"); }),
              1);
}

} // namespace
