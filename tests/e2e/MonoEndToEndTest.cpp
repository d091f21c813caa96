// mono, the real executable, on the virtual clock: a scripted key ends it after a known number of
// refresh cycles, and the display file then holds the values of the last cycle.
#include <testing/RunProgram.h>
#include <testing/TempDir.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <regex>

namespace {

// Runs mono with a script or with bytes on its standard input, then compares the display memory it
// leaves in a file with rows computed here. runMono starts the program and collects the exit code,
// the log and the 4000 display bytes, which MonoScreen reads as 25 rows of 80 two-byte cells.
// expectedRows repeats the arithmetic of the counters, and expectScreenAfter compares the two row
// by row. The last test uses a real terminal instead and judges the text written there.
struct MonoScreen {
    std::string bytes;
    // The low byte is the character and the high byte its attribute. Column 0 of row 1 is read
    // from offset 160. The caller has to know that bytes holds the full screen.
    uint16_t cell(int column, int row) const {
        const size_t at = size_t(row * 80 + column) * 2;
        return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    }
    std::string row(int r) const {
        std::string s;
        // Drops the attributes. Cells never written come out as zero characters, not as spaces,
        // which is how the unused rows are recognised.
        for (int x = 0; x < 80; ++x) s += char(cell(x, r) & 0xFF);
        return s;
    }
};

struct MonoResult {
    ProgramRun run;
    MonoScreen screen;
    std::string log;
};

MonoResult runMono(const std::string& name, const std::string& script,
                   const std::string& standardInput = "/dev/null") {
    const std::string folder = freshFolder(name);
    writeWholeFile(folder + "/script.txt", script);
    ProgramLaunch launch;
    launch.executable = MONO_EXECUTABLE;
    // With the default of /dev/null nothing is waiting on standard input. Unread bytes there would
    // count as a key and end mono before its first refresh.
    launch.standardInput = standardInput;
    launch.environment = {{"STANDIN_CLOCK", "virtual"},
                          {"STANDIN_SCRIPT", folder + "/script.txt"},
                          {"STANDIN_MDA", folder + "/mda.bin"},
                          {"STANDIN_LOG", folder + "/events.log"},
                          {"STANDIN_MAX_MS", "3600000"}};
    MonoResult result;
    result.run = runProgram(launch);
    result.screen.bytes = readWholeFile(folder + "/mda.bin");
    result.log = readWholeFile(folder + "/events.log");
    return result;
}

std::string padded(const std::string& line, const std::string& name, int width = 16) {
    // The length of what follows the equals sign. A value that fits is filled up to width, and a
    // longer one gets 64 spaces: "Wrenfeather" has 11 characters and gets 5, while the HEX list
    // has 33 and gets 64.
    const int value = int(line.size() - name.size() - 1);
    return line + std::string(value <= width ? width - value : 64, ' ');
}

// The ten rows mono shows after n increments of its variables.
std::vector<std::string> expectedRows(int n) {
    const signed char c = static_cast<signed char>(n);
    float f = 0.0f;
    // Adds step by step instead of multiplying, because each float addition rounds and the printed
    // digits would differ from n * 0.1f.
    for (int k = 0; k < n; ++k) f += 0.1f;
    char number[64];
    std::vector<std::string> rows;
    // At zero there is no character to show, so the value is empty and the padding is the full 16
    // spaces. Appending the zero itself would put a zero character into the expected row.
    rows.push_back(padded(c == 0 ? "char c=" : std::string("char c=") + char(c), "char c"));
    rows.push_back(padded("unsigned char uc=" + std::to_string(uint8_t(n)), "unsigned char uc"));
    rows.push_back(padded("short s=" + std::to_string(int16_t(n)), "short s"));
    rows.push_back(padded("unsigned short us=" + std::to_string(uint16_t(n)), "unsigned short us"));
    rows.push_back(padded("int i=" + std::to_string(n), "int i"));
    rows.push_back(padded("unsigned int ui=" + std::to_string(unsigned(n)), "unsigned int ui"));
    rows.push_back(padded("string ASCII=Wrenfeather", "string ASCII"));
    rows.push_back(padded("string HEX=57,72,65,6E,66,65,61,74,68,65,72,", "string HEX"));
    std::snprintf(number, sizeof number, "float f=%f", double(f));
    rows.push_back(padded(number, "float f"));
    // The row with the pointer is not among these, since its value cannot be computed here.
    // expectScreenAfter checks it by pattern.
    return rows;
}

void expectScreenAfter(const MonoScreen& screen, int n) {
    ASSERT_EQ(screen.bytes.size(), 4000u);
    const auto rows = expectedRows(n);
    for (int r = 0; r < 9; ++r) {
        // Rows are cut at the 80 columns of the screen. The HEX row needs it: 11 characters of
        // label, 33 of value and 64 spaces make 108.
        const std::string shown = screen.row(r).substr(0, std::min<size_t>(rows[r].size(), 80));
        EXPECT_EQ(shown, rows[r].substr(0, shown.size())) << "row " << r;
        EXPECT_EQ(screen.cell(0, r) >> 8, 15) << "row " << r;
    }
    // Twenty characters have room for "ptr=" and sixteen hexadecimal digits. A shorter address
    // must be followed by spaces only.
    EXPECT_TRUE(std::regex_match(screen.row(9).substr(0, 20), std::regex("ptr=[0-9A-F]+ *")))
        << screen.row(9);
    for (int r = 10; r < 25; ++r) EXPECT_EQ(screen.row(r), std::string(80, '\0')) << "row " << r;
}

TEST(MonoEndToEnd, AKeyAfterTenCyclesLeavesTheTenthRefreshOnTheScreen) {
    // Refreshes happen at 0, 200, ..., 1800 ms; the key arrives with the sleep that ends at 2000.
    const MonoResult r = runMono("ten", "wait ms 2000\nconsole-key\n");
    EXPECT_EQ(r.run.exitCode, 0) << r.run.output;
    // The first refresh shows the starting values, so the tenth shows nine increments.
    expectScreenAfter(r.screen, 9);
    EXPECT_NE(r.log.find("console-key"), std::string::npos) << r.log;
}

TEST(MonoEndToEnd, CountersWrapAfterManyCycles) {
    // 300 refreshes: the last shows 299 increments (c and uc have wrapped).
    const MonoResult r = runMono("wrap", "wait ms 60000\nconsole-key q\n");
    EXPECT_EQ(r.run.exitCode, 0) << r.run.output;
    // 60000 ms at one refresh every 200 ms gives the 300. As 299 - 256 = 43, uc shows 43 and c the
    // character with that code, while the wider counters still show 299.
    expectScreenAfter(r.screen, 299);
    EXPECT_EQ(r.screen.row(1).substr(0, 19), "unsigned char uc=43");
}

TEST(MonoEndToEnd, AKeyAlreadyWaitingEndsItBeforeAnyRefresh) {
    const MonoResult r = runMono("early", "console-key\n");
    EXPECT_EQ(r.run.exitCode, 0) << r.run.output;
    // The display file has its full size even though nothing was drawn, and each byte is still
    // zero.
    EXPECT_EQ(r.screen.bytes, std::string(4000, '\0'));
}

TEST(MonoEndToEnd, UnreadBytesOnStandardInputAreAWaitingKey) {
    const std::string folder = freshFolder("stdin");
    // The keys lie in a folder of their own, because runMono prepares the folder named after its
    // run itself.
    writeWholeFile(folder + "/keys", "x");
    const MonoResult r = runMono("piped", "", folder + "/keys");
    EXPECT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_EQ(r.screen.bytes, std::string(4000, '\0'));
}

TEST(MonoEndToEnd, TheExitIsCheckedAgainstWhatTheScriptExpects) {
    const struct {
        const char* name;
        const char* script;
        int exitCode;
        const char* logged;
    } rows[] = {
        {"expected", "console-key\nexpect exit 0\n", 0, "exit 0 as expected"},
        {"unexpected", "console-key\nexpect exit 3\n", 99, "exit 0 instead of 3"},
        {"early", "console-key\nwait ms 5000\n", 99, "program ended at line 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const MonoResult r = runMono(std::string("exit-") + row.name, row.script);
        EXPECT_EQ(r.run.exitCode, row.exitCode) << r.run.output;
        EXPECT_NE(r.log.find(row.logged), std::string::npos) << r.log;
    }
}

TEST(MonoEndToEnd, AScriptStepItCannotCarryOutEndsTheRunNamingTheLine) {
    const MonoResult r = runMono("bad", "wait ms 400\nmenu \"File>Open\"\n");
    EXPECT_EQ(r.run.exitCode, 99);
    EXPECT_NE(r.run.output.find("script line 2"), std::string::npos) << r.run.output;
}

} // namespace

TEST(MonoEndToEnd, InATerminalWithoutADisplayItDrawsTheTableThereAndEndsOnAKey) {
    const std::string folder = freshFolder("terminal");
    ProgramLaunch launch;
    launch.executable = MONO_EXECUTABLE;
    // Neither a script nor the virtual clock is set here. Both display variables are emptied so
    // that the automatic choice finds no display and uses the terminal.
    launch.environment = {{"STANDIN_HOST", "auto"},
                          {"DISPLAY", ""},
                          {"WAYLAND_DISPLAY", ""},
                          {"STANDIN_MDA", folder + "/mda.bin"}};
    bool typed = false;
    // The callback gets the output so far and returns what to type. It waits for the complete HEX
    // row, so the key cannot come before the table, and typed makes sure that it is sent only
    // once.
    const ProgramRun run = runInTerminal(launch, [&](const std::string& output) -> std::string {
        if (typed ||
            output.find("string HEX=57,72,65,6E,66,65,61,74,68,65,72,") == std::string::npos)
            return "";
        typed = true;
        return "q";
    });
    EXPECT_TRUE(typed) << "the table never reached the terminal:\n" << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* name :
         {"char c=", "unsigned short us=", "string ASCII=Wrenfeather", "float f=0.", "ptr="})
        EXPECT_NE(run.output.find(name), std::string::npos) << name;
    EXPECT_NE(run.output.find("any key ends mono"), std::string::npos);
    // The terminal gets its own screen and cursor back.
    EXPECT_NE(run.output.rfind("\x1b[?1049l"), std::string::npos);
    // Compares last positions: the switch back from the alternate screen has to come after the
    // last drawing of the table, or the table would be left on the user's own screen.
    EXPECT_GT(run.output.rfind("\x1b[?1049l"), run.output.rfind("string HEX="));
}
