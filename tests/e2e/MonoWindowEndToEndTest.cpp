// mono, the real executable, with the SDL host under an X server: the monochrome display appears in
// a window of its own, read back from the X server. Its watch names look as the cells say: the
// same cells drawn by the monitor's picture in this process match the window pixel for pixel.
#include <testing/MachineBoot.h>
#include <testing/RunProgram.h>
#include <testing/TempDir.h>

#include <mda/MdaPicture.h>

#include <gtest/gtest.h>
// After GoogleTest: the X headers define names like None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// SDL's video libraries keep memory until the process ends: this process checks no leaks.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

const char* const kNames[] = {
    "char c",          "unsigned char uc", "short s",    "unsigned short us", "int i",
    "unsigned int ui", "string ASCII",     "string HEX", "float f",           "ptr"};

// The window titled title, searched under window w.
Window findWindow(Display* display, Window w, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, w, &name) && name) {
        const bool found = title == name;
        XFree(name);
        if (found) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findWindow(display, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

// The window's pixels as 0x00RRGGBB, or nothing while it is not mapped at its size.
std::vector<uint32_t> grab(Display* display, Window w) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, w, &attributes) || attributes.map_state != IsViewable ||
        attributes.width != MdaPicture::kWidth || attributes.height != MdaPicture::kHeight)
        return {};
    XImage* image =
        XGetImage(display, w, 0, 0, MdaPicture::kWidth, MdaPicture::kHeight, AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> out(size_t(MdaPicture::kWidth) * MdaPicture::kHeight);
    for (int y = 0; y < MdaPicture::kHeight; ++y)
        for (int x = 0; x < MdaPicture::kWidth; ++x)
            out[size_t(y) * MdaPicture::kWidth + size_t(x)] =
                uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return out;
}

// Cells whose pixels differ between the window and the picture, over the names' cells.
int namesCellsDiffering(const std::vector<uint32_t>& window, const uint32_t* picture) {
    int differing = 0;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < int(std::strlen(kNames[row])) + 1; ++column) {
            bool same = true;
            for (int y = 0; y < MdaPicture::kCellHeight; ++y)
                for (int x = 0; x < MdaPicture::kCellWidth; ++x) {
                    const size_t at =
                        size_t(row * MdaPicture::kCellHeight + y) * MdaPicture::kWidth +
                        size_t(column * MdaPicture::kCellWidth + x);
                    same = same && window[at] == picture[at];
                }
            differing += same ? 0 : 1;
        }
    return differing;
}

} // namespace

TEST(MonoWindowEndToEnd, TheMonochromeDisplayShowsInAWindowOfItsOwn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (./test runs this under Xvfb)";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    const std::string folder = freshFolder("window");
    const std::string keys = folder + "/keys";
    ASSERT_EQ(mkfifo(keys.c_str(), 0600), 0);

    // What the names look like: the cells as mono draws them (attribute 15 from column 0), in
    // the phosphor of the built-in machine.
    bootMachine();
    uint16_t cells[kMdaCells] = {};
    for (int row = 0; row < 10; ++row)
        for (int column = 0; kNames[row][column]; ++column)
            cells[row * kMdaColumns + column] = uint16_t(0x0F00 | uint8_t(kNames[row][column]));
    for (int row = 0; row < 10; ++row)
        cells[row * kMdaColumns + int(std::strlen(kNames[row]))] = 0x0F00 | '=';
    MdaPicture expected;
    expected.draw(cells);
    ASSERT_TRUE(expected.pixels());
    const uint32_t* lit = expected.pixels();
    ASSERT_GT(std::count_if(lit, lit + MdaPicture::kWidth * MdaPicture::kCellHeight,
                            [](uint32_t p) { return p != 0; }),
              50)
        << "the first name is drawn";

    ProgramLaunch launch;
    launch.executable = MONO_EXECUTABLE;
    launch.standardInput = keys; // a key written here ends mono
    launch.environment = {{"STANDIN_HOST", "sdl"},
                          {"SDL_RENDER_DRIVER", "software"}, // exact pixels
                          // SDL's video libraries keep memory to the end in mono too.
                          {"ASAN_OPTIONS", "detect_leaks=0"},
                          {"STANDIN_MDA", folder + "/mda.bin"}};
    ProgramRun run;
    std::thread program([&] { run = runProgram(launch); });
    const int keyboard = open(keys.c_str(), O_WRONLY); // once mono has its standard input

    int differing = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline && differing != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Window w =
            findWindow(display, DefaultRootWindow(display), "mono - monochrome display");
        const std::vector<uint32_t> pixels = w ? grab(display, w) : std::vector<uint32_t>{};
        if (!pixels.empty()) differing = namesCellsDiffering(pixels, expected.pixels());
    }
    EXPECT_EQ(differing, 0) << "-1: no window of the monochrome display; else cells that differ";

    EXPECT_EQ(write(keyboard, "q", 1), 1);
    close(keyboard);
    program.join();
    XCloseDisplay(display);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
