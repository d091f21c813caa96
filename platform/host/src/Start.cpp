#include "host/Host.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace standin::host {

void start(standin::machine::Machine& machine) {
    const char* choice = std::getenv("STANDIN_HOST");
    const std::string which = choice && *choice ? choice : "auto";
    if (which == "headless") return;
    if (which != "sdl" && which != "auto") {
        std::cerr << "stand-in: STANDIN_HOST must be headless, sdl or auto, not '" << which
                  << "'\n";
        std::exit(2);
    }
    const bool displayThere = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (which == "auto" && (!sdlBuilt() || !displayThere)) return;
    auto sdl = makeSdlHost(machine);
    if (!sdl) {
        if (which == "auto") return;
        std::cerr << "stand-in: STANDIN_HOST=sdl, but no SDL window could be opened\n";
        std::exit(2);
    }
    machine.setHost(std::move(sdl));
}

void stop(standin::machine::Machine& machine) {
    machine.setHost(nullptr);
}

} // namespace standin::host
