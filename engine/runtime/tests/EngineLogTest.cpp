// The engine log: every diagnostic message and one line feed, in a file named after the program.
#include "EngineFormFixture.h"
#include "ProgramFolder.h"

#include <kernel32/Paths.h>
#include <vcl/SysUtils.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace standin::vcl;

namespace {

class EngineLogTest : public GameEngineTest {
protected:
    void SetUp() override {
        GameEngineTest::SetUp();
        useProgramFolder();
    }
    // The program's name with ".log" in the program's folder.
    static std::string logFile() {
        // The extension stays: a program at /x/demo.exe logs to demo.exe.log. A path without a
        // slash is taken whole, since npos + 1 is 0.
        const std::string exe = standin::kernel32::programHostPath();
        return programFolder().file(exe.substr(exe.find_last_of('/') + 1) + ".log");
    }
    // Binary mode keeps line ends as written. A missing file also reads as "", so tests that care
    // whether the log exists ask the file system. The engine may still hold the log open, so a
    // message must have reached the file by the time DebugMsg returns.
    static std::string logBytes() {
        std::ifstream in(logFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(EngineLogTest, EachMessageIsWrittenUnchangedWithOneLineFeed) {
    // The temporary stream closes at the end of this statement, so the old text is in the file
    // before the engine opens it.
    std::ofstream(logFile()) << "from an earlier run\r\n";
    makeEngine();
    engine->DebugMsg("before the log");
    engine->SetLogErrorsToFile(true);
    EXPECT_EQ(logBytes(), "") << "an existing log is emptied";
    engine->DebugMsg("Screenshot taken.");
    engine->DebugMsg("two\nlines");
    engine->DebugMsg("");
    // The message sent before logging began is absent, a line feed inside a message is kept, and
    // the empty message adds just its own line feed.
    EXPECT_EQ(logBytes(), "Screenshot taken.\ntwo\nlines\n\n");
}

TEST_F(EngineLogTest, SwitchingOffAndOnAgainStartsAnEmptyLog) {
    makeEngine();
    engine->SetLogErrorsToFile(true);
    engine->DebugMsg("first run");
    engine->SetLogErrorsToFile(false);
    EXPECT_EQ(engine->LogStream(), nullptr);
    engine->DebugMsg("while off");
    EXPECT_EQ(logBytes(), "first run\n");
    engine->SetLogErrorsToFile(true);
    EXPECT_EQ(logBytes(), "");
    engine->DebugMsg("second run");
    EXPECT_EQ(logBytes(), "second run\n");
}

TEST_F(EngineLogTest, AtDesignTimeOnlyTheFlagChanges) {
    makeEngine();
    engine->SetDesigning(true);
    engine->SetLogErrorsToFile(true);
    EXPECT_TRUE(engine->LogErrorsToFile());
    EXPECT_EQ(engine->LogStream(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(logFile()));
}

TEST_F(EngineLogTest, ALogThatCannotBeCreatedRaisesAndMessagesStillReachTheConsole) {
    makeEngine();
    // The flag is set even though creating the file fails, so LogErrorsToFile can be true while
    // LogStream is null; only the stream tells whether messages are being written.
    machine->faults().failNext("FileCreate", ERROR_ACCESS_DENIED);
    EXPECT_THROW(engine->SetLogErrorsToFile(true), EFCreateError);
    EXPECT_TRUE(engine->LogErrorsToFile());
    EXPECT_EQ(engine->LogStream(), nullptr);
    engine->DebugMsg("still shown");
    // The newest line is looked up from the end, and its number is one below MessageCount because
    // numbering starts at 0.
    EXPECT_EQ(engine->Console()->Strings(engine->Console()->Count() - 1),
              IntToStr(engine->MessageCount() - 1) + "- still shown");
    EXPECT_FALSE(std::filesystem::exists(logFile()));
}

} // namespace
