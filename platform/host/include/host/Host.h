#pragma once
// Where the machine is shown: STANDIN_HOST=headless|sdl|auto (auto: an SDL window when a
// display is there and the SDL host is built, else headless). Headless, the machine has no host
// at all: it runs in memory and its input comes from the script.
#include <machine/Machine.h>

namespace standin::host {

// Sets up the host the environment asks for. Ends the process with a clear message when it
// asks for one that cannot start.
void start(standin::machine::Machine& machine);
// Closes the host window (at exit).
void stop(standin::machine::Machine& machine);

// The SDL host was built into this program.
bool sdlBuilt();
// An SDL window on the display the environment names; none when SDL cannot open one.
std::unique_ptr<standin::machine::HostPort> makeSdlHost(standin::machine::Machine& machine);

} // namespace standin::host
