// The game screen probe, the real executable, headless on the virtual clock: its screen in each
// full-screen set-up and in a window, through lost surfaces, a display taken away and a focus
// loss, and its refused first starts. The dumps of the display are read back and the scene
// looked for in them.
#include <testing/RunProgram.h>
#include <testing/TempDir.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// A picture that could not be read has width and height 0 and no pixels. at() does not check its
// arguments, so callers compare the size first.
struct Bmp {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, top row first

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Little-endian: starts at the highest byte and shifts down to the lowest. The bytes 40 01 00 00
// give 0x140 = 320. count may be at most 4.
uint32_t le(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
    return value;
}

// A 24-bit BMP as the dump steps write it.
Bmp readBmp(const std::string& path) {
    const std::string bytes = readWholeFile(path);
    Bmp bmp;
    // 54 bytes are the 14-byte file header and the 40-byte info header. A missing or foreign file
    // comes back empty, and the tests' size checks then fail.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return bmp;
    const uint32_t offset = le(bytes, 10, 4);
    bmp.width = int(le(bytes, 18, 4));
    // The sign tells the row order: positive means the bottom row is stored first, negative the
    // top row.
    const int height = int(int32_t(le(bytes, 22, 4)));
    bmp.height = std::abs(height);
    // Rows are padded to a multiple of 4 bytes: a width of 6 needs 18 bytes and takes (18 + 3) &
    // ~3 = 20.
    const size_t pitch = (size_t(bmp.width) * 3 + 3) & ~size_t(3);
    // A file cut short gives an empty picture rather than reads past its end.
    if (bytes.size() < offset + pitch * size_t(bmp.height)) return Bmp{};
    for (int y = 0; y < bmp.height; ++y) {
        // In a bottom-up file of height 480 the top row, y = 0, is stored row 479.
        const size_t row = offset + pitch * size_t(height > 0 ? bmp.height - 1 - y : y);
        // A pixel is stored as blue, green, red, so reading three bytes little-endian gives
        // 0x00RRGGBB directly.
        for (int x = 0; x < bmp.width; ++x) bmp.pixels.push_back(le(bytes, row + size_t(x) * 3, 3));
    }
    return bmp;
}

// Written as 0xRRGGBB, the order readBmp delivers; the probe's own constants have red in the low
// byte. This purple reads the same both ways.
constexpr uint32_t kBackground = 0x800080;
constexpr uint32_t kRed = 0xFF0000, kLime = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Channel by channel within what 5 or 6 bits keep.
bool near(uint32_t a, uint32_t b) {
    // Five bits keep steps of 8: 0x80 becomes 16 of 31, which widens back to 0x80 or 0x84
    // depending on the conversion. Both pass.
    for (int shift : {0, 8, 16}) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d < -8 || d > 8) return false;
    }
    return true;
}

// The shift lets each channel's lowest bit fall into the channel below, and the mask clears it
// there: 0xFF0000 becomes 0x7F8000, then 0x7F0000.
uint32_t halved(uint32_t colour) {
    return (colour >> 1) & 0x7F7F7F;
}

// The predicate form prints both colours on a failure, and the suffix adds the position.
#define EXPECT_COLOUR(bmp, x, y, colour)                                                           \
    EXPECT_PRED2(near, (bmp).at(x, y), colour) << "at " << (x) << ", " << (y)

// The scene the probe draws with its back buffer's top-left at (0, 0).
void expectScene(const Bmp& bmp, const std::string& what) {
    SCOPED_TRACE(what);
    // Stops before any pixel is read, because at() does not check bounds; the furthest reads below
    // are x = 230 and y = 187. An ASSERT leaves only this function, not the calling test.
    ASSERT_GE(bmp.width, 240);
    ASSERT_GE(bmp.height, 200);
    // Right of the whole scene, whose pictures end at x = 96 + 64 = 160.
    EXPECT_COLOUR(bmp, 230, 150, kBackground);
    // Keyed at (16, 16): the quadrants, and the background through each hole (quadrant
    // pixels 12 to 19).
    EXPECT_COLOUR(bmp, 20, 20, kRed);
    EXPECT_COLOUR(bmp, 52, 20, kLime);
    EXPECT_COLOUR(bmp, 20, 52, kBlue);
    EXPECT_COLOUR(bmp, 52, 52, kWhite);
    // Inside the picture this is 32 - 16 = 16, in the first quadrant's hole; 64 - 16 = 48 = 32 +
    // 16 lies in the fourth's.
    EXPECT_COLOUR(bmp, 32, 32, kBackground);
    EXPECT_COLOUR(bmp, 64, 64, kBackground);
    // Mirrored at (96, 16): left and right change places.
    EXPECT_COLOUR(bmp, 100, 20, kLime);
    EXPECT_COLOUR(bmp, 132, 20, kRed);
    // Mirroring column 16 gives 63 - 16 = 47, column 15 of the right half, which is still in the
    // hole of 12 to 19.
    EXPECT_COLOUR(bmp, 112, 32, kBackground);
    // Half off the left edge at (-32, 96): the right half, aligned with its holes.
    EXPECT_COLOUR(bmp, 4, 100, kLime);
    EXPECT_COLOUR(bmp, 4, 132, kWhite);
    // Column 16 here is 16 + 32 = 48 of the picture, or 16 within the right half, so a hole shows
    // at rows 112 and 144. A shift of the clipped part would miss it.
    EXPECT_COLOUR(bmp, 16, 112, kBackground);
    EXPECT_COLOUR(bmp, 16, 144, kBackground);
    EXPECT_COLOUR(bmp, 30, 100, kLime);
    // Darkened at (96, 96): every channel halved, the holes kept.
    EXPECT_COLOUR(bmp, 100, 100, halved(kRed));
    EXPECT_COLOUR(bmp, 132, 100, halved(kLime));
    EXPECT_COLOUR(bmp, 100, 132, halved(kBlue));
    EXPECT_COLOUR(bmp, 132, 132, halved(kWhite));
    // The key is compared before darkening, so the background shows here at full strength.
    EXPECT_COLOUR(bmp, 112, 112, kBackground);
    // The mode in its white label box at (16, 176): white box, black letters.
    int white = 0, black = 0;
    // Looks at 43 x 11 = 473 pixels inside the label. The limits leave room for differences in the
    // letters' shapes, yet a missing box or missing text fails.
    for (int y = 177; y < 188; ++y)
        for (int x = 17; x < 60; ++x) {
            white += bmp.at(x, y) == kWhite;
            black += bmp.at(x, y) == 0;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 20);
}

// One finished run: its exit code and output, its folder with the dumps, and both logs already
// split into lines.
struct ProbeRun {
    ProgramRun run;
    std::string folder;
    std::vector<std::string> probeLog;
    std::vector<std::string> events; // "category text"

    std::string file(const std::string& name) const { return folder + "/" + name; }
    Bmp dump(const std::string& name) const { return readBmp(file(name)); }
    // The space after the category is part of the match, so a longer category that merely begins
    // the same is left out. The texts keep the log's order.
    std::vector<std::string> eventsOf(const std::string& category) const {
        std::vector<std::string> texts;
        for (const auto& e : events)
            if (e.rfind(category + " ", 0) == 0) texts.push_back(e.substr(category.size() + 1));
        return texts;
    }
};

// A final newline adds no empty last line, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Runs the probe with the start and the script; "$" in the script stands for the run's folder.
ProbeRun runProbe(const std::string& name, const std::string& start, std::string script,
                  std::map<std::string, std::string> environment = {}) {
    ProbeRun probe;
    probe.folder = freshFolder(name);
    // Starts over from the beginning after each replacement, so it relies on a folder path without
    // "$".
    for (size_t at; (at = script.find('$')) != std::string::npos;)
        script.replace(at, 1, probe.folder);
    writeWholeFile(probe.file("script.txt"), script);
    ProgramLaunch launch;
    launch.executable = GAME_SCREEN_PROBE_EXECUTABLE;
    launch.environment = {{"STANDIN_CLOCK", "virtual"},
                          {"STANDIN_SCRIPT", probe.file("script.txt")},
                          {"STANDIN_LOG", probe.file("events.log")},
                          {"STANDIN_MAX_MS", "600000"},
                          {"STANDIN_FAILURE_DUMP", probe.file("failure")},
                          {"GAME_SCREEN_PROBE", start},
                          {"GAME_SCREEN_PROBE_LOG", probe.file("probe.log")}};
    // With "fail" a message box the script does not answer ends the run; otherwise it would take
    // its default button and pass unnoticed.
    launch.environment["STANDIN_SET"] = "restore.pattern=0xA5;automation.unanswered=fail";
    // Applied last, so a test's own entries replace the ones above.
    for (auto& [key, value] : environment) launch.environment[key] = value;
    probe.run = runProgram(launch);
    probe.probeLog = lines(readWholeFile(probe.file("probe.log")));
    // Drops what stands before the first space of each event, which leaves the category in front.
    // A line without a space stays whole.
    for (const std::string& line : lines(readWholeFile(probe.file("events.log"))))
        probe.events.push_back(line.substr(line.find(' ') + 1));
    return probe;
}

// Each OnInitialize follows snRestore and snInitialize; the back-buffer counts in order.
void expectInitializations(const ProbeRun& probe, const std::vector<std::string>& expected) {
    std::vector<std::string> seen;
    for (size_t i = 0; i < probe.probeLog.size(); ++i) {
        if (probe.probeLog[i].rfind("OnInitialize ", 0) != 0) continue;
        // Guards the two look-backs below, which would otherwise index before the start of the
        // log.
        ASSERT_GE(i, 2u);
        EXPECT_EQ(probe.probeLog[i - 1], "snInitialize");
        EXPECT_EQ(probe.probeLog[i - 2], "snRestore");
        // "OnInitialize " is 13 characters long; the mode and the back-buffer count remain.
        seen.push_back(probe.probeLog[i].substr(13));
    }
    // Compares the whole sequence, so an extra or a missing initialization fails as well as a
    // wrong one.
    EXPECT_EQ(seen, expected);
}

// One run passes through five set-ups. The M key leaves the buffering alone, so triple buffering
// stays requested in both larger modes.
TEST(GameScreenProbe, FullScreenInEverySetUpAndMode) {
    const ProbeRun probe = runProbe("probe-full", "full 640x480x8 single", R"(
wait log "mode 640x480x8"
wait ms 200
dump screen $/single.bmp
press 2
wait frames 3
dump screen $/double.bmp
press 3
wait frames 3
dump screen $/triple.bmp
press M
wait frames 3
dump screen $/800.bmp
press M
wait frames 3
dump screen $/1024.bmp
close "Game screen probe"
expect exit 0
)");
    ASSERT_EQ(probe.run.exitCode, 0) << probe.run.output;
    const struct {
        const char* file;
        int width, height;
    } dumps[] = {{"single.bmp", 640, 480},
                 {"double.bmp", 640, 480},
                 {"triple.bmp", 640, 480},
                 {"800.bmp", 800, 600},
                 {"1024.bmp", 1024, 768}};
    for (const auto& d : dumps) {
        const Bmp bmp = probe.dump(d.file);
        EXPECT_EQ(bmp.width, d.width) << d.file;
        EXPECT_EQ(bmp.height, d.height) << d.file;
        expectScene(bmp, d.file);
    }
    // Options left at their default: the first start goes without DDSCL_ALLOWREBOOT, the
    // finalization works the options out again for full screen.
    const auto coops = probe.eventsOf("coop");
    ASSERT_EQ(coops.size(), 6u);
    // 0x53 is 0x51 with bit 0x02, DDSCL_ALLOWREBOOT, added; the first event alone must lack it.
    for (size_t i = 0; i < coops.size(); ++i)
        EXPECT_NE(coops[i].find(i == 0 ? " 0x51" : " 0x53"), std::string::npos) << coops[i];
    std::vector<std::string> modes;
    for (const std::string& mode : probe.eventsOf("mode"))
        modes.push_back(mode.substr(0, mode.find(' ')));
    // Only the presence of both modes is checked, not their order or how often each was set.
    EXPECT_NE(std::find(modes.begin(), modes.end(), "800x600x16"), modes.end());
    EXPECT_NE(std::find(modes.begin(), modes.end(), "1024x768x32"), modes.end());
    // No flips while single-buffered; after, the idle turns' flips wait for the blank (the
    // paints of the control do not).
    bool single = true;
    int waiting = 0;
    for (const std::string& e : probe.events) {
        // The script's own steps appear among the events, so this one marks the point from which
        // flips are allowed.
        if (e.find("press 2") != std::string::npos) single = false;
        if (e.rfind("present flip", 0) != 0) continue;
        EXPECT_FALSE(single) << e;
        // 0x1 is DDFLIP_WAIT and 0x8 is DDFLIP_NOVSYNC; other flag values fail.
        EXPECT_TRUE(e == "present flip 0x1" || e == "present flip 0x8") << e;
        waiting += e == "present flip 0x1";
    }
    EXPECT_GE(waiting, 4);
    // In the last mode triple buffering is still requested, but the probe reports one back buffer,
    // as it does when the screen cannot triple-buffer.
    expectInitializations(probe, {"640x480x8 back buffers 0", "640x480x8 back buffers 1",
                                  "640x480x8 back buffers 2", "640x480x8 back buffers 2",
                                  "800x600x16 back buffers 2", "1024x768x32 back buffers 1"});
}

// Three different losses in one run, each followed by three frames and a dump. The scene does not
// move, so a full recovery must give the same picture as before.
TEST(GameScreenProbe, SceneComesBackAfterLossesOfSurfacesDisplayAndFocus) {
    const ProbeRun probe = runProbe("probe-restore", "full 640x480x8 double", R"(
wait log "mode 640x480x8"
wait frames 3
dump screen $/before.bmp
lose-surfaces all
wait frames 3
dump screen $/lost.bmp
take-display
wait ms 200
give-display
wait frames 3
dump screen $/given.bmp
focus-loss
wait ms 200
focus-gain
wait frames 3
dump screen $/regained.bmp
close "Game screen probe"
expect exit 0
)");
    ASSERT_EQ(probe.run.exitCode, 0) << probe.run.output;
    const std::string before = readWholeFile(probe.file("before.bmp"));
    // The reference is checked against the scene first; otherwise four equally wrong dumps would
    // pass.
    expectScene(readBmp(probe.file("before.bmp")), "before");
    // Whole files are compared byte for byte, and EXPECT_TRUE keeps their contents out of the
    // failure message.
    for (const char* after : {"lost.bmp", "given.bmp", "regained.bmp"})
        EXPECT_TRUE(readWholeFile(probe.file(after)) == before) << after;
    bool taken = false;
    // Events are in order, so the flag is true just between the script's two display steps, and no
    // present may fall there.
    for (const std::string& e : probe.events) {
        if (e.find("take-display") != std::string::npos) taken = true;
        if (e.find("give-display") != std::string::npos) taken = false;
        EXPECT_FALSE(taken && e.rfind("present ", 0) == 0) << "a frame while the display is away";
    }
}

TEST(GameScreenProbe, WindowedSceneAroundACoveringWindowAndAfterAResize) {
    const ProbeRun probe = runProbe("probe-window", "window", R"(
wait window "Game screen probe"
wait frames 3
dump window "Game screen probe" $/window.bmp
press S
wait frames 3
dump window "Game screen probe" $/resized.bmp
press C
wait frames 3
dump screen $/covered.bmp
close "Game screen probe"
expect exit 0
)");
    ASSERT_EQ(probe.run.exitCode, 0) << probe.run.output;
    const Bmp window = probe.dump("window.bmp");
    EXPECT_EQ(window.width, 320);
    EXPECT_EQ(window.height, 240);
    expectScene(window, "window");
    // The form's client area starts at (100, 80) plus its frame; the cover lies 20 pixels in.
    const Bmp screen = probe.dump("covered.bmp");
    // The whole display is scanned, so the count needs no knowledge of the frame's width. The
    // cover is matched exactly, the background within near's tolerance.
    int cover = 0, scene = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            cover += screen.at(x, y) == 0xFF00FF;
            scene += near(screen.at(x, y), kBackground);
        }
    // 80 x 60 is the size the probe gives its cover, 4800 pixels; a frame drawn over even one of
    // them lowers the count.
    EXPECT_EQ(cover, 80 * 60) << "the covering window keeps all its pixels";
    EXPECT_GT(scene, 1000);
    const Bmp resized = probe.dump("resized.bmp");
    // The S key adds 80 and 60 to the client area: 320 + 80 and 240 + 60.
    EXPECT_EQ(resized.width, 400);
    EXPECT_EQ(resized.height, 300);
    expectScene(resized, "resized");
}

// name ends up in both the run's folder and the test's name, so it must be letters, digits or
// underscores and differ between cases.
struct Refusal {
    const char* name;
    const char* script;
    const char* box;
};

class GameScreenProbeRefusal : public ::testing::TestWithParam<Refusal> {};

// A refused start still has to exit with 0. Only the first box is compared, and by substring,
// because its event also holds owner, caption, flags and answer.
TEST_P(GameScreenProbeRefusal, ShowsItsBox) {
    const Refusal& r = GetParam();
    const ProbeRun probe =
        runProbe(std::string("probe-") + r.name, "full 640x480x8 double", r.script);
    EXPECT_EQ(probe.run.exitCode, 0) << probe.run.output;
    const auto boxes = probe.eventsOf("box");
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find(r.box), std::string::npos) << boxes[0];
}

// Each script also gives the expected text with its answer, and MessageBoxA ends the run if the
// box shows something else. After the missing library the form still opens, so that script closes
// it; the other two programs end by themselves.
INSTANTIATE_TEST_SUITE_P(
    FirstStart, GameScreenProbeRefusal,
    ::testing::Values(
        Refusal{"NoMode", R"(
set display.modes 800x600x16,1024x768x16
answer box OK "This game require a videocard capable of running in 640x480x8 video mode."
expect exit 0
)",
                "This game require a videocard capable of running in 640x480x8 video mode."},
        Refusal{"NoDirectDraw", R"(
fault DirectDrawCreate 0x80004005
answer box OK "This game requires DirectX 3.0 or later."
expect exit 0
)",
                "This game requires DirectX 3.0 or later."},
        Refusal{"NoLibrary", R"(
remove-library DDraw.dll
answer box OK "Cannot load DDraw.dll."
wait window "Game screen probe"
close "Game screen probe"
expect exit 0
)",
                "Cannot load DDraw.dll."}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
