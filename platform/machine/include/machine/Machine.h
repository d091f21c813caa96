#pragma once
#include "machine/Automation.h"
#include "machine/Clock.h"
#include "machine/Display.h"
#include "machine/EventLog.h"
#include "machine/Faults.h"
#include "machine/Host.h"
#include "machine/Input.h"
#include "machine/MdaAdapter.h"
#include "machine/Profile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin::machine {

// What happens to the machine that layers above react to.
enum class MachineEvent {
    ModeChanged,        // the display mode changed (the framebuffer is new and clear)
    VideoSurfacesLost,  // every surface in video memory is lost (injected)
    AllSurfacesLost,    // every surface is lost (injected)
    DisplayTaken,       // another application took the display exclusively
    DisplayGiven,       // ... and gave it back
    FocusLost,          // the program lost the application focus
    ExclusiveSuspended, // ... while it held the display: the desktop mode is back (after FocusLost)
    FocusGained,        // ... and got it back
    CloseRequested,     // the person asked the program to close (host window closed)
};

// What a transfer of bytes costs on the virtual clock (cost.*_mbps).
enum class Transfer { VideoToVideo, SystemToVideo, Fill, Gdi };

// The virtual PC the stand-in APIs drive: its hardware, and the automation that runs it in place
// of a person. One per process; the programs reach it only through the APIs, tests and the
// input script directly.
class Machine {
public:
    // The machine, made from the environment on first use: STANDIN_PROFILE, STANDIN_SET,
    // STANDIN_CLOCK, STANDIN_LOG, STANDIN_SCRIPT, STANDIN_MDA, STANDIN_MAX_MS, STANDIN_MAX_REAL_MS.
    static Machine& current();
    // Replaces the machine by a fresh one built from profile (tests). What layers above keep for
    // a machine (PerMachine) starts afresh with it.
    static Machine& reset(Profile profile);
    // reset() with the built-in defaults, the virtual clock, and a failed script step thrown as
    // ScriptError instead of ending the process.
    static Machine& resetForTest();

    Profile& profile() { return profile_; }
    Clock& clock() { return clock_; }
    EventLog& log() { return log_; }
    Faults& faults() { return faults_; }
    Display& display() { return display_; }
    Input& input() { return input_; }
    MdaAdapter& mda() { return mda_; }
    // The script, the answers, the console keys, the watchdogs and the end of the run.
    Automation& automation() { return automation_; }

    // What the host shows as its title: the program and its active window's caption.
    const std::string& programName() const { return programName_; }
    void setProgramName(std::string name) { programName_ = std::move(name); }
    const std::string& activeCaption() const { return activeCaption_; }
    void setActiveCaption(std::string caption) { activeCaption_ = std::move(caption); }

    // The host that shows the machine; none is the headless host.
    void setHost(std::unique_ptr<HostPort> host) { host_ = std::move(host); }
    HostPort* host() { return host_.get(); }

    int addListener(std::function<void(MachineEvent)> listener);
    void removeListener(int id);
    void notify(MachineEvent event);

    // The cost model: on the virtual clock time moves on by bytes / cost.*_mbps microseconds,
    // and by cost.loop_us for every turn of a message loop.
    void chargeTransfer(Transfer kind, int64_t bytes);
    void chargeLoopTurn();

    // Nothing is ready at a poll point: lets time pass until the next thing can happen — dueUs
    // (the caller's next due time, 0 for none), the script's next step, or host input. False
    // when nothing can ever happen (no script step left, no host, nothing due): a stall.
    bool idle(uint64_t dueUs);

    // Machine time in milliseconds, as the event log stamps it.
    uint32_t ms() const { return clock_.timeGetTime(); }
    void record(std::string_view category, std::string_view text) {
        log_.record(ms(), category, text);
    }

    // An injected failure of op, consumed and logged, or none.
    std::optional<int32_t> takeFault(std::string_view op, std::string_view args = {});

    // A poll point: checks the watchdogs, pumps the host and carries out the script steps that
    // can run now.
    void poll();
    // Called at every poll point, after the host: what follows the program live from outside it
    // (a monitor of the monochrome display).
    void onPoll(std::function<void()> listener) { pollListeners_.push_back(std::move(listener)); }

private:
    explicit Machine(Profile profile);
    // The script steps that act on the hardware: the clock, faults, the profile, the display.
    void registerSteps();
    // The cost settings, parsed again only after the profile changed.
    struct Costs {
        uint64_t revision = 0;
        int64_t transferMbps[4] = {};
        int64_t loopUs = 0;
    };
    const Costs& costs();

    Profile profile_;
    Clock clock_;
    EventLog log_;
    Faults faults_;
    Display display_;
    Input input_;
    MdaAdapter mda_;
    Automation automation_;
    std::unique_ptr<HostPort> host_;
    std::vector<std::pair<int, std::function<void(MachineEvent)>>> listeners_;
    std::vector<std::function<void()>> pollListeners_;
    int nextListener_ = 1;
    double costCarryUs_ = 0;
    std::optional<Costs> costs_;
    std::string programName_;
    std::string activeCaption_;
    bool polling_ = false;
};

} // namespace standin::machine
