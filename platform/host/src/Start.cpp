/*
 * Chooses from STANDIN_HOST and the environment whether the machine gets an SDL host, and where a
 * second monitor is shown. Both choices read the variable afresh through hostChoice.
 */
#include "host/Host.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace standin::host {
namespace {

// STANDIN_HOST as asked; a value that names no host ends the process with a clear message.
std::string hostChoice() {
    const char* choice = std::getenv("STANDIN_HOST");
    // An unset variable and an empty one both mean auto.
    const std::string which = choice && *choice ? choice : "auto";
    if (which != "headless" && which != "sdl" && which != "auto") {
        std::cerr << "stand-in: STANDIN_HOST must be headless, sdl or auto, not '" << which
                  << "'\n";
        std::exit(2);
    }
    return which;
}

bool displayThere() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

} // namespace

void start(machine::Machine& machine) {
    const std::string which = hostChoice();
    if (which == "headless") return;
    // Only auto looks for a display first; an explicit sdl goes straight to the attempt, so its
    // failure is reported.
    if (which == "auto" && (!sdlBuilt() || !displayThere())) return;
    auto sdl = makeSdlHost(machine);
    if (!sdl) {
        // Under auto a failed window leaves the machine without an SDL host, while an explicit sdl
        // ends the process with status 2.
        if (which == "auto") return;
        std::cerr << "stand-in: STANDIN_HOST=sdl, but no SDL window could be opened\n";
        std::exit(2);
    }
    machine.setHost(std::move(sdl));
}

MonitorPlace monitorPlace() {
    const std::string which = hostChoice();
    if (which == "headless") return MonitorPlace::Nowhere;
    if (which == "sdl" || (sdlBuilt() && displayThere())) return MonitorPlace::Window;
    // Reached only under auto without a usable display: output sent to a file or pipe gets no
    // monitor.
    return isatty(STDOUT_FILENO) ? MonitorPlace::Terminal : MonitorPlace::Nowhere;
}

void stop(machine::Machine& machine) {
    machine.setHost(nullptr);
}

} // namespace standin::host
