#pragma once
// The start of every program of the platform, GUI or console, around its own entry.
#include <machine/Machine.h>

namespace standin::winmain {

// The machine of this process, named after the program's file, with the process as the profile
// describes it.
machine::Machine& beginProcess();
// The program's declared imports and the work the libraries' start-ups added for the program's
// start, then the input script's opening steps (up to the first that waits).
void startProgram(machine::Machine& machine);

} // namespace standin::winmain
