#pragma once
// What libraries do when a process starts, as a loader calls each library's entry in dependency
// order: they register what scripts and programs find by name (steps, modules, interfaces).

namespace standin::machine {

// The machine's own start-up: the script's input steps.
void start();

// Starts each library the executable links once, lower libraries first. The build makes this
// function for every executable it builds (cmake/StandinStartups.cmake), so an executable made
// otherwise does not link; the machine calls it once, before it makes its first machine.
void startLinkedLibraries();

} // namespace standin::machine
