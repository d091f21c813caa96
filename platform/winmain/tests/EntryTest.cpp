// A GUI program through the platform's entry, headless, driven by its input script: the exit
// code, what the script expects, and a run that can never go on.
#include <testing/RunProgram.h>
#include <testing/TempDir.h>

#include <gtest/gtest.h>

namespace {

// An empty script leaves STANDIN_SCRIPT unset. The log is appended to the output, so one search
// covers both and a failed check prints both.
ProgramRun runProbe(const std::string& name, const std::string& script) {
    const std::string folder = freshFolder(name);
    ProgramLaunch launch;
    launch.executable = ENTRY_PROBE;
    launch.environment = {{"STANDIN_CLOCK", "virtual"}, {"STANDIN_LOG", folder + "/log.txt"}};
    if (!script.empty()) {
        writeWholeFile(folder + "/script.txt", script);
        launch.environment["STANDIN_SCRIPT"] = folder + "/script.txt";
    }
    // Counted in real time, since the probe's own clock is virtual.
    launch.realTimeLimitMs = 20000;
    ProgramRun run = runProgram(launch);
    run.output += readWholeFile(folder + "/log.txt");
    return run;
}

} // namespace

// The probe writes the click's position into its caption, so the second wait holds back "q" until
// the click has arrived as 10, 20. "q" destroys the window, and PostQuitMessage(7) supplies the
// exit code.
TEST(Entry, TheScriptDrivesTheProgramToItsOwnEnd) {
    const ProgramRun run = runProbe("entry-end", "wait window \"Entry probe\"\n"
                                                 "click 10 20 in \"Entry probe\"\n"
                                                 "wait window \"clicked 10 20\"\n"
                                                 "type \"q\"\n"
                                                 "expect exit 7\n");
    EXPECT_EQ(run.exitCode, 7) << run.output;
    EXPECT_NE(run.output.find("exit 7 as expected"), std::string::npos) << run.output;
}

// The probe still ends with 7; the mismatch with 3 replaces that code with 99.
TEST(Entry, AnExitTheScriptDidNotExpectFailsTheRun) {
    const ProgramRun run = runProbe("entry-unexpected", "type \"q\"\nexpect exit 3\n");
    EXPECT_EQ(run.exitCode, 99) << run.output;
}

// Without a script no input will ever come, so GetMessageA cannot return.
TEST(Entry, AProgramWaitingWithNothingAheadStalls) {
    const ProgramRun run = runProbe("entry-stall", "");
    EXPECT_EQ(run.exitCode, 97) << run.output;
    EXPECT_NE(run.output.find("stall GetMessageA"), std::string::npos) << run.output;
}

TEST(Entry, AFailedStepEndsTheRunNamingTheLine) {
    const ProgramRun run = runProbe("entry-failed", "wait ms 5\nclick 1 1 in \"No such window\"\n");
    EXPECT_EQ(run.exitCode, 99) << run.output;
    EXPECT_NE(run.output.find("script line 2"), std::string::npos) << run.output;
}
