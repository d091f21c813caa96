/*
 * Builds the process's current machine, from the environment or from a given profile, and ties its
 * parts together. Programs reach it through current(), call poll() to let watchdogs, host,
 * listeners and script act, and call idle() when they have nothing to do. All of them share one
 * clock: idle(), the charges and script steps can move a virtual one, and its advance hook checks
 * the watchdogs. Settings stay in the profile, whose revision tells costs() when its cached
 * numbers are stale.
 */
#include "machine/Machine.h"

#include "Environment.h"
#include "machine/Startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace standin::machine {
namespace {

Machine* g_machine = nullptr;

// The libraries start once a process, before its first machine is made.
void startLibrariesOnce() {
    static bool started = false;
    if (started) return;
    // Set before the call, so a nested call returns at once instead of starting the libraries
    // again.
    started = true;
    startLinkedLibraries();
}

Clock::Mode clockMode(const Profile& profile) {
    const std::string mode = profile.text("clock.mode", "real");
    if (mode == "virtual") return Clock::Mode::Virtual;
    if (mode == "real") return Clock::Mode::Real;
    throw std::runtime_error("clock.mode must be real or virtual, not '" + mode + "'");
}

// The machine from the environment; a bad setting ends the process with a clear message.
Machine* fromEnvironment(const std::function<Machine*(Profile)>& make) {
    try {
        // Later sources win: with clock.mode=virtual in STANDIN_SET and STANDIN_CLOCK=real, the
        // clock is real. All must be applied before make(), because the constructor already reads
        // settings.
        Profile profile = Profile::defaults();
        if (const std::string path = env("STANDIN_PROFILE"); !path.empty()) profile.loadFile(path);
        if (const std::string set = env("STANDIN_SET"); !set.empty()) profile.applyOverrides(set);
        if (const std::string clock = env("STANDIN_CLOCK"); !clock.empty())
            profile.set("clock.mode", clock);
        if (const std::string mda = env("STANDIN_MDA"); !mda.empty()) profile.set("mda.file", mda);
        Machine* m = make(std::move(profile));
        if (const std::string log = env("STANDIN_LOG"); !log.empty()) m->log().openFile(log);
        if (const std::string script = env("STANDIN_SCRIPT"); !script.empty())
            m->automation().script().loadFile(script);
        return m;
    } catch (const std::exception& e) {
        std::cerr << "stand-in machine: " << e.what() << "\n";
        std::exit(2);
    }
}

} // namespace

// The other members read profile_, not the moved-from parameter, so profile_ must be declared
// before them. The hook keeps this machine's address, which stays valid because machines are
// allocated on the heap and kept.
Machine::Machine(Profile profile)
    : profile_(std::move(profile)),
      clock_(clockMode(profile_), uint32_t(profile_.number("clock.start_ms"))), display_(*this),
      input_(*this), mda_(profile_), automation_(*this) {
    clock_.setOnAdvance([this] { automation_.checkWatchdogs(); });
    registerSteps();
}

Machine& Machine::current() {
    if (!g_machine) {
        startLibrariesOnce();
        // g_machine stays null until the environment's script is loaded, so nothing on that path
        // may call current(): it would start building another machine.
        g_machine = fromEnvironment([](Profile p) { return new Machine(std::move(p)); });
    }
    return *g_machine;
}

Machine& Machine::reset(Profile profile) {
    // The old machine is kept alive: objects of the last run may still point into it.
    static auto* retired = new std::vector<Machine*>;
    startLibrariesOnce();
    if (g_machine) retired->push_back(g_machine);
    g_machine = new Machine(std::move(profile));
    return *g_machine;
}

// Gives a test a fresh machine whose time is virtual and whose end is an exception instead of a
// process exit. A ScriptError thrown inside poll() is caught there as a failed step, so a test
// that checks how a run ends needs its own handler.
Machine& Machine::resetForTest() {
    Profile profile = Profile::defaults();
    profile.set("clock.mode", "virtual");
    profile.set("automation.unanswered", "fail");
    Machine& m = reset(std::move(profile));
    m.automation().setWatchdogs(0, 0);
    m.automation().setExitHandler([](int code, std::string_view why) {
        throw ScriptError("run ended with " + std::to_string(code) + ": " + std::string(why));
    });
    return m;
}

// Uses up one matching planned fault and logs it; an empty result means the call should go on
// normally. The code is logged as unsigned hex, so -2 appears as 0xFFFFFFFE.
std::optional<int32_t> Machine::takeFault(std::string_view op, std::string_view args) {
    auto code = faults_.take(op, args);
    if (code) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08X", uint32_t(*code));
        record("fault",
               std::string(op) + " " + hex + (args.empty() ? "" : " ") + std::string(args));
    }
    return code;
}

// Waits for the earlier of the caller's due time and the script step's wake time, where 0 means
// none: 5000 and 3000 give 3000, 0 and 3000 also give 3000. True tells the caller to look again;
// false means that no host, script or due time can end the wait. A host gets the wait even when
// nothing is due.
bool Machine::idle(uint64_t dueUs) {
    const bool scriptRunning = automation_.scriptRunning();
    const uint64_t stepWake = scriptRunning ? automation_.script().wakeUs() : 0;
    uint64_t wake = dueUs;
    if (stepWake != 0) wake = wake == 0 ? stepWake : std::min(wake, stepWake);
    if (host_) {
        host_->wait(wake);
        return true;
    }
    const uint64_t now = clock_.nowUs();
    if (wake > now) {
        clock_.waitUntilUs(wake);
        return true;
    }
    // The due time has already come, so the caller can act without the clock moving.
    if (wake != 0) return true;
    if (!scriptRunning) return false;
    // A step waits for something the program may yet do; a condition that never comes true
    // times out.
    if (clock_.isVirtual())
        clock_.advanceUs(1000);
    else
        clock_.sleepMs(1);
    return true;
}

int Machine::addListener(std::function<void(MachineEvent)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Machine::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Works on a copy of the list: a listener removed during the event still receives it, and one
// added waits for the next event.
void Machine::notify(MachineEvent event) {
    const auto listeners = listeners_; // a listener may add or remove listeners
    for (const auto& [id, listener] : listeners) listener(event);
}

const Machine::Costs& Machine::costs() {
    // Each set() or erase() raises the revision, so a script's "set cost.fill_mbps 200" counts
    // from the next charge.
    if (!costs_ || costs_->revision != profile_.revision()) {
        static const char* const keys[] = {"cost.video_to_video_mbps", "cost.system_to_video_mbps",
                                           "cost.fill_mbps", "cost.gdi_mbps"};
        Costs c;
        c.revision = profile_.revision();
        // The order of the keys must match the Transfer values, which chargeTransfer uses as
        // indexes.
        for (int kind = 0; kind < 4; ++kind) c.transferMbps[kind] = profile_.number(keys[kind], 0);
        c.loopUs = std::max<int64_t>(0, profile_.number("cost.loop_us", 0));
        costs_ = c;
    }
    return *costs_;
}

// Adds a transfer's time to the virtual clock; a real clock moves by itself. Fractions are carried
// over, so small transfers are not lost: at 400 MB/s, 100 bytes cost 0.25 us, and the fourth such
// transfer moves the clock by 1 us. A rate of zero or less makes the transfer free.
void Machine::chargeTransfer(Transfer kind, int64_t bytes) {
    if (!clock_.isVirtual() || bytes <= 0) return;
    const int64_t mbps = costs().transferMbps[int(kind)];
    if (mbps <= 0) return;
    costCarryUs_ += double(bytes) / double(mbps); // bytes / (MB/s) is microseconds
    const uint64_t whole = uint64_t(costCarryUs_);
    costCarryUs_ -= double(whole);
    clock_.advanceUs(whole);
}

// Lets a program that loops on the virtual time without waiting make progress: at the default 50
// us, twenty turns make a millisecond.
void Machine::chargeLoopTurn() {
    if (!clock_.isVirtual()) return;
    clock_.advanceUs(uint64_t(costs().loopUs));
}

void Machine::poll() {
    // A step, listener or host pump that reaches another poll point returns here, so the script is
    // not run inside itself.
    if (polling_) return;
    // Cleared on every way out, also when a step or listener throws something else: the next
    // poll point must run the script again.
    struct Polling {
        bool& flag;
        explicit Polling(bool& f) : flag(f) { flag = true; }
        ~Polling() { flag = false; }
    };
    try {
        Polling polling(polling_);
        automation_.checkWatchdogs();
        if (host_) host_->pump();
        for (const auto& listener : pollListeners_) listener();
        automation_.script().run(*this);
    } catch (const ScriptError& e) {
        // The guard has already been destroyed here, so polling_ is false while the failure is
        // handled. Other exceptions pass through to poll()'s caller.
        automation_.scriptFailed(e);
    }
}

void Machine::registerSteps() {
    Script& script = automation_.script();
    script.registerStep("clock advance", [](Machine& m, const ScriptLine& line, StepState&) {
        if (!m.clock().isVirtual()) throw ScriptError("clock advance needs the virtual clock");
        // Word 2 is the first after the two-word verb. Milliseconds become microseconds, and the
        // advance can end the run through the watchdog hook before the step returns.
        m.clock().advanceUs(uint64_t(line.numberAt(2)) * 1000);
        return StepResult::Done;
    });
    // fault <op> <code> [count] ["filter"]: only calls whose arguments contain the filter count.
    script.registerStep("fault", [](Machine& m, const ScriptLine& line, StepState&) {
        if (line.words.size() < 3 || line.words.size() > 5)
            throw ScriptError("fault takes an operation, a code, a count and a filter");
        const int count = line.words.size() > 3 ? int(line.numberAt(3)) : 1;
        const std::string filter = line.words.size() > 4 ? line.words[4] : std::string();
        // Going through uint32_t lets a script write codes with the top bit set: 0xFFFFFFFE
        // becomes -2.
        m.faults().failNext(line.words[1], int32_t(uint32_t(line.numberAt(2))), count, filter);
        return StepResult::Done;
    });
    // set <key> <value>
    script.registerStep("set", [](Machine& m, const ScriptLine& line, StepState&) {
        if (line.words.size() != 3) throw ScriptError("set takes a key and a value");
        m.profile().set(line.words[1], line.words[2]);
        return StepResult::Done;
    });
    // wait frames <n>: n more frames reach the screen.
    script.registerStep("wait frames", [](Machine& m, const ScriptLine& line, StepState& state) {
        // The first try stores the starting count and later tries compare with it: "wait frames 2"
        // begun at 5 is done at 7. The any_cast needs presentCount() to return exactly uint64_t.
        if (!state.data.has_value()) state.data = m.display().presentCount();
        return m.display().presentCount() >=
                       std::any_cast<uint64_t>(state.data) + uint64_t(line.numberAt(2))
                   ? StepResult::Done
                   : StepResult::Wait;
    });
    script.registerStep("lose-surfaces", [](Machine& m, const ScriptLine& line, StepState&) {
        const bool all = line.words.size() > 1 && line.words[1] == "all";
        m.notify(all ? MachineEvent::AllSurfacesLost : MachineEvent::VideoSurfacesLost);
        return StepResult::Done;
    });
    script.registerStep("take-display", [](Machine& m, const ScriptLine&, StepState&) {
        m.display().takeDisplay();
        return StepResult::Done;
    });
    script.registerStep("give-display", [](Machine& m, const ScriptLine&, StepState&) {
        m.display().giveDisplay();
        return StepResult::Done;
    });
    script.registerStep("focus-loss", [](Machine& m, const ScriptLine&, StepState&) {
        m.display().loseFocus();
        return StepResult::Done;
    });
    script.registerStep("focus-gain", [](Machine& m, const ScriptLine&, StepState&) {
        m.display().gainFocus();
        return StepResult::Done;
    });
}

} // namespace standin::machine
