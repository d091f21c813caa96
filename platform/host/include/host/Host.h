#pragma once
// Where the machine is shown: STANDIN_HOST=headless|sdl|auto (auto: an SDL window when a
// display is there and the SDL host is built, else headless). Headless, the machine has no host
// at all: it runs in memory and its input comes from the script.
#include <machine/Machine.h>

#include <cstdint>
#include <memory>
#include <string>

namespace standin::host {

// Sets up the host the environment asks for. Ends the process with a clear message when it
// asks for one that cannot start.
void start(machine::Machine& machine);
// Closes the host window (at exit).
void stop(machine::Machine& machine);

// Where a second monitor (the monochrome display) is shown: in a window of its own where the SDL
// host would open one (STANDIN_HOST=sdl, or auto with a display), else in the program's terminal
// when its standard output is one and the host is not headless, else nowhere.
enum class MonitorPlace { Nowhere, Window, Terminal };
MonitorPlace monitorPlace();

// A window of its own for a second monitor's picture. Keys typed into it wait on the console, as
// in the program's own terminal; closing it hides it.
class MonitorWindow {
public:
    virtual ~MonitorWindow() = default;
    // Shows a picture of the window's size: rows of 32-bit 0x00RRGGBB pixels.
    virtual void show(const uint32_t* pixels) = 0;
    // Takes the window's events.
    virtual void pump() = 0;
};
// None when SDL cannot open one.
std::unique_ptr<MonitorWindow>
makeSdlMonitorWindow(machine::Machine& machine, const std::string& title, int width, int height);

// The SDL host was built into this program.
bool sdlBuilt();
// An SDL window on the display the environment names; none when SDL cannot open one.
std::unique_ptr<machine::HostPort> makeSdlHost(machine::Machine& machine);

} // namespace standin::host
