#pragma once
#include "machine/Script.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace standin::machine {

class Machine;

// What drives a run of the machine from outside, in place of a person: the input script, the
// answers it queues, the keys it puts on the console, the watchdogs, and how the run ends.
class Automation {
public:
    // The watchdogs come from STANDIN_MAX_MS and STANDIN_MAX_REAL_MS.
    explicit Automation(Machine& machine);
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    Script& script() { return script_; }
    // A script is loaded and has steps left.
    bool scriptRunning() const { return script_.loaded() && !script_.finished(); }
    // A poll point failed with error (a step that could not be carried out): the run ends with
    // kExitScriptFailed, naming the script line that stood.
    [[noreturn]] void scriptFailed(const ScriptError& error);

    // Keys waiting on the console (scripted). They stay until the program reads them.
    std::deque<char>& consoleKeys() { return consoleKeys_; }

    // Answers the script queued for what a person would answer (kind "box", "file", ...), in
    // order: "answer box Yes" queues {"Yes"} for the next message box.
    std::deque<std::vector<std::string>>& answers(std::string_view kind);

    // Limits of machine and real time in milliseconds (0: none); a run that passes one ends
    // with kExitWatchdog.
    void setWatchdogs(int64_t maxMs, int64_t maxRealMs);
    void checkWatchdogs();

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
    // Added once a process by the start-ups, for every machine: kept for the process.
    static std::vector<FailureDump>& failureDumps() {
        static auto* dumps = new std::vector<FailureDump>;
        return *dumps;
    }
    void registerSteps();

    Machine& machine_;
    Script script_;
    uint64_t logCursor_ = 0; // the number of the record the last "wait log" matched
    std::deque<char> consoleKeys_;
    std::map<std::string, std::deque<std::vector<std::string>>, std::less<>> answers_;
    std::function<void(int, std::string_view)> exitHandler_;
    int64_t maxMs_ = 0;
    int64_t maxRealMs_ = 0;
    std::chrono::steady_clock::time_point realStart_;
};

} // namespace standin::machine
