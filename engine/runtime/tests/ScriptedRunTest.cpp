// The demonstration forms run under an input script that presses Print Screen and types cheat
// codes: the screenshot shows the screen, a failing save is one error box, and the codes fire.
#include "DemoForms.h"
#include "PeripheryTestSupport.h"
#include "ProgramFolder.h"
#include <testing/ScreenDump.h>
#include "ScreenFormFixture.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

class ScriptedRunTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        useProgramFolder();
        // "cheat-codes <code>...": the running engine's codes, reported to the recorder.
        machine->automation().script().registerStep(
            "cheat-codes",
            [this](standin::machine::Machine&, const standin::machine::ScriptLine& Line,
                   standin::machine::StepState&) {
                TGameEngine* engine = GameEngineInstance;
                for (size_t i = 1; i < Line.words.size(); ++i)
                    engine->CheatCodes()->Add(Line.words[i]);
                engine->SetOnCheatCode(Bind<&CheatRecorder::Cheat>(&recorder));
                return standin::machine::StepResult::Done;
            });
    }
    void TearDown() override {
        delete run.Scene;
        delete run.Main;
        GameScreenTest::TearDown();
    }

    DemoRun run;
    CheatRecorder recorder;
};

TEST_F(ScriptedRunTest, PrintScreenAndCheatCodesThroughTheQueue) {
    const std::string dump = programFolder().file("shown.bmp");
    run = RunDemo("wait frames 3\n"
                  "cheat-codes BC abc IDKFA\n"
                  "type \"xAbc\"\n"
                  "press PrintScreen\n"
                  "wait frames 2\n"
                  "dump screen " +
                  dump +
                  "\n"
                  "fault FileCreate 5\n"
                  "answer box OK\n"
                  "press PrintScreen\n"
                  "wait frames 3\n"
                  "type \"idkfa\"\n"
                  "close \"Demo\"\n");
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"BC", "abc", "IDKFA"}));

    const ScreenDump shown = readScreenDump(dump);
    const ScreenDump saved = readScreenDump(programFolder().file("Screen001.bmp"));
    ASSERT_EQ(shown.width, 640);
    EXPECT_EQ(saved.width, 640);
    EXPECT_EQ(saved.height, 480);
    EXPECT_TRUE(saved.pixels == shown.pixels);

    // The failing save: one box, the frames went on, no second file.
    const auto boxes = records("box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Cannot create file"), std::string::npos) << boxes[0];
    EXPECT_FALSE(std::filesystem::exists(programFolder().file("Screen002.bmp")));
}

} // namespace
