// The input script starts before the program's own code: its opening steps reach the program's
// start-up, and steps that need the program's window wait for it.
#include <testing/RunProgram.h>
#include <testing/TempDir.h>

#include <gtest/gtest.h>

namespace {

ProgramRun runProbe(const std::string& name, const std::string& script, std::string& log) {
    const std::string folder = freshFolder(name);
    writeWholeFile(folder + "/script.txt", script);
    ProgramLaunch launch;
    launch.executable = STARTUP_PROBE;
    launch.environment = {{"STANDIN_CLOCK", "virtual"},
                          {"STANDIN_SCRIPT", folder + "/script.txt"},
                          {"STANDIN_LOG", folder + "/log.txt"}};
    launch.realTimeLimitMs = 20000;
    ProgramRun run = runProgram(launch);
    log = readWholeFile(folder + "/log.txt");
    return run;
}

} // namespace

TEST(StartupScript, OpeningStepsReachTheProgramsStart) {
    struct Case {
        const char* name;
        const char* opening;
        const char* box;
    };
    const Case cases[] = {
        {"nothing", "", "DirectDrawCreate 0x00000000"},
        {"fault", "fault DirectDrawCreate 0x80004005\n", "DirectDrawCreate 0x80004005"},
        {"library", "remove-library DDraw.dll\n", "no DDraw.dll"},
        {"export", "hide-export DDraw.dll DirectDrawCreate\n", "no DirectDrawCreate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        const ProgramRun run = runProbe(std::string("startup-") + c.name,
                                        std::string(c.opening) + "wait box \"" + c.box +
                                            "\"\nanswer box OK\n" + "expect exit 0\n",
                                        log);
        EXPECT_EQ(run.exitCode, 0) << run.output << log;
    }
    // The fault is met before the program opens its first window (the box).
    std::string log;
    runProbe("startup-order", "fault DirectDrawCreate 0x80004005\nanswer box OK\n", log);
    const size_t fault = log.find("fault DirectDrawCreate 0x80004005");
    const size_t window = log.find("window create");
    ASSERT_NE(fault, std::string::npos) << log;
    ASSERT_NE(window, std::string::npos) << log;
    EXPECT_LT(fault, window) << log;
}

TEST(StartupScript, InputWaitsForTheProgramsWindow) {
    // The key reaches the box once it is up, and answers it.
    std::string log;
    const ProgramRun run = runProbe("startup-input", "press Enter\nexpect exit 0\n", log);
    EXPECT_EQ(run.exitCode, 0) << run.output << log;
    EXPECT_NE(log.find("DirectDrawCreate 0x00000000"), std::string::npos) << log;
}
