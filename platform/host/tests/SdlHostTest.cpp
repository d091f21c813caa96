// The real host path: the SDL window shows the display, and its pixels are read back from the
// X server's screen, not from the machine's memory.
#include "host/Host.h"

#include <SDL.h>

#include <gtest/gtest.h>
// After GoogleTest: the X headers define names like None and Bool as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <optional>

// The system libraries SDL's video brings in (D-Bus, X) keep memory until the process ends and
// are unloaded before the leak check can name them: this process checks no leaks.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

constexpr int kWidth = 320, kHeight = 240;

struct XScreen {
    Display* display = XOpenDisplay(nullptr);
    ~XScreen() {
        if (display) XCloseDisplay(display);
    }
    // The whole root window as 0x00RRGGBB.
    std::vector<uint32_t> grab(int& width, int& height) const {
        const Window root = DefaultRootWindow(display);
        XWindowAttributes attributes;
        XGetWindowAttributes(display, root, &attributes);
        width = attributes.width;
        height = attributes.height;
        XImage* image =
            XGetImage(display, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        std::vector<uint32_t> out(size_t(width) * size_t(height));
        auto channel = [](unsigned long pixel, unsigned long mask) {
            int shift = 0;
            while (mask && !(mask & 1)) {
                mask >>= 1;
                ++shift;
            }
            return uint32_t((pixel >> shift) & 0xFF);
        };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                out[size_t(y) * size_t(width) + size_t(x)] = channel(p, image->red_mask) << 16 |
                                                             channel(p, image->green_mask) << 8 |
                                                             channel(p, image->blue_mask);
            }
        XDestroyImage(image);
        return out;
    }
};

// Quadrants of four colours (given as raw values of the mode) and one odd pixel at (5, 7).
void drawPattern(standin::machine::Display& d, const uint32_t raw[5]) {
    const standin::machine::PixelBuffer fb = d.gdiSurface();
    for (int y = 0; y < fb.height; ++y)
        for (int x = 0; x < fb.width; ++x)
            standin::machine::writePixel(fb.format, fb.row(y), x,
                                raw[(y >= fb.height / 2) * 2 + (x >= fb.width / 2)]);
    standin::machine::writePixel(fb.format, fb.row(7), 5, raw[4]);
}

// Where the pattern's top-left corner is on the screen, found by its colours.
std::optional<std::pair<int, int>> find(const std::vector<uint32_t>& screen, int width, int height,
                                        const uint32_t rgb[5]) {
    auto at = [&](int x, int y) { return screen[size_t(y) * size_t(width) + size_t(x)]; };
    for (int y = 0; y + kHeight <= height; ++y)
        for (int x = 0; x + kWidth <= width; ++x)
            if (at(x, y) == rgb[0] && at(x + kWidth - 1, y) == rgb[1] &&
                at(x, y + kHeight - 1) == rgb[2] && at(x + kWidth - 1, y + kHeight - 1) == rgb[3] &&
                at(x + 5, y + 7) == rgb[4])
                return std::make_pair(x, y);
    return std::nullopt;
}

} // namespace

TEST(SdlHost, TheWindowShowsTheDisplayOnTheXScreenAtEveryDepth) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (./test runs this under Xvfb)";
    setenv("SDL_RENDER_DRIVER", "software", 1); // exact pixels whatever the X server offers
    standin::machine::Machine& m = standin::machine::Machine::resetForTest();
    standin::machine::Display& d = m.display();
    ASSERT_TRUE(d.setMode({kWidth, kHeight, 32}));
    const uint32_t colours[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456};
    drawPattern(d, colours);
    auto sdl = standin::host::makeSdlHost(m);
    ASSERT_TRUE(sdl) << "SDL could not open a window";
    sdl->pump();
    XScreen screen;
    ASSERT_TRUE(screen.display);
    int width = 0, height = 0;
    auto pixels = screen.grab(width, height);
    const auto origin = find(pixels, width, height, colours);
    ASSERT_TRUE(origin) << "the 32-bit pattern is not on the screen";

    // 8 bits through the hardware palette, then 16 bits as 5-6-5.
    ASSERT_TRUE(d.setMode({kWidth, kHeight, 8}));
    const uint32_t entries[5] = {0x804020, 0x20A0C0, 0xFFFF00, 0x000000, 0xFF00FF};
    d.setPaletteEntries(100, entries, 5);
    const uint32_t indices[5] = {100, 101, 102, 103, 104};
    drawPattern(d, indices);
    d.presented("flip", 0);
    sdl->pump();
    pixels = screen.grab(width, height);
    EXPECT_TRUE(find(pixels, width, height, entries)) << "the palettised pattern";

    ASSERT_TRUE(d.setMode({kWidth, kHeight, 16}));
    const uint32_t raw565[5] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000};
    const uint32_t shown565[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000};
    drawPattern(d, raw565);
    d.presented("flip", 0);
    sdl->pump();
    pixels = screen.grab(width, height);
    EXPECT_TRUE(find(pixels, width, height, shown565)) << "the 5-6-5 pattern";
}

TEST(SdlHost, ABurstOfBlitsEndsWithItsLastFrameOnTheScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (./test runs this under Xvfb)";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    standin::machine::Machine& m = standin::machine::Machine::resetForTest();
    standin::machine::Display& d = m.display();
    ASSERT_TRUE(d.setMode({kWidth, kHeight, 32}));
    auto sdl = standin::host::makeSdlHost(m);
    ASSERT_TRUE(sdl) << "SDL could not open a window";
    // Blits onto the primary, many within one host frame; the last shows the pattern.
    const uint32_t dark[5] = {0x100000, 0x001000, 0x000010, 0x101010, 0x010203};
    const uint32_t colours[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x123456};
    for (int i = 0; i < 200; ++i) {
        drawPattern(d, i == 199 ? colours : dark);
        d.presented("blt", 0x1000000);
        sdl->pump();
    }
    // The program waits for input: the frame is shown when its host frame comes (a host frame
    // grows where the window system is slow).
    XScreen screen;
    ASSERT_TRUE(screen.display);
    bool shown = false;
    for (int wait = 0; wait < 50 && !shown; ++wait) {
        sdl->wait(0);
        int width = 0, height = 0;
        const auto pixels = screen.grab(width, height);
        shown = find(pixels, width, height, colours).has_value();
    }
    EXPECT_TRUE(shown) << "the last blit is not on the screen";
}

TEST(SdlMonitorWindow, KeysTypedIntoItWaitOnTheConsoleAndClosingItHidesIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display (./test runs this under Xvfb)";
    setenv("SDL_RENDER_DRIVER", "software", 1);
    standin::machine::Machine& m = standin::machine::Machine::resetForTest();
    auto window = standin::host::makeSdlMonitorWindow(m, "second monitor", 72, 35);
    ASSERT_TRUE(window) << "SDL could not open a window";
    const std::vector<uint32_t> picture(72 * 35, 0x00FF00);
    window->show(picture.data());
    SDL_Window* shown = nullptr;
    for (uint32_t id = 1; id < 64 && !shown; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id);
            w && std::string(SDL_GetWindowTitle(w)) == "second monitor")
            shown = w;
    ASSERT_TRUE(shown);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(shown);
    std::strcpy(text.text.text, "q\xC3\xA9"); // q and e-acute, as typed (UTF-8)
    SDL_PushEvent(&text);
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.windowID = SDL_GetWindowID(shown);
    enter.key.keysym.sym = SDLK_RETURN;
    SDL_PushEvent(&enter);
    SDL_Event elsewhere = text; // a key of no window of the monitor's is not its key
    elsewhere.text.windowID = SDL_GetWindowID(shown) + 100;
    SDL_PushEvent(&elsewhere);
    window->pump();
    EXPECT_EQ(std::string(m.automation().consoleKeys().begin(), m.automation().consoleKeys().end()),
              "q\xE9\r");

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(shown);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&close);
    window->pump();
    EXPECT_FALSE(SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN);
}
