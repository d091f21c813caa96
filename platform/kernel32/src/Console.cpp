// The console keyboard: a key waits when the script put one there, when the terminal has an unread
// byte, or when a pipe or file on standard input has unread bytes (its end is no key).
#include <conio.h>
#include <machine/Machine.h>

#include <csignal>
#include <cstdlib>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

termios g_savedTerminal;
volatile sig_atomic_t g_terminalRaw = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV};
struct sigaction g_before[NSIG];

void restoreTerminal() {
    if (g_terminalRaw) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
        g_terminalRaw = 0;
    }
}

// The terminal restored, then the signal goes on to whoever took it before.
void restoreAndPassOn(int signal) {
    restoreTerminal();
    sigaction(signal, &g_before[signal], nullptr);
    std::raise(signal);
}

// A terminal delivers key presses at once, without echo, from the first test on: set once for the
// process, whose terminal it is whatever machine runs.
void makeTerminalRaw() {
    static bool tried = false;
    if (tried) return;
    tried = true;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_savedTerminal) != 0) return;
    termios raw = g_savedTerminal;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return;
    g_terminalRaw = 1;
    std::atexit(restoreTerminal);
    struct sigaction action {};
    action.sa_handler = restoreAndPassOn;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, &g_before[signal]);
}

bool standardInputWaiting() {
    makeTerminalRaw();
    int unread = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &unread) == 0 && unread > 0;
}

} // namespace

int _kbhit() {
    standin::machine::Machine& m = standin::machine::Machine::current();
    m.poll();
    return !m.automation().consoleKeys().empty() || standardInputWaiting() ? 1 : 0;
}
