/*
 * Writes what the display shows to a 24-bit BMP file. One path serves the script step, which
 * throws if the file cannot be written, and the other serves the dump after a failed run. Both go
 * through writeDisplayBmp with the size of the current mode, and start must run to register them.
 */
#include <gdi/DisplayDump.h>

#include <gdi/BmpCodec.h>
#include <gdi/Startup.h>

#include <machine/Machine.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace standin::gdi {

bool writeDisplayBmp(const std::string& path, machine::Display& display, int x, int y, int width,
                     int height) {
    machine::PixelBuffer part = display.visibleSurface();
    // The rectangle is cut to the surface: x = -5 with width 20 gives left 0 and right 15. A
    // negative width or height counts as zero.
    const int left = std::clamp(x, 0, part.width), top = std::clamp(y, 0, part.height);
    const int right = std::clamp(x + std::max(width, 0), left, part.width);
    const int bottom = std::clamp(y + std::max(height, 0), top, part.height);
    // Crops without copying: the pitch stays that of the whole surface.
    part.bits = part.row(top) + part.format.rowBytes(left);
    part.width = right - left;
    part.height = bottom - top;

    std::vector<uint8_t> file;
    std::string error;
    if (!encodeBmp(part, display.palette(), 24, file, error)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose comes first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may only fail when flushed.
    return std::fclose(f) == 0 && written;
}

namespace {

void dumpScreen(machine::Machine& m, const std::string& path) {
    const machine::DisplayMode& mode = m.display().mode();
    if (!writeDisplayBmp(path, m.display(), 0, 0, mode.width, mode.height))
        throw machine::ScriptError("cannot write " + path);
}

// dump screen <file.bmp>: what the display shows, as a 24-bit BMP.
constexpr machine::Step g_dumpScreen("dump screen",
                                     [](machine::Machine& m, const machine::ScriptLine& line,
                                        machine::StepState&) {
                                         line.expectWords(3, "dump screen <file.bmp>");
                                         dumpScreen(m, line.words[2]);
                                         return machine::StepResult::Done;
                                     });

// A failed run leaves the screen behind as <stem>-screen.bmp.
void dumpScreenOfFailedRun(machine::Machine& m, const std::string& stem) {
    const machine::DisplayMode& mode = m.display().mode();
    // The result is ignored, so a dump that cannot be written raises no further error.
    writeDisplayBmp(stem + "-screen.bmp", m.display(), 0, 0, mode.width, mode.height);
}

} // namespace

void start() {
    machine::registerSteps({g_dumpScreen});
    machine::Automation::addFailureDump(dumpScreenOfFailedRun);
}

} // namespace standin::gdi
