// Tarnwhistle, the real executable, headless on the virtual clock: the whole benchmark over
// every mode and method, its saved results log and the event log checked. The program's folder
// is a fresh folder of the test's, holding the start picture (or not).
#include <FenwaterPicture.h>
#include <testing/RunProgram.h>
#include <testing/ScreenDump.h>
#include <testing/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

// Cost figures that keep every mode to a few hundred frames: 640 x 480 x 8 drawn from system
// memory just fits in one refresh of 60 Hz, 640 x 480 x 16 takes two. Fills and GDI text cost
// nothing, so a frame costs its blit and the turn of the message loop.
constexpr int kVideoToVideoMbps = 30;
constexpr int kSystemToVideoMbps = 20;
constexpr int kLoopUs = 50;
constexpr double kRefreshHz = 60;

const char* const kModes[] = {"640x480x8",   "640x480x16",  "640x480x24", "640x480x32",
                              "800x600x8",   "800x600x16",  "800x600x24", "800x600x32",
                              "1024x768x8",  "1024x768x16", "1024x768x24", "1024x768x32"};
const char* const kTitles[] = {
    "Video -> Video Raw DirectDraw Blit (without flipping)",
    "System -> Video Raw DirectDraw Blit (without flipping)",
    "System -> Video DirectDraw Blit with synchronized flip (double buffering)",
    "System -> Video DirectDraw Blit with synchronized flip (triple buffering)",
};

std::string costs() {
    return "cost.video_to_video_mbps=" + std::to_string(kVideoToVideoMbps) +
           ";cost.system_to_video_mbps=" + std::to_string(kSystemToVideoMbps) +
           ";cost.loop_us=" + std::to_string(kLoopUs) + ";cost.fill_mbps=0;cost.gdi_mbps=0";
}

std::string shippedScript() {
    return readWholeFile(SHIPPED_SCRIPT);
}

enum class Picture { Shipped, Missing, Truncated };

struct BenchmarkRun {
    ProgramRun run;
    std::string folder;
    std::string events;
    std::string results; // Results.log as saved
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (size_t at = 0, end; (end = results.find("\r\n", at)) != std::string::npos; at = end + 2)
            out.push_back(results.substr(at, end - at));
        return out;
    }
    // The event log's records of one category, their texts.
    std::vector<std::string> records(const std::string& category) const {
        std::vector<std::string> out;
        std::istringstream in(events);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string ms, kind;
            words >> ms >> kind;
            if (kind == category) {
                std::string rest;
                std::getline(words, rest);
                out.push_back(rest.empty() ? rest : rest.substr(1));
            }
        }
        return out;
    }
};

// The program runs in a fresh folder that is also its program folder.
BenchmarkRun runBenchmark(const std::string& name, const std::string& script,
                          const std::string& settings, Picture picture = Picture::Shipped) {
    BenchmarkRun result;
    result.folder = freshFolder(name);
    const std::string jpeg = readWholeFile(FENWATER_JPG);
    if (picture == Picture::Shipped) writeWholeFile(result.folder + "/Fenwater.jpg", jpeg);
    if (picture == Picture::Truncated)
        writeWholeFile(result.folder + "/Fenwater.jpg", jpeg.substr(0, jpeg.size() / 2));
    writeWholeFile(result.folder + "/script.txt", script);
    ProgramLaunch launch;
    launch.executable = TARNWHISTLE_EXECUTABLE;
    launch.workingDirectory = result.folder;
    launch.environment = {{"STANDIN_CLOCK", "virtual"},
                          {"STANDIN_SET", "program.dir=" + result.folder + ";" + costs() +
                                              (settings.empty() ? "" : ";" + settings)},
                          {"STANDIN_SCRIPT", result.folder + "/script.txt"},
                          {"STANDIN_LOG", result.folder + "/events.log"},
                          {"STANDIN_FAILURE_DUMP", result.folder + "/failure"},
                          {"STANDIN_MAX_MS", "3600000"}};
    launch.realTimeLimitMs = 300000;
    result.run = runProgram(launch);
    result.events = readWholeFile(result.folder + "/events.log");
    result.results = readWholeFile(result.folder + "/Results.log");
    return result;
}

// The mode lines of test T: the 12 lines after its title.
std::vector<std::string> modeLines(const std::vector<std::string>& lines, int test) {
    const size_t first = test == 0 ? 13 : 13 + 12 + size_t(test - 1) * 14 + 2;
    if (lines.size() < first + 12) return {};
    return {lines.begin() + long(first), lines.begin() + long(first + 12)};
}

double frameBytes(int mode) {
    int w = 0, h = 0, bits = 0;
    char x;
    std::istringstream(kModes[mode]) >> w >> x >> h >> x >> bits;
    return double(w) * h * (bits / 8);
}

// The frame rate the cost model gives a mode under a test.
double expectedFps(int test, int mode) {
    const double workUs =
        frameBytes(mode) / (test == 0 ? kVideoToVideoMbps : kSystemToVideoMbps) + kLoopUs;
    if (test < 2) return 1e6 / workUs;
    return kRefreshHz / std::ceil(workUs / (1e6 / kRefreshHz));
}

// "<mode> : <n.n> Fps": the figure, or a negative one for any other line.
double figureOf(const std::string& line, int mode) {
    const std::string head = std::string(kModes[mode]) + " : ";
    if (line.rfind(head, 0) != 0 || line.size() < head.size() + 4 ||
        line.compare(line.size() - 4, 4, " Fps") != 0)
        return -1;
    const std::string number = line.substr(head.size(), line.size() - head.size() - 4);
    if (number.size() < 3 || number[number.size() - 2] != '.') return -1;
    return std::stod(number);
}

void expectMeasured(const std::string& line, int test, int mode) {
    const double figure = figureOf(line, mode);
    ASSERT_GT(figure, 0) << "test " << test << ": " << line;
    const double expected = expectedFps(test, mode);
    if (test < 2)
        EXPECT_NEAR(figure, expected, expected * 0.02) << "test " << test << ": " << line;
    else
        EXPECT_NEAR(figure, expected, 0.1) << "test " << test << ": " << line;
}

std::string unavailable(int mode) {
    return std::string(kModes[mode]) + " : Mode unavailable";
}
std::string noMemory(int mode, int test) {
    return std::string(kModes[mode]) + " : Not enough video memory " +
           (test == 0 ? "to perform Video-> Video blit" : "to setup triple buffering");
}

TEST(TarnwhistleEndToEnd, FourMegabytesOfVideoMemory) {
    const BenchmarkRun r = runBenchmark(
        "tarnwhistle-4mib",
        "set automation.step_timeout_ms 1800000\n"
        // From 1024 x 768 x 8 the next mode is set without passing through the desktop's.
        "wait log \"mode 1024x768x8\"\n"
        "wait log \"mode 1024x768x16\"\n"
        "wait frames 5\n"
        "dump screen \"tiles.bmp\"\n" +
            shippedScript(),
        "display.memory=4194304;memory.physical=66584576;display.refresh=60");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    ASSERT_EQ(r.results.size() >= 2 ? r.results.substr(r.results.size() - 2) : "", "\r\n");
    const std::vector<std::string> lines = r.lines();
    ASSERT_EQ(lines.size(), 67u) << r.results;

    const std::vector<std::string> header = {
        "Tarnwhistle v1.0",  "---------------------", "", "CPU : ",
        "Bus speed (if you know it) : ", "System RAM : 65024 kilobytes", "", "Videocard : ",
        "4096 kilobytes on videocard", "AGP or PCI ? :", "Monitor Refresh rate : 60 Hertz", "",
        kTitles[0]};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 13), header);
    for (int test = 1; test < 4; ++test) {
        const size_t title = 13 + 12 + size_t(test - 1) * 14;
        EXPECT_EQ(lines[title], "");
        EXPECT_EQ(lines[title + 1], kTitles[test]);
    }

    // The failures, by test and mode; every other mode is measured.
    const std::map<std::pair<int, int>, std::string> failures = {
        {{0, 10}, noMemory(10, 0)},  {{0, 11}, noMemory(11, 0)},  {{2, 10}, unavailable(10)},
        {{2, 11}, unavailable(11)},  {{3, 6}, noMemory(6, 3)},    {{3, 7}, noMemory(7, 3)},
        {{3, 9}, noMemory(9, 3)},    {{3, 10}, noMemory(10, 3)},  {{3, 11}, noMemory(11, 3)}};
    std::set<std::string> measuredModes;
    for (int test = 0; test < 4; ++test) {
        const std::vector<std::string> modes = modeLines(lines, test);
        ASSERT_EQ(modes.size(), 12u);
        for (int mode = 0; mode < 12; ++mode) {
            const auto failure = failures.find({test, mode});
            if (failure != failures.end()) {
                EXPECT_EQ(modes[size_t(mode)], failure->second);
            } else {
                expectMeasured(modes[size_t(mode)], test, mode);
                measuredModes.insert(kModes[mode]);
            }
        }
    }

    // Every measured mode was set, the desktop's mode came back at the end, and the test form
    // was never shown.
    const std::vector<std::string> modeChanges = r.records("mode");
    std::set<std::string> setModes;
    for (const std::string& change : modeChanges) setModes.insert(change.substr(0, change.find(' ')));
    for (const std::string& mode : measuredModes) EXPECT_TRUE(setModes.count(mode)) << mode;
    ASSERT_FALSE(modeChanges.empty());
    EXPECT_EQ(modeChanges.back().substr(0, modeChanges.back().find(' ')), "1024x768x16");
    for (const std::string& shown : r.records("show")) EXPECT_EQ(shown.find("TestFrm"), std::string::npos) << shown;

    // At 1024 x 768 the picture is tiled four times, cut at the screen's edges, each copy with
    // its patches and its white label.
    const ScreenDump tiles = readScreenDump(r.folder + "/tiles.bmp");
    ASSERT_EQ(tiles.width, 1024);
    ASSERT_EQ(tiles.height, 768);
    for (auto [left, top] : {std::pair{0, 0}, std::pair{640, 0}, std::pair{0, 480}, std::pair{640, 480}}) {
        for (const fenwater::Patch& p : fenwater::kPatches)
            EXPECT_TRUE(nearColour(tiles.at(left + p.left + p.side / 2, top + p.top + p.side / 2), p.colour))
                << "patch of the tile at " << left << "," << top;
        int white = 0;
        for (int y = top; y < top + 16; ++y)
            for (int x = left; x < left + 160; ++x) white += nearColour(tiles.at(x, y), 0xFFFFFF) ? 1 : 0;
        EXPECT_GT(white, 60) << "label of the tile at " << left << "," << top;
    }
    // The label is the same in every tile: the test and mode being measured.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 160; ++x)
            EXPECT_EQ(nearColour(tiles.at(x, y), 0xFFFFFF), nearColour(tiles.at(640 + x, 480 + y), 0xFFFFFF))
                << x << "," << y;
}

TEST(TarnwhistleEndToEnd, RefusedModesAreUnavailableInEveryTestAndTheShippedScriptSaves) {
    const BenchmarkRun r = runBenchmark(
        "tarnwhistle-refused", shippedScript(),
        "display.modes=640x480x8,640x480x16,640x480x24,640x480x32,800x600x8,800x600x16,"
        "800x600x32");
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    const std::vector<std::string> lines = r.lines();
    ASSERT_EQ(lines.size(), 67u) << r.results;
    for (int test = 0; test < 4; ++test) {
        const std::vector<std::string> modes = modeLines(lines, test);
        ASSERT_EQ(modes.size(), 12u);
        for (int mode : {6, 8, 9, 10, 11}) {
            // 1024 x 768 x 32 three times over is more than the default 8 MiB.
            const std::string expected =
                test == 3 && mode == 11 ? noMemory(mode, 3) : unavailable(mode);
            EXPECT_EQ(modes[size_t(mode)], expected) << "test " << test;
        }
        for (int mode : {0, 1, 2, 3, 4, 5, 7}) EXPECT_GT(figureOf(modes[size_t(mode)], mode), 0) << modes[size_t(mode)];
    }
}

// Without a readable start picture there is one error box, the run goes on with the empty
// picture, and test 0's later modes have no picture surface to measure.
class TarnwhistlePicture : public ::testing::TestWithParam<Picture> {};

TEST_P(TarnwhistlePicture, UnreadableOneBoxAndTheRunCompletes) {
    const std::string what = GetParam() == Picture::Missing ? "missing" : "truncated";
    const BenchmarkRun r =
        runBenchmark("tarnwhistle-picture-" + what, "answer box OK\n" + shippedScript(), "", GetParam());
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_EQ(r.records("box").size(), 1u);
    const std::vector<std::string> lines = r.lines();
    ASSERT_EQ(lines.size(), 67u) << r.results;
    const std::vector<std::string> test0 = modeLines(lines, 0);
    EXPECT_GT(figureOf(test0[0], 0), 0) << test0[0];
    for (int mode = 1; mode < 12; ++mode) EXPECT_EQ(test0[size_t(mode)], unavailable(mode));
    for (int test = 1; test < 4; ++test)
        EXPECT_GT(figureOf(modeLines(lines, test)[0], 0), 0) << "test " << test;
}

INSTANTIATE_TEST_SUITE_P(StartPicture, TarnwhistlePicture,
                         ::testing::Values(Picture::Missing, Picture::Truncated),
                         [](const ::testing::TestParamInfo<Picture>& example) {
                             return std::string(example.param == Picture::Missing ? "Missing"
                                                                               : "Truncated");
                         });

} // namespace
