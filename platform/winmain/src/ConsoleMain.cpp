// The entry of the platform's console programs, as the C runtime's start-up calls main: the
// machine from the environment, the process as the profile describes it, the declared imports
// and the libraries' start-up work, the input script's opening steps, then the program's own
// main. Its result becomes the exit code once the input script has had its say. The link
// (--wrap=main) hands the process's start to this function and the program's main to it as
// __real_main.
#include "ProgramStart.h"

extern "C" int __real_main(int argc, char** argv, char** envp);

extern "C" int __wrap_main(int argc, char** argv, char** envp) {
    standin::machine::Machine& m = standin::winmain::beginProcess();
    standin::winmain::startProgram(m);
    return m.automation().programEnded(__real_main(argc, argv, envp));
}
