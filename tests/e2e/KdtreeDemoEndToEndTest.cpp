// kdtree-demo, the real executable, headless on the virtual clock: scripted keys and mouse, its
// screen dumps and event log checked.
#include <testing/CubeKdFile.h>
#include <testing/RunProgram.h>
#include <testing/TempDir.h>
#include <testing/ScreenDump.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <sstream>

namespace {

// Runs the demo once or twice per test and judges it from outside: exit code, event log, bitmap
// dumps and saved files. A test takes a folder, puts its path into a script, hands both to
// runViewer, and reads the results through the returned ViewerRun. Screens are compared by
// counting pixels near a few known colours inside rectangles, and saved scenes by reading
// little-endian values at fixed byte offsets. Tests share no state but the folder name, which has
// to be the same in the path given to the script and in the call to runViewer.
constexpr uint32_t kBackground = 0x555555;
constexpr uint32_t kFrontFace = 0x282828;
constexpr uint32_t kPicked = 0xFFFF00;
constexpr uint32_t kPlane = 0xFF0000;

// What is left of a finished run. The log is read once into memory, while dumps stay on disk in
// folder and are read when a test asks for them by name.
struct ViewerRun {
    ProgramRun run;
    std::string folder;
    std::string log;
    ScreenDump dump(const std::string& name) const { return readScreenDump(folder + "/" + name); }
};

// files: name and content of files put into the run's folder first.
ViewerRun runViewer(const std::string& name, const std::string& script,
                    std::map<std::string, std::string> environment = {},
                    const std::map<std::string, std::string>& files = {}) {
    // The tests have called freshFolder with this name already, to build the paths in their
    // scripts. The call here has to give the same folder, and a file the demo needs at its start
    // goes in through files, which are written after this call.
    ViewerRun result;
    result.folder = freshFolder(name);
    for (const auto& [file, content] : files) writeWholeFile(result.folder + "/" + file, content);
    writeWholeFile(result.folder + "/script.txt", script);
    ProgramLaunch launch;
    launch.executable = KDTREE_DEMO_EXECUTABLE;
    // process.cwd puts the demo's current directory in the run's folder, which is why scripts can
    // answer a file dialog with a bare name such as cube.3d.
    launch.environment = {{"STANDIN_CLOCK", "virtual"},
                          {"STANDIN_SET", "process.cwd=" + result.folder},
                          {"STANDIN_SCRIPT", result.folder + "/script.txt"},
                          {"STANDIN_LOG", result.folder + "/events.log"},
                          {"STANDIN_FAILURE_DUMP", result.folder + "/failure"},
                          {"STANDIN_MAX_MS", "600000"}};
    // Runs after the defaults are set, so an entry of the caller replaces the whole value of the
    // same key. A caller that passes STANDIN_SET therefore has to repeat process.cwd in it, as
    // texturedFrontFace does.
    for (auto& [key, value] : environment) launch.environment[key] = value;
    result.run = runProgram(launch);
    result.log = readWholeFile(result.folder + "/events.log");
    return result;
}

// Pixels of the dump in the rectangle that match.
int countIn(const ScreenDump& d, int left, int top, int right, int bottom,
            const std::function<bool(uint32_t)>& match) {
    // The right and bottom edges are exclusive: the box 260, 270, 380, 350 has 120 * 80 = 9600
    // pixels, the number a completely filled box is compared with.
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += match(d.at(x, y)) ? 1 : 0;
    return n;
}

// Counts over the whole dump, statistics text included. cubeAreaOf is the one to use where that
// text must not count.
int countColour(const ScreenDump& d, uint32_t colour) {
    return countIn(d, 0, 0, d.width, d.height, [&](uint32_t p) { return nearColour(p, colour); });
}

// The start, the solid fill from the menu (the viewer's cursor leaves the window first, the
// pointer comes back to activate it) and full screen at 640 x 480 x 16.
const char kSolidFullScreen[] = R"(wait window "kD tree demo - untitled"
wait frames 3
dump screen "%DIR%/windowed.bmp"
mouse rel 400 0
wait frames 1
menu "Render>Solid"
mouse move 150 150 in "kD tree demo - untitled"
wait frames 2
press Alt+Enter
wait log "mode 640x480x16"
wait frames 3
)";

// The start in the solid fill, windowed.
const char kSolidWindowed[] = R"(wait window "kD tree demo - untitled"
wait frames 3
mouse rel 400 0
wait frames 1
menu "Render>Solid"
mouse move 150 150 in "kD tree demo - untitled"
wait frames 2
)";

std::string script(const std::string& folder, std::string text) {
    // Each pass searches from the start again until no mark is left, so a text may hold several
    // dumps. The 5 is the length of %DIR%, and the folder's own path must not contain that mark or
    // the loop would not end.
    for (size_t at; (at = text.find("%DIR%")) != std::string::npos;) text.replace(at, 5, folder);
    return text;
}

TEST(KdtreeDemoEndToEnd, DefaultCubeSolidInFullScreen) {
    const std::string folder = freshFolder("kdtree-demo-cube");
    const ViewerRun r =
        runViewer("kdtree-demo-cube",
                  script(folder, std::string(kSolidFullScreen) + "dump screen \"%DIR%/solid.bmp\"\n"
                                                                 "press Alt+X\nexpect exit 0\n"));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_NE(r.log.find("window caption"), std::string::npos);

    const ScreenDump solid = r.dump("solid.bmp");
    ASSERT_EQ(solid.width, 640);
    ASSERT_EQ(solid.height, 480);
    // Three corners show that the cube leaves the background free around it. The top left corner
    // is left out because the statistics text is drawn there.
    for (auto [x, y] : {std::pair{5, 475}, std::pair{634, 475}, std::pair{634, 5}})
        EXPECT_TRUE(nearColour(solid.at(x, y), kBackground)) << x << "," << y;
    const int front =
        countIn(solid, 260, 270, 380, 350, [](uint32_t p) { return nearColour(p, kFrontFace); });
    EXPECT_EQ(front, 120 * 80) << "the front face fills the box below the centre";
    // The box has 80 * 30 = 2400 pixels and the triangle covers only part of it, so a lower bound
    // is used here and not an exact count as for the front face.
    EXPECT_GT(countIn(solid, 320, 220, 400, 250, [](uint32_t p) { return nearColour(p, kPicked); }),
              200)
        << "the picked triangle just right of the centre, on the top face";
    // Split planes are drawn in this colour only while a tree is being revealed, and no tree has
    // been built in this run.
    EXPECT_EQ(countColour(solid, kPlane), 0);

    // The windowed start draws the cube's edges only: no face is filled.
    const ScreenDump windowed = r.dump("windowed.bmp");
    // Comes before the two counts because an empty dump would satisfy the upper bound on front
    // face pixels without showing anything.
    ASSERT_GT(windowed.width, 0);
    // Edge lines may still give some pixels near the face colour, so the limit is 2000 and not
    // zero. The filled face alone has at least 9600 in full screen.
    EXPECT_LT(countColour(windowed, kFrontFace), 2000);
    EXPECT_GT(countColour(windowed, kBackground), 40000);
}

// The screen with the front face in the textured fill, in full screen.
ScreenDump texturedFrontFace(const std::string& name, const std::string& set) {
    const std::string folder = freshFolder(name);
    std::string text = kSolidFullScreen;
    // Turns the shared start script into the textured one; 12 is the length of "Render>Solid". The
    // other steps stay the same, so the result can be compared over the same rectangle as the
    // solid fill.
    text.replace(text.find("Render>Solid"), 12, "Render>Textured");
    const ViewerRun r = runViewer(name,
                                  script(folder, text + "dump screen \"%DIR%/textured.bmp\"\n"
                                                        "press Alt+X\nexpect exit 0\n"),
                                  {{"STANDIN_SET", "process.cwd=" + folder + set}});
    // EXPECT and not ASSERT, because the fatal form can only be used in a function returning void.
    // The caller checks the dump's width before it counts pixels.
    EXPECT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_EQ(r.log.find(" box owner="), std::string::npos) << "no box";
    return r.dump("textured.bmp");
}

TEST(KdtreeDemoEndToEnd, TexturedFillModulatesWallBmpOrShowsTheMaterialWithoutIt) {
    const ScreenDump wall =
        texturedFrontFace("kdtree-demo-wall", std::string(";env.D3DPATH=C:") + WALL_BMP_DIR);
    ASSERT_EQ(wall.width, 640);
    const int grey =
        countIn(wall, 260, 270, 380, 350, [](uint32_t p) { return nearColour(p, kFrontFace); });
    // Red lies in bits 16 to 23 and blue in the lowest eight. The plain face colour has 0x28 in
    // both, so it never passes the margin of 8, and only a tint from the texture can make a pixel
    // count.
    const int reddish = countIn(wall, 260, 270, 380, 350,
                                [](uint32_t p) { return (p >> 16 & 0xFF) > (p & 0xFF) + 8; });
    // Half of the 9600 pixels is the limit in both checks: fewer than 4800 may look like the bare
    // material and more than 4800 must be tinted. Single texels that happen to be grey do no harm.
    EXPECT_LT(grey, 120 * 80 / 2) << "the wall's colours, not the material's";
    EXPECT_GT(reddish, 120 * 80 / 2) << "brick colours times the lit grey";

    const ScreenDump plain = texturedFrontFace("kdtree-demo-nowall", "");
    ASSERT_EQ(plain.width, 640);
    // Without the bitmap the textured fill has to give the same full 9600 pixels of material
    // colour as the solid fill does.
    EXPECT_EQ(
        countIn(plain, 260, 270, 380, 350, [](uint32_t p) { return nearColour(p, kFrontFace); }),
        120 * 80);
}

// Machine time of the first log record holding text, or -1.
long timeOf(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    if (at == std::string::npos) return -1;
    // Steps back from the match to the start of its line, where the record's time stands. With no
    // newline before the match the record is the first one and the number is read from offset 0.
    // std::stol stops at the first character after the digits.
    const size_t line = log.rfind('\n', at);
    return std::stol(log.substr(line == std::string::npos ? 0 : line + 1));
}

uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    // The byte goes through uint8_t first, since a negative char would otherwise be sign-extended
    // and set the higher bits. The bytes 00 00 80 3F give 0x3F800000, which floatAt turns into
    // 1.0f.
    for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(b[at + size_t(k)])) << (8 * k);
    return v;
}

float floatAt(const std::string& b, size_t at) {
    return std::bit_cast<float>(le32(b, at));
}

// Saving the default scene, then building its kD tree: the files, and the split planes appearing
// one a second until the end box.
const char kSaveAndBuild[] = R"(wait window "kD tree demo - untitled"
wait frames 3
mouse rel 400 0
wait frames 1
answer file "C:%DIR%/cube.3d"
menu "File>Save As..."
wait file "C:%DIR%/cube.3d"
mouse move 150 150 in "kD tree demo - cube.3d"
wait frames 2
mouse rel 400 0
wait frames 1
menu "Options>Build kD tree"
mouse move 150 150 in "kD tree demo - cube.3d"
wait frames 2
dump screen "%DIR%/r0.bmp"
wait ms 1000
wait frames 2
dump screen "%DIR%/r1.bmp"
wait ms 1000
wait frames 2
dump screen "%DIR%/r2.bmp"
wait ms 1000
wait frames 2
dump screen "%DIR%/r3.bmp"
wait box "kD tree building done"
answer box OK
wait frames 2
dump screen "%DIR%/r4.bmp"
press Alt+X
expect exit 0
)";

TEST(KdtreeDemoEndToEnd, SaveAsThenBuildTheKdTreeAndWatchTheReveal) {
    const std::string folder = freshFolder("kdtree-demo-build");
    const ViewerRun r = runViewer("kdtree-demo-build", script(folder, kSaveAndBuild));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;

    const std::string scene = readWholeFile(folder + "/cube.3d");
    // The size follows from the layout the checks below use: 54 bytes of text, two 32-bit values,
    // 36 vertices of 32 bytes from offset 62, a matrix of 64 bytes from 1214 and ten floats from
    // 1278, which end at 1318. It is asserted first because le32 indexes the string without a
    // bounds check.
    ASSERT_EQ(scene.size(), 1318u);
    EXPECT_EQ(scene.substr(0, 54), "Quillspring...kD trees...Haltrix...Brindlewickmarshall");
    EXPECT_EQ(le32(scene, 54), 2u) << "wireframe";
    EXPECT_EQ(le32(scene, 58), 3u) << "counter-clockwise culling";
    EXPECT_EQ(floatAt(scene, 62), -100.0f);
    // Compared as bits because -0.0f == 0.0f is true, so floatAt could not tell the two apart.
    // Vertex 12 starts at 62 + 12 * 32 = 446, and its normal follows the 12 bytes of position,
    // with y at 462 and z at 466.
    EXPECT_EQ(le32(scene, 62 + 12 * 32 + 16), 0x80000000u) << "vertex 12's normal y is -0";
    EXPECT_EQ(le32(scene, 62 + 12 * 32 + 20), 0x80000000u) << "and its z";
    // The floats from 1278 on hold the camera: position, then direction, then further values up to
    // yawStep. The list skips 1298 and 1314, the two that are 1 and are checked on their own.
    for (size_t at : {size_t(1278), size_t(1282), size_t(1286), size_t(1290), size_t(1294),
                      size_t(1302), size_t(1306), size_t(1310)})
        EXPECT_EQ(floatAt(scene, at), 0.0f) << "offset " << at;
    EXPECT_EQ(floatAt(scene, 1298), 1.0f) << "looking along +z";
    EXPECT_EQ(floatAt(scene, 1314), 1.0f) << "yawStep";
    EXPECT_EQ(floatAt(scene, 1214), 1.0f) << "the matrix of the camera at rest";
    EXPECT_NE(r.log.find("caption=\"kD tree demo - cube.3d\""), std::string::npos);

    // The length is passed as sizeof, so zero bytes within the expected tree do not end the string
    // and the file has to match in length as well as in content.
    EXPECT_EQ(readWholeFile(folder + "/cube.kd"),
              std::string(reinterpret_cast<const char*>(kCubeKd), sizeof kCubeKd));
    // Starting from 0 makes the first dump show some red already, and each later dump must show
    // more than the one before. A tick that reveals no further plane fails here.
    int previous = 0;
    for (int tick = 0; tick < 4; ++tick) {
        const int red = countColour(r.dump("r" + std::to_string(tick) + ".bmp"), kPlane);
        EXPECT_GT(red, previous) << "after " << tick << " ticks";
        previous = red;
    }
    EXPECT_EQ(countColour(r.dump("r4.bmp"), kPlane), 0) << "the reveal has ended";
    // The menu record marks the start of the build and the box text its end. Three one-second
    // waits lie between the dumps and the box comes with the fourth second, hence 4000 ms, with
    // 100 ms left for frames in between.
    const long built = timeOf(r.log, "menu command 40039");
    const long done = timeOf(r.log, "text=\"kD tree building done\"");
    EXPECT_NE(timeOf(r.log, "timer set"), -1);
    EXPECT_NE(timeOf(r.log, "timer kill"), -1);
    EXPECT_NEAR(double(done - built), 4000.0, 100.0);
}

TEST(KdtreeDemoEndToEnd, AnUntitledDocumentBuildsNothing) {
    const std::string folder = freshFolder("kdtree-demo-untitled");
    const ViewerRun r =
        runViewer("kdtree-demo-untitled", script(folder, R"(wait window "kD tree demo - untitled"
wait frames 3
mouse rel 400 0
wait frames 1
answer box OK "Save this document first before building a kD tree!"
menu "Options>Build kD tree"
mouse move 150 150 in "kD tree demo - untitled"
wait frames 2
press Alt+X
expect exit 0
)"));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    std::istringstream lines(r.log);
    int boxes = 0;
    for (std::string line; std::getline(lines, line);)
        boxes += line.find(" box owner=") != std::string::npos;
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(readWholeFile(folder + "/cube.kd").empty());
}

// The statistics text at the top left of the screen or window.
bool inStatisticsText(int x, int y) {
    // Both limits are exclusive: (179, 116) is the last pixel inside. The dragging test relies on
    // the same 117 when it counts from that row down.
    return x < 180 && y < 117;
}

// The cube's pixels (front face or picked triangle) outside the statistics text, and their
// horizontal middle.
struct CubeArea {
    // Stays 0, as does middleX, when no cube pixel is found, so a blank dump fails the lower
    // bounds the tests put on it.
    int pixels = 0;
    double middleX = 0;
};

CubeArea cubeAreaOf(const ScreenDump& d) {
    CubeArea area;
    long sumX = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const uint32_t p = d.at(x, y);
            if (!inStatisticsText(x, y) && (nearColour(p, kFrontFace) || nearColour(p, kPicked))) {
                ++area.pixels;
                sumX += x;
            }
        }
    // The mean of the x positions: two pixels at 10 and 20 give 15. The test for zero keeps an
    // empty area from dividing by zero.
    if (area.pixels) area.middleX = double(sumX) / area.pixels;
    return area;
}

TEST(KdtreeDemoEndToEnd, KeysMoveAndTurnTheCamera) {
    const std::string folder = freshFolder("kdtree-demo-keys");
    const ViewerRun r =
        runViewer("kdtree-demo-keys", script(folder, std::string(kSolidWindowed) + R"(dump window "kD tree demo - untitled" "%DIR%/rest.bmp"
hold Up 10
wait frames 2
dump window "kD tree demo - untitled" "%DIR%/forward.bmp"
mouse rel 400 0
wait frames 1
answer file "C:%DIR%/moved.3d"
menu "File>Save As..."
wait file "C:%DIR%/moved.3d"
mouse move 150 150 in "kD tree demo - moved.3d"
wait frames 2
hold Left 3
wait frames 2
dump window "kD tree demo - moved.3d" "%DIR%/turned.bmp"
answer box No "Save current changes in moved.3d?"
press Alt+X
expect exit 0
)"));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    const CubeArea rest = cubeAreaOf(r.dump("rest.bmp"));
    const CubeArea forward = cubeAreaOf(r.dump("forward.bmp"));
    const CubeArea turned = cubeAreaOf(r.dump("turned.bmp"));
    // Half as many pixels again are asked for, in whole numbers: 1001 at rest needs more than
    // 1501.
    EXPECT_GT(forward.pixels, rest.pixels * 3 / 2) << "closer, the cube is larger";
    EXPECT_GT(turned.middleX, forward.middleX + 10) << "turned left, the cube moves right";
    const std::string scene = readWholeFile(folder + "/moved.3d");
    ASSERT_EQ(scene.size(), 1318u);
    // Offset 1286 is the third float of the camera's position, its z, which is 0 in the default
    // scene. The key is held for 10 frames, and 10 * 20 = 200.
    EXPECT_EQ(floatAt(scene, 1286), 200.0f) << "ten frames of 20 units forward";
}

// The texts of the message boxes of the run, in order.
std::vector<std::string> boxTexts(const std::string& log) {
    std::vector<std::string> texts;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" box owner=") == std::string::npos) continue;
        // The text starts 7 characters after the match, the length of the searched piece with its
        // space and quote, and ends where the flags field begins. Searching for that field, not
        // for the next quote, keeps quotes within a text. The log writes a line break as a
        // backslash and an n, so expected texts hold those two characters.
        const size_t at = line.find(" text=\"") + 7;
        texts.push_back(line.substr(at, line.find("\" flags=", at) - at));
    }
    return texts;
}

TEST(KdtreeDemoEndToEnd, WithoutDirectDrawTheStartEndsAfterThreeBoxes) {
    const std::string folder = freshFolder("kdtree-demo-noddraw");
    // The module is taken away before the script waits for any window, so the start itself fails.
    // The third answer names only the end of its box's text, and the program still leaves with
    // exit code 0.
    const ViewerRun r = runViewer("kdtree-demo-noddraw", script(folder, R"(unload-module DDraw.dll
answer box OK
answer box OK "error in WinMain"
answer box OK "This sample will now exit."
expect exit 0
)"));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_EQ(boxTexts(r.log),
              (std::vector<std::string>{
                  "Error in function 'D3DEnum_EnumerateDevices'\\nCannot load file 'ddraw.dll'",
                  "error in WinMain",
                  "Generic app error.  Enable debug output for detailed\\ninformation.\\n\\nThis "
                  "sample will now exit."}));
}

TEST(KdtreeDemoEndToEnd, AFailingDeviceFallsBackToSoftwareThenEndsTheProgram) {
    const std::string folder = freshFolder("kdtree-demo-nodevice");
    std::string answers;
    // The six answers are put into the script ahead of the menu step that sets off the failures.
    for (int box = 0; box < 6; ++box) answers += "answer box OK\n";
    const ViewerRun r =
        runViewer("kdtree-demo-nodevice", script(folder, R"(wait window "kD tree demo - untitled"
wait frames 3
mouse rel 400 0
wait frames 1
fault IDirect3D3::CreateDevice 0x80004005 2
)" + answers + "menu \"Render>Solid\"\nexpect exit 0\n"));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    const std::vector<std::string> boxes = boxTexts(r.log);
    ASSERT_EQ(boxes.size(), 6u);
    // The boxes come in two groups of three. Index 2 closes the first failure with the switch to
    // software, and index 5 closes the failure of that fallback with the end of the program.
    EXPECT_EQ(boxes[2], "No 3D Device\\n\\nSwitching to software rasterizer.");
    EXPECT_EQ(boxes[5], "No 3D Device\\n\\nThis sample will now exit.");
}


// The cube's 36 vertices of a ".3d" file: position x, y, z.
struct Position {
    float x, y, z;
    // Compares the floats exactly, with no tolerance. Both the search for known corners and the
    // check of a moved vertex use it, which works because the positions are read from files and
    // not computed.
    bool operator==(const Position&) const = default;
};

std::vector<Position> positionsOf(const std::string& scene) {
    std::vector<Position> positions;
    for (size_t v = 0; v < 36; ++v) {
        // Vertex v starts at 62 + v * 32 and its position is the first 12 bytes. The last one, 35,
        // starts at 1182 and ends at 1214, so the caller has to check the file's size first.
        const size_t at = 62 + v * 32;
        positions.push_back({floatAt(scene, at), floatAt(scene, at + 4), floatAt(scene, at + 8)});
    }
    return positions;
}

// Pixels outside the statistics text in the picked triangle's colour in one dump only.
int pickedPixelsMoved(const ScreenDump& a, const ScreenDump& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            n += !inStatisticsText(x, y) &&
                 nearColour(a.at(x, y), kPicked) != nearColour(b.at(x, y), kPicked);
    return n;
}

// Save As a file in the run's folder: the viewer's cursor leaves the window first, and the
// pointer comes back over the window with its new caption.
std::string saveAsSteps(const std::string& file) {
    // The name serves both as the dialog's answer and as the end of the new caption, so it is
    // given without a folder. It is resolved against the run's current directory.
    return "mouse rel 400 0\nwait frames 1\nanswer file \"" + file +
           "\"\nmenu \"File>Save As...\"\nwait file \"" + file +
           "\"\nmouse move 150 150 in \"kD tree demo - " + file + "\"\nwait frames 2\n";
}

// A drag of the picked triangle: the left button goes down, the mouse moves 4 counts left in
// each of the frames, the button comes up.
std::string dragSteps(int frames) {
    std::string steps = "mouse down left\nwait frames 1\n";
    // A frame is waited for after every move, so the drag arrives in separate steps: dragSteps(3)
    // moves 12 counts to the left in all.
    for (int k = 0; k < frames; ++k) steps += "mouse rel -4 0\nwait frames 1\n";
    return steps + "mouse up left\n";
}

// Save As, drag the picked triangle, Save As a second file; drag again, Open the first file
// without saving the changes, and Save As a copy of it.
std::string dragAndReopenSteps() {
    // The order matters. cube.3d is saved before the first drag and dragged.3d after it, while the
    // second drag stays unsaved so that Open has to ask about it. The copy is saved last, which
    // also leaves no change to ask about at the exit.
    return kSolidWindowed + saveAsSteps("cube.3d") +
           R"(mouse rel -100 -87
wait frames 2
dump window "kD tree demo - cube.3d" "%DIR%/rest.bmp"
)" + dragSteps(3) +
           R"(wait frames 2
dump window "kD tree demo - cube.3d" "%DIR%/dragged.bmp"
)" + saveAsSteps("dragged.3d") +
           dragSteps(2) + R"(wait frames 1
mouse rel 400 0
wait frames 1
answer box No "Save current changes in dragged.3d?"
answer file "cube.3d"
menu "File>Open..."
wait window "kD tree demo - cube.3d"
mouse move 150 150 in "kD tree demo - cube.3d"
wait frames 2
)" + saveAsSteps("copy.3d") +
           "press Alt+X\nexpect exit 0\n";
}

TEST(KdtreeDemoEndToEnd, DraggingMovesThePickedCornersAndOpenBringsTheSavedSceneBack) {
    const std::string folder = freshFolder("kdtree-demo-drag");
    const ViewerRun r = runViewer("kdtree-demo-drag", script(folder, dragAndReopenSteps()));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;

    const std::string scene = readWholeFile(folder + "/cube.3d");
    const std::string dragged = readWholeFile(folder + "/dragged.3d");
    ASSERT_EQ(scene.size(), 1318u);
    ASSERT_EQ(dragged.size(), 1318u);
    const std::vector<Position> before = positionsOf(scene);
    const std::vector<Position> after = positionsOf(dragged);
    std::vector<Position> corners;
    for (size_t v = 0; v < 36; ++v) {
        if (after[v] == before[v]) continue;
        // The drag may change only the height, so x and z are expected as they were. Vertices that
        // did not move have been skipped above.
        EXPECT_EQ(after[v], (Position{before[v].x, 124.0f, before[v].z})) << "vertex " << v;
        // Triangles do not share vertices in the file, so one corner of the cube occurs several
        // times. Keeping each old position once turns the moved vertices into a set of corners.
        if (std::find(corners.begin(), corners.end(), before[v]) == corners.end())
            corners.push_back(before[v]);
    }
    EXPECT_EQ(corners.size(), 3u) << "the picked triangle's corners";
    for (size_t v = 0; v < 36; ++v) {
        // The loop above skips a vertex that stayed behind, so this one goes over the old
        // positions again. Any vertex that was at a moved corner must have moved too, or the faces
        // next to the picked triangle would come apart.
        if (std::find(corners.begin(), corners.end(), before[v]) != corners.end()) {
            EXPECT_EQ(after[v].y, 124.0f) << "every vertex at a corner moves, vertex " << v;
        }
    }
    // From 1214 to the end lie the matrix and the ten floats, 104 bytes. A drag that also moved
    // the viewpoint would show here.
    EXPECT_EQ(dragged.substr(1214), scene.substr(1214)) << "the camera stays";

    const ScreenDump rest = r.dump("rest.bmp");
    // Starting at row 117 leaves the statistics text out. Without a picked triangle at rest, the
    // comparison of the two dumps would say nothing about the drag.
    ASSERT_GT(countIn(rest, 0, 117, rest.width, rest.height,
                      [](uint32_t p) { return nearColour(p, kPicked); }),
              100)
        << "a triangle is picked";
    EXPECT_GT(pickedPixelsMoved(rest, r.dump("dragged.bmp")), 100) << "the triangle moved";

    EXPECT_EQ(boxTexts(r.log), std::vector<std::string>{"Save current changes in dragged.3d?"});
    // A byte-for-byte match with the first save shows that Open replaced the corners moved by both
    // drags, and that a scene survives loading and saving unchanged.
    EXPECT_EQ(readWholeFile(folder + "/copy.3d"), scene) << "the scene as saved, the drag gone";
}

TEST(KdtreeDemoEndToEnd, AShortFileIsRefusedAndTheDocumentStaysUntitled) {
    const std::string folder = freshFolder("kdtree-demo-short");
    const ViewerRun r =
        runViewer("kdtree-demo-short", script(folder, R"(wait window "kD tree demo - untitled"
wait frames 3
mouse rel 400 0
wait frames 1
answer file "short.3d"
answer box OK "Not a valid .3d file!"
answer box OK "Could not read file short.3d!"
menu "File>Open..."
mouse move 150 150 in "kD tree demo - untitled"
wait frames 2
press Alt+X
expect exit 0
)"),
                  {}, {{"short.3d", "Quillsprin"}});
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_EQ(boxTexts(r.log), (std::vector<std::string>{"Not a valid .3d file!",
                                                          "Could not read file short.3d!"}));
    // The last caption record is cut out up to its line end and compared by its ending, because
    // the caption is the final field. An earlier caption would not show whether the failed Open
    // had renamed the document.
    const size_t caption = r.log.rfind(" window caption ");
    ASSERT_NE(caption, std::string::npos);
    EXPECT_TRUE(r.log.substr(caption, r.log.find('\n', caption) - caption)
                    .ends_with("caption=\"kD tree demo - untitled\""))
        << "the last caption";
}


// Records of the log after the first one holding text.
std::string logAfter(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    // An empty result also stands for a text that was not found. The caller looks for something
    // absent in the result, and its script has waited for the marker beforehand.
    return at == std::string::npos ? std::string() : log.substr(at + text.size());
}

TEST(KdtreeDemoEndToEnd, TheDeviceDialogSetsAModeAndTheWindowBackAndCancelChangesNothing) {
    const std::string folder = freshFolder("kdtree-demo-device");
    const ViewerRun r =
        runViewer("kdtree-demo-device", script(folder, std::string(kSolidWindowed) + R"(press F2
wait dialog "Set Driver/Device/Mode"
select "#1017" "640 x 480 x 16"
click control "OK"
wait log "mode 640x480x16"
wait frames 3
dump screen "%DIR%/mode.bmp"
press F2
wait dialog "Set Driver/Device/Mode"
select "#1017" "Windowed mode"
click control "OK"
wait log "mode 1024x768x16"
mouse move 150 150 in "kD tree demo - untitled"
wait frames 3
mouse rel 400 0
wait frames 1
press F2
wait dialog "Set Driver/Device/Mode"
select "#1017" "640 x 480 x 16"
click control "Cancel"
mouse move 150 150 in "kD tree demo - untitled"
wait frames 3
dump window "kD tree demo - untitled" "%DIR%/cancelled.bmp"
press Alt+X
expect exit 0
)"));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    const ScreenDump mode = r.dump("mode.bmp");
    ASSERT_EQ(mode.width, 640);
    ASSERT_EQ(mode.height, 480);
    EXPECT_EQ(
        countIn(mode, 260, 270, 380, 350, [](uint32_t p) { return nearColour(p, kFrontFace); }),
        120 * 80)
        << "the cube in the new mode";
    const std::string afterWindowed = logAfter(r.log, "mode 1024x768x16");
    EXPECT_EQ(afterWindowed.find("mode 640x480x16"), std::string::npos) << "Cancel sets no mode";
    EXPECT_EQ(r.log.find(" box owner="), std::string::npos) << "no box";
    // Frames must still be drawn after the dialog was dismissed: the cube has to be visible in the
    // window, not just the caption.
    EXPECT_GT(cubeAreaOf(r.dump("cancelled.bmp")).pixels, 1000) << "the window renders on";
}

TEST(KdtreeDemoEndToEnd, NoVideoMemoryForTheZBufferFallsBackToSoftwareAndRunsOn) {
    const std::string folder = freshFolder("kdtree-demo-nozbuffer");
    const ViewerRun r =
        runViewer("kdtree-demo-nozbuffer", script(folder, R"(wait window "kD tree demo - untitled"
wait frames 3
mouse rel 400 0
wait frames 1
fault IDirectDraw4::CreateSurface 0x8876017C 1 "caps=0x24000"
answer box OK
answer box OK
answer box OK
menu "Render>Solid"
mouse move 150 150 in "kD tree demo - untitled"
wait frames 3
dump window "kD tree demo - untitled" "%DIR%/solid.bmp"
press Alt+X
expect exit 0
)"));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_EQ(boxTexts(r.log),
              (std::vector<std::string>{"error in CreateZBuffer", "Out of video memory",
                                        "There was insufficient video memory to use "
                                        "the\\nhardware device.\\n\\nSwitching to software "
                                        "rasterizer."}));
    EXPECT_GT(cubeAreaOf(r.dump("solid.bmp")).pixels, 1000) << "frames go on";
}

// Pixels that differ between two dumps, outside the statistics text.
int differingPixels(const ScreenDump& a, const ScreenDump& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            n += !inStatisticsText(x, y) && !nearColour(a.at(x, y), b.at(x, y));
    return n;
}

TEST(KdtreeDemoEndToEnd, LostSurfacesAndATakenDisplayAreRestoredWithoutABox) {
    const std::string folder = freshFolder("kdtree-demo-lost");
    const ViewerRun r = runViewer("kdtree-demo-lost", script(folder, std::string(kSolidFullScreen) +
                                                                        R"(dump screen "%DIR%/before.bmp"
lose-surfaces
wait frames 2
dump screen "%DIR%/restored.bmp"
take-display
wait ms 500
give-display
wait frames 3
dump screen "%DIR%/given.bmp"
press Alt+X
expect exit 0
)"));
    ASSERT_EQ(r.run.exitCode, 0) << r.run.output;
    EXPECT_EQ(r.log.find(" box owner="), std::string::npos) << "no box";
    const ScreenDump before = r.dump("before.bmp");
    ASSERT_EQ(before.width, 640);
    // Both dumps are compared with the one taken before any loss, not with each other, so damage
    // left by the first recovery cannot pass as the normal picture in the second.
    for (const char* name : {"restored.bmp", "given.bmp"}) {
        const ScreenDump after = r.dump(name);
        ASSERT_EQ(after.width, 640) << name;
        EXPECT_EQ(differingPixels(before, after), 0) << name;
    }
}

} // namespace
