/*
 * Shows the text screen in a terminal by escape sequences, on the alternate screen, so that the
 * user's earlier contents come back at the end. The constructor switches screens and takes over
 * the signals in kSignals, update rewrites the rows that changed, and the destructor undoes both.
 * The handlers found are kept in g_before, one table for the whole process.
 */
#include "mda/MdaTerminalView.h"

#include "mda/MdaText.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l\x1b[2J"; // a screen of its own, no cursor
constexpr char kLeave[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV};
struct sigaction g_before[NSIG];

// The terminal's screen back, then the signal goes on to whoever took it before.
void leaveAndPassOn(int signal) {
    // A signal handler may call write but not stdio. The 1 taken off is the string's closing zero.
    const ssize_t written = write(STDOUT_FILENO, kLeave, sizeof kLeave - 1);
    (void)written;
    // The earlier handler must be back before raise, or the signal would come here again.
    sigaction(signal, &g_before[signal], nullptr);
    raise(signal);
}

} // namespace

MdaTerminalView::MdaTerminalView(std::string footer) : footer_(std::move(footer)) {
    std::fputs(kEnter, stdout);
    std::fflush(stdout);
    struct sigaction action {};
    action.sa_handler = leaveAndPassOn;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, &g_before[signal]);
}

MdaTerminalView::~MdaTerminalView() {
    for (int signal : kSignals) sigaction(signal, &g_before[signal], nullptr);
    std::fputs(kLeave, stdout);
    std::fflush(stdout);
}

void MdaTerminalView::update(const uint16_t* cells) {
    for (int row = 0; row < kMdaRows; ++row) {
        const uint16_t* line = cells + row * kMdaColumns;
        uint16_t* shown = shown_.data() + row * kMdaColumns;
        if (!first_ && std::memcmp(line, shown, kMdaColumns * 2) == 0) continue;
        std::memcpy(shown, line, kMdaColumns * 2);
        // Terminal rows count from 1, cell rows from 0.
        std::printf("\x1b[%d;1H%s", row + 1, mdaRowAsTerminalText(cells, row).c_str());
    }
    // Written once, a blank line below the last row, where the row updates do not reach it.
    if (first_) std::printf("\x1b[%d;1H\x1b[2m%s\x1b[0m", kMdaRows + 2, footer_.c_str());
    first_ = false;
    std::fflush(stdout);
}
