#pragma once
#include "machine/Clock.h"
#include "machine/Display.h"
#include "machine/EventLog.h"
#include "machine/Faults.h"
#include "machine/Host.h"
#include "machine/Input.h"
#include "machine/Profile.h"
#include "machine/Script.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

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

// The virtual PC the stand-in APIs drive. One per process; the programs reach it only through
// the APIs, tests and the input script directly.
class Machine {
public:
    // The machine, made from the environment on first use: STANDIN_PROFILE, STANDIN_SET,
    // STANDIN_CLOCK, STANDIN_LOG, STANDIN_SCRIPT, STANDIN_MDA, STANDIN_MAX_MS, STANDIN_MAX_REAL_MS.
    static Machine& current();
    // Replaces the machine by a fresh one built from profile (tests). Layers above that keep
    // state of their own drop it through their onReset hooks.
    static Machine& reset(Profile profile);
    // reset() with the built-in defaults, the virtual clock, and a failed script step thrown as
    // ScriptError instead of ending the process.
    static Machine& resetForTest();

    // Layers above register here once to forget their state when the machine is replaced.
    static void onReset(std::function<void()> hook);

    Profile& profile() { return profile_; }
    Clock& clock() { return clock_; }
    EventLog& log() { return log_; }
    Faults& faults() { return faults_; }
    Script& script() { return script_; }
    Display& display() { return display_; }
    Input& input() { return input_; }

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

    // A poll point: carries out the script steps that can run now and checks the watchdogs.
    void poll();
    // Called at every poll point, after the host: what follows the program live from outside it
    // (a monitor of the monochrome display).
    void onPoll(std::function<void()> listener) { pollListeners_.push_back(std::move(listener)); }

    // Keys waiting on the console (scripted). They stay until the program reads them.
    std::deque<char>& consoleKeys() { return consoleKeys_; }

    // Answers the script queued for what a person would answer (kind "box", "file", ...), in
    // order: "answer box Yes" queues {"Yes"} for the next message box.
    std::deque<std::vector<std::string>>& answers(std::string_view kind);
    // A modal wait for the next answer of kind: keeps the script going (on the virtual clock
    // jumping to its next wake time) until one is queued. None when the script cannot give one
    // (no script, or it ended); the caller then follows automation.unanswered.
    std::optional<std::vector<std::string>> awaitAnswer(std::string_view kind);

    // Ends the run: logs, dumps what the dump hooks show, then the exit handler (default: the
    // process exits with code). Tests replace the handler.
    [[noreturn]] void terminate(int code, std::string_view why);
    // The program ended by itself with code. A script still running must stand at
    // "expect exit <code>" with that code; otherwise the run failed. Returns the code the
    // process ends with.
    int programEnded(int code);
    // Nothing can ever happen again while the program waits at where: a "stall" record, then
    // the run ends with kExitStalled.
    [[noreturn]] void stall(std::string_view where);
    void setExitHandler(std::function<void(int, std::string_view)> handler) {
        exitHandler_ = std::move(handler);
    }
    // What a failed run leaves behind for a person to look at (display dumps and the like),
    // added by the start-up of the library that makes it.
    using FailureDump = std::function<void(Machine&, const std::string& stem)>;
    static void addFailureDump(FailureDump dump) { failureDumps().push_back(std::move(dump)); }

    static constexpr int kExitScriptFailed = 99;
    static constexpr int kExitWatchdog = 98;
    static constexpr int kExitStalled = 97;

private:
    explicit Machine(Profile profile);
    static std::vector<FailureDump>& failureDumps() {
        static auto* dumps = new std::vector<FailureDump>;
        return *dumps;
    }
    void registerSteps();
    void checkWatchdogs();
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
    Script script_;
    Display display_;
    Input input_;
    std::unique_ptr<HostPort> host_;
    std::vector<std::pair<int, std::function<void(MachineEvent)>>> listeners_;
    std::vector<std::function<void()>> pollListeners_;
    int nextListener_ = 1;
    double costCarryUs_ = 0;
    std::optional<Costs> costs_;
    std::string programName_;
    std::string activeCaption_;
    uint64_t logCursor_ = 0; // the number of the record the last "wait log" matched
    std::deque<char> consoleKeys_;
    std::map<std::string, std::deque<std::vector<std::string>>, std::less<>> answers_;
    std::function<void(int, std::string_view)> exitHandler_;
    bool polling_ = false;
    int64_t maxMs_ = 0;
    int64_t maxRealMs_ = 0;
    std::chrono::steady_clock::time_point realStart_;
};

} // namespace standin::machine
