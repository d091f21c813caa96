/*
 * Shows the adapter's cells to a person while the program runs, in a window or in the terminal.
 * The place is chosen once, at construction; after that the machine's polls drive the refresh,
 * which reads the cells directly from the adapter.
 */
#include "MdaMonitor.h"

#include "mda/MdaPicture.h"
#include "mda/MdaTerminalView.h"

#include <host/Host.h>
#include <machine/Machine.h>

#include <chrono>
#include <cstring>
#include <errno.h>
#include <memory>
#include <unistd.h>

namespace {

// A person sees no more than this many changes a second.
constexpr auto kRefreshInterval = std::chrono::milliseconds(40);

class MdaMonitor {
public:
    explicit MdaMonitor(standin::machine::Machine& m) : adapter_(m.mda()) {
        const std::string program = program_invocation_short_name;
        standin::host::MonitorPlace place = standin::host::monitorPlace();
        if (place == standin::host::MonitorPlace::Window) {
            window_ = standin::host::makeSdlMonitorWindow(m, program + " - monochrome display",
                                                          MdaPicture::kWidth, MdaPicture::kHeight);
            // Without a window the monitor falls back to the terminal, or to nothing when standard
            // output is not one.
            if (window_)
                picture_ = std::make_unique<MdaPicture>();
            else
                place = isatty(STDOUT_FILENO) ? standin::host::MonitorPlace::Terminal
                                              : standin::host::MonitorPlace::Nowhere;
        }
        if (place == standin::host::MonitorPlace::Terminal)
            terminal_ = std::make_unique<MdaTerminalView>(
                program + " - monochrome display - any key ends " + program);
        // The callback keeps this pointer, so the monitor must outlive the machine's polling.
        if (place != standin::host::MonitorPlace::Nowhere) m.onPoll([this] { refresh(); });
    }

    void refresh() {
        const auto now = std::chrono::steady_clock::now();
        // Polls can come far more often than this. A skipped one loses nothing, since the next
        // refresh compares the current cells with those last drawn. The interval runs on real
        // time, not on the machine's clock.
        if (now - lastRefresh_ < kRefreshInterval) return;
        lastRefresh_ = now;
        if (window_) {
            window_->pump();
            // Nothing is sent to the window when no cell changed or the picture has no pixels.
            if (picture_->draw(adapter_.cells()) && picture_->pixels())
                window_->show(picture_->pixels());
        }
        if (terminal_) terminal_->update(adapter_.cells());
    }

private:
    standin::machine::MdaAdapter& adapter_;
    std::unique_ptr<standin::host::MonitorWindow> window_;
    std::unique_ptr<MdaPicture> picture_;
    std::unique_ptr<MdaTerminalView> terminal_;
    std::chrono::steady_clock::time_point lastRefresh_{};
};

} // namespace

// Only the first call's machine is used; later calls find the monitor already made.
void startMdaMonitor(standin::machine::Machine& machine) {
    // Kept to the end of the process: at exit the terminal gets its screen back.
    static MdaMonitor monitor(machine);
}
