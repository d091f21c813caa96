// The entry of the platform's GUI programs: the machine from the environment, its host, the
// process as the profile describes it, the program's declared imports and the libraries'
// start-up work, then the input script's opening steps (up to the first that waits), then the
// program's own WinMain. Its result becomes the exit code once the input script has had its say.
#include "ProgramStart.h"

#include <host/Host.h>
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    standin::machine::Machine& m = standin::winmain::beginProcess();
    standin::host::start(m);
    standin::winmain::startProgram(m);
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    const int code =
        WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    const int exitCode = m.automation().programEnded(code);
    standin::host::stop(m);
    return exitCode;
}
