// The entry of the platform's GUI programs: the machine from the environment, its host, the
// process as the profile describes it, the program's declared imports and the libraries'
// start-up work, then the input script's opening steps (up to the first that waits), then the program's own WinMain. Its
// result becomes the exit code once the input script has had its say.
#include <host/Host.h>
#include <kernel32/Modules.h>
#include <kernel32/Paths.h>
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    standin::machine::Machine& m = standin::machine::Machine::current();
    const std::string exe = standin::kernel32::programHostPath();
    m.setProgramName(exe.substr(exe.find_last_of('/') + 1));
    standin::kernel32::applyProcessProfile();
    standin::host::start(m);
    standin::kernel32::loadDeclaredImports();
    standin::kernel32::startLibraries();
    m.poll();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    const int code =
        WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    const int exitCode = m.programEnded(code);
    standin::host::stop(m);
    return exitCode;
}
