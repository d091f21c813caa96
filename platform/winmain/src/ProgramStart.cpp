#include "ProgramStart.h"

#include <kernel32/Modules.h>
#include <kernel32/Paths.h>

#include <string>

namespace standin::winmain {

standin::machine::Machine& beginProcess() {
    standin::machine::Machine& m = standin::machine::Machine::current();
    const std::string exe = standin::kernel32::programHostPath();
    m.setProgramName(exe.substr(exe.find_last_of('/') + 1));
    standin::kernel32::applyProcessProfile();
    return m;
}

void startProgram(standin::machine::Machine& machine) {
    standin::kernel32::loadDeclaredImports();
    standin::kernel32::startLibraries();
    machine.poll();
}

} // namespace standin::winmain
