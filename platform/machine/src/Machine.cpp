#include "machine/Machine.h"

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
    started = true;
    startLinkedLibraries();
}

std::vector<std::function<void()>>& resetHooks() {
    static auto* hooks = new std::vector<std::function<void()>>;
    return *hooks;
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

int64_t envNumber(const char* name) {
    const std::string v = env(name);
    if (v.empty()) return 0;
    char* end = nullptr;
    const long long n = std::strtoll(v.c_str(), &end, 10);
    if (*end != '\0' || n < 0) throw std::runtime_error(std::string(name) + " is not a number");
    return n;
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
        Profile profile = Profile::defaults();
        if (const std::string path = env("STANDIN_PROFILE"); !path.empty()) profile.loadFile(path);
        if (const std::string set = env("STANDIN_SET"); !set.empty()) profile.applyOverrides(set);
        if (const std::string clock = env("STANDIN_CLOCK"); !clock.empty())
            profile.set("clock.mode", clock);
        if (const std::string mda = env("STANDIN_MDA"); !mda.empty()) profile.set("mda.file", mda);
        Machine* m = make(std::move(profile));
        if (const std::string log = env("STANDIN_LOG"); !log.empty()) m->log().openFile(log);
        if (const std::string script = env("STANDIN_SCRIPT"); !script.empty())
            m->script().loadFile(script);
        return m;
    } catch (const std::exception& e) {
        std::cerr << "stand-in machine: " << e.what() << "\n";
        std::exit(2);
    }
}

} // namespace

Machine::Machine(Profile profile)
    : profile_(std::move(profile)),
      clock_(clockMode(profile_), uint32_t(profile_.number("clock.start_ms"))), display_(*this),
      input_(*this), realStart_(std::chrono::steady_clock::now()) {
    maxMs_ = envNumber("STANDIN_MAX_MS");
    maxRealMs_ = envNumber("STANDIN_MAX_REAL_MS");
    clock_.setOnAdvance([this] { checkWatchdogs(); });
    registerSteps();
}

Machine& Machine::current() {
    if (!g_machine) {
        startLibrariesOnce();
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
    for (const auto& hook : resetHooks()) hook();
    return *g_machine;
}

Machine& Machine::resetForTest() {
    Profile profile = Profile::defaults();
    profile.set("clock.mode", "virtual");
    profile.set("automation.unanswered", "fail");
    Machine& m = reset(std::move(profile));
    m.maxMs_ = 0;
    m.maxRealMs_ = 0;
    m.setExitHandler([](int code, std::string_view why) {
        throw ScriptError("run ended with " + std::to_string(code) + ": " + std::string(why));
    });
    return m;
}

void Machine::onReset(std::function<void()> hook) {
    resetHooks().push_back(std::move(hook));
}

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

std::deque<std::vector<std::string>>& Machine::answers(std::string_view kind) {
    auto it = answers_.find(kind);
    if (it == answers_.end())
        it = answers_.emplace(std::string(kind), std::deque<std::vector<std::string>>{}).first;
    return it->second;
}

std::optional<std::vector<std::string>> Machine::awaitAnswer(std::string_view kind) {
    auto& queue = answers(kind);
    for (;;) {
        poll();
        if (!queue.empty()) {
            auto answer = std::move(queue.front());
            queue.pop_front();
            return answer;
        }
        // Only the script answers; a person answers on the host's own surface.
        if (!script_.loaded() || script_.finished()) return std::nullopt;
        idle(0);
    }
}

bool Machine::idle(uint64_t dueUs) {
    const bool scriptRunning = script_.loaded() && !script_.finished();
    uint64_t wake = dueUs;
    if (scriptRunning && script_.wakeUs() != 0)
        wake = wake == 0 ? script_.wakeUs() : std::min(wake, script_.wakeUs());
    if (host_) {
        host_->wait(wake);
        return true;
    }
    const uint64_t now = clock_.nowUs();
    if (wake > now) {
        clock_.waitUntilUs(wake);
        return true;
    }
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

void Machine::stall(std::string_view where) {
    record("stall", where);
    terminate(kExitStalled,
              "nothing can happen any more while the program waits in " + std::string(where));
}

int Machine::programEnded(int code) {
    if (!script_.loaded() || script_.finished()) return code;
    const ScriptLine* line = script_.current();
    if (line->words.size() == 3 && line->words[0] == "expect" && line->words[1] == "exit") {
        if (line->numberAt(2) == code) {
            record("script", "exit " + std::to_string(code) + " as expected");
            return code;
        }
        record("script", "end " + std::to_string(kExitScriptFailed) + " exit " +
                             std::to_string(code) + " instead of " + line->words[2]);
        std::cerr << "stand-in: the program ended with " << code << ", the script expected "
                  << line->words[2] << "\n";
        return kExitScriptFailed;
    }
    record("script", "end " + std::to_string(kExitScriptFailed) + " program ended at line " +
                         std::to_string(line->number));
    std::cerr << "stand-in: the program ended with " << code << " before script line "
              << line->number << " (" << line->text << ")\n";
    return kExitScriptFailed;
}

int Machine::addListener(std::function<void(MachineEvent)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Machine::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Machine::notify(MachineEvent event) {
    const auto listeners = listeners_; // a listener may add or remove listeners
    for (const auto& [id, listener] : listeners) listener(event);
}

const Machine::Costs& Machine::costs() {
    if (!costs_ || costs_->revision != profile_.revision()) {
        static const char* const keys[] = {"cost.video_to_video_mbps", "cost.system_to_video_mbps",
                                           "cost.fill_mbps", "cost.gdi_mbps"};
        Costs c;
        c.revision = profile_.revision();
        for (int kind = 0; kind < 4; ++kind) c.transferMbps[kind] = profile_.number(keys[kind], 0);
        c.loopUs = std::max<int64_t>(0, profile_.number("cost.loop_us", 0));
        costs_ = c;
    }
    return *costs_;
}

void Machine::chargeTransfer(Transfer kind, int64_t bytes) {
    if (!clock_.isVirtual() || bytes <= 0) return;
    const int64_t mbps = costs().transferMbps[int(kind)];
    if (mbps <= 0) return;
    costCarryUs_ += double(bytes) / double(mbps); // bytes / (MB/s) is microseconds
    const uint64_t whole = uint64_t(costCarryUs_);
    costCarryUs_ -= double(whole);
    clock_.advanceUs(whole);
}

void Machine::chargeLoopTurn() {
    if (!clock_.isVirtual()) return;
    clock_.advanceUs(uint64_t(costs().loopUs));
}

void Machine::poll() {
    if (polling_) return;
    polling_ = true;
    try {
        checkWatchdogs();
        if (host_) host_->pump();
        for (const auto& listener : pollListeners_) listener();
        script_.run(*this);
    } catch (const ScriptError& e) {
        polling_ = false;
        const ScriptLine* line = script_.current();
        terminate(kExitScriptFailed, line ? "script line " + std::to_string(line->number) + " (" +
                                                line->text + "): " + e.what()
                                          : std::string(e.what()));
    }
    polling_ = false;
}

void Machine::terminate(int code, std::string_view why) {
    record("script", "end " + std::to_string(code) + " " + quoted(why));
    log_.flush();
    const std::string stem = env("STANDIN_FAILURE_DUMP");
    if (!stem.empty())
        for (const auto& dump : failureDumps()) dump(*this, stem);
    if (exitHandler_) exitHandler_(code, why);
    std::cerr << "stand-in: " << why << "\n";
    std::exit(code);
}

void Machine::checkWatchdogs() {
    if (maxMs_ > 0 && clock_.nowUs() / 1000 > uint64_t(maxMs_))
        terminate(kExitWatchdog, "machine time passed STANDIN_MAX_MS=" + std::to_string(maxMs_));
    if (maxRealMs_ > 0 &&
        std::chrono::steady_clock::now() - realStart_ > std::chrono::milliseconds(maxRealMs_))
        terminate(kExitWatchdog,
                  "real time passed STANDIN_MAX_REAL_MS=" + std::to_string(maxRealMs_));
}

void Machine::registerSteps() {
    // wait ms <n>: machine time passes (at once on the virtual clock when the program idles).
    script_.registerStep("wait ms", [](Machine& m, const ScriptLine& line, StepState& state) {
        const uint64_t until = state.startUs + uint64_t(line.numberAt(2)) * 1000;
        state.wakeUs = until;
        return m.clock().nowUs() >= until ? StepResult::Done : StepResult::Wait;
    });
    // console-key [c]: a key waits on the console (a space when none is named).
    script_.registerStep("console-key", [](Machine& m, const ScriptLine& line, StepState&) {
        const std::string key = line.words.size() > 1 ? line.words[1] : " ";
        if (key.size() != 1) throw ScriptError("console-key takes one character");
        m.consoleKeys().push_back(key[0]);
        return StepResult::Done;
    });
    script_.registerStep("clock advance", [](Machine& m, const ScriptLine& line, StepState&) {
        if (!m.clock().isVirtual()) throw ScriptError("clock advance needs the virtual clock");
        m.clock().advanceUs(uint64_t(line.numberAt(2)) * 1000);
        return StepResult::Done;
    });
    // fault <op> <code> [count] ["filter"]: only calls whose arguments contain the filter count.
    script_.registerStep("fault", [](Machine& m, const ScriptLine& line, StepState&) {
        if (line.words.size() < 3 || line.words.size() > 5)
            throw ScriptError("fault takes an operation, a code, a count and a filter");
        const int count = line.words.size() > 3 ? int(line.numberAt(3)) : 1;
        const std::string filter = line.words.size() > 4 ? line.words[4] : std::string();
        m.faults().failNext(line.words[1], int32_t(uint32_t(line.numberAt(2))), count, filter);
        return StepResult::Done;
    });
    // set <key> <value>
    script_.registerStep("set", [](Machine& m, const ScriptLine& line, StepState&) {
        if (line.words.size() != 3) throw ScriptError("set takes a key and a value");
        m.profile().set(line.words[1], line.words[2]);
        return StepResult::Done;
    });
    // answer <kind> <words...>: what a person would answer to the next box, file dialog, ...
    script_.registerStep("answer", [](Machine& m, const ScriptLine& line, StepState&) {
        if (line.words.size() < 3) throw ScriptError("answer takes a kind and an answer");
        m.answers(line.words[1]).emplace_back(line.words.begin() + 2, line.words.end());
        return StepResult::Done;
    });
    // wait frames <n>: n more frames reach the screen.
    script_.registerStep("wait frames", [](Machine& m, const ScriptLine& line, StepState& state) {
        if (!state.data.has_value()) state.data = m.display().presentCount();
        return m.display().presentCount() >=
                       std::any_cast<uint64_t>(state.data) + uint64_t(line.numberAt(2))
                   ? StepResult::Done
                   : StepResult::Wait;
    });
    // wait log "<text>": a record whose category and fields contain text, after the record an
    // earlier wait log matched. The script's own records (its lines hold the text too) are no
    // match.
    script_.registerStep("wait log", [](Machine& m, const ScriptLine& line, StepState& state) {
        line.expectWords(3, "wait log \"<text>\"");
        // Records up to this number were looked at by an earlier poll of the step.
        const uint64_t seen = state.data.has_value() ? std::any_cast<uint64_t>(state.data) : 0;
        const auto found = m.log().find(std::max(seen, m.logCursor_), line.words[2], "script");
        state.data = m.log().count();
        if (!found) return StepResult::Wait;
        m.logCursor_ = *found;
        return StepResult::Done;
    });
    // expect exit <code>: the program ends by itself with code (see programEnded).
    script_.registerStep("expect exit", [](Machine&, const ScriptLine& line, StepState&) {
        line.expectWords(3, "expect exit <code>");
        line.numberAt(2);
        return StepResult::Wait;
    });
    script_.registerStep("lose-surfaces", [](Machine& m, const ScriptLine& line, StepState&) {
        const bool all = line.words.size() > 1 && line.words[1] == "all";
        m.notify(all ? MachineEvent::AllSurfacesLost : MachineEvent::VideoSurfacesLost);
        return StepResult::Done;
    });
    script_.registerStep("take-display", [](Machine& m, const ScriptLine&, StepState&) {
        m.display().takeDisplay();
        return StepResult::Done;
    });
    script_.registerStep("give-display", [](Machine& m, const ScriptLine&, StepState&) {
        m.display().giveDisplay();
        return StepResult::Done;
    });
    script_.registerStep("focus-loss", [](Machine& m, const ScriptLine&, StepState&) {
        m.display().loseFocus();
        return StepResult::Done;
    });
    script_.registerStep("focus-gain", [](Machine& m, const ScriptLine&, StepState&) {
        m.display().gainFocus();
        return StepResult::Done;
    });
    script_.registerStep("quit", [](Machine& m, const ScriptLine& line, StepState&) -> StepResult {
        m.terminate(line.words.size() > 1 ? int(line.numberAt(1)) : 0, "quit by the script");
    });
}

} // namespace standin::machine
