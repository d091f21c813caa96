/*
 * Runs a program's start in two halves, so that the GUI entry can start its host between them.
 */
#include "ProgramStart.h"

#include <kernel32/Modules.h>
#include <kernel32/Paths.h>

#include <string>

namespace standin::winmain {

machine::Machine& beginProcess() {
    machine::Machine& m = machine::Machine::current();
    const std::string exe = kernel32::programHostPath();
    // Without a slash, npos + 1 is 0 and the whole string is kept.
    m.setProgramName(exe.substr(exe.find_last_of('/') + 1));
    kernel32::applyProcessProfile();
    return m;
}

void startProgram(machine::Machine& machine) {
    kernel32::loadDeclaredImports();
    kernel32::runProgramStartups();
    machine.poll();
}

} // namespace standin::winmain
