/*
 * Runs a program without a person: it sets up the script's general steps, keeps queued answers and
 * console keys for the program to take, and decides how a run ends. Steps queue input or wait on
 * the clock or the event log, and a waiting step is tried again at later poll points. Failed
 * steps, watchdogs, stalls and quit all end in terminate, which does not return. A program that
 * ends by itself goes through programEnded instead, which turns its exit code into the result of
 * the run.
 */
#include "machine/Automation.h"

#include "Environment.h"
#include "machine/Machine.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace standin::machine {

Automation::Automation(Machine& machine)
    : machine_(machine), maxMs_(envNumber("STANDIN_MAX_MS")),
      maxRealMs_(envNumber("STANDIN_MAX_REAL_MS")), realStart_(std::chrono::steady_clock::now()) {
    // The steps must be in place before a script runs, since a script line finds its handler by
    // verb.
    registerSteps();
}

// A kind asked for the first time gets an empty queue, so callers can push to or test the result
// without checking that the kind exists.
std::deque<std::vector<std::string>>& Automation::answers(std::string_view kind) {
    auto it = answers_.find(kind);
    if (it == answers_.end())
        it = answers_.emplace(std::string(kind), std::deque<std::vector<std::string>>{}).first;
    return it->second;
}

void Automation::scriptFailed(const ScriptError& error) {
    // The failed step is still the current one, which gives the message its line number and text.
    // With no current line the error text stands alone.
    const ScriptLine* line = script_.current();
    terminate(kExitScriptFailed, line ? "script line " + std::to_string(line->number) + " (" +
                                            line->text + "): " + error.what()
                                      : std::string(error.what()));
}

// Restarts the count of real time, but not that of machine time, which is compared with the
// clock's full reading. A limit of 0 or less turns its watchdog off.
void Automation::setWatchdogs(int64_t maxMs, int64_t maxRealMs) {
    maxMs_ = maxMs;
    maxRealMs_ = maxRealMs;
    realStart_ = std::chrono::steady_clock::now();
}

void Automation::checkWatchdogs() {
    // The division drops part milliseconds: with a limit of 1000 the run ends once the clock
    // reaches 1,001,000 us, not at 1,000,001.
    if (maxMs_ > 0 && machine_.clock().nowUs() / 1000 > uint64_t(maxMs_))
        terminate(kExitWatchdog, "machine time passed STANDIN_MAX_MS=" + std::to_string(maxMs_));
    if (maxRealMs_ > 0 &&
        std::chrono::steady_clock::now() - realStart_ > std::chrono::milliseconds(maxRealMs_))
        terminate(kExitWatchdog,
                  "real time passed STANDIN_MAX_REAL_MS=" + std::to_string(maxRealMs_));
}

void Automation::terminate(int code, std::string_view why) {
    // The end is recorded and flushed first, so the log is complete even when a dump fails or the
    // exit handler leaves by throwing. If the handler returns, the process still exits with code.
    machine_.record("script", "end " + std::to_string(code) + " " + quoted(why));
    machine_.log().flush();
    const std::string stem = env("STANDIN_FAILURE_DUMP");
    if (!stem.empty())
        for (const auto& dump : failureDumps()) dump(machine_, stem);
    if (exitHandler_) exitHandler_(code, why);
    std::cerr << "stand-in: " << why << "\n";
    std::exit(code);
}

// Returns the exit code for the process rather than ending it. With the script waiting at "expect
// exit 3", a program ending with 3 yields 3 and one ending with 4 yields kExitScriptFailed; ending
// at another unfinished step is a failure too, whatever the code.
int Automation::programEnded(int code) {
    if (!scriptRunning()) return code;
    const ScriptLine* line = script_.current();
    if (line->words.size() == 3 && line->words[0] == "expect" && line->words[1] == "exit") {
        if (line->numberAt(2) == code) {
            machine_.record("script", "exit " + std::to_string(code) + " as expected");
            return code;
        }
        machine_.record("script", "end " + std::to_string(kExitScriptFailed) + " exit " +
                                      std::to_string(code) + " instead of " + line->words[2]);
        std::cerr << "stand-in: the program ended with " << code << ", the script expected "
                  << line->words[2] << "\n";
        return kExitScriptFailed;
    }
    machine_.record("script", "end " + std::to_string(kExitScriptFailed) +
                                  " program ended at line " + std::to_string(line->number));
    std::cerr << "stand-in: the program ended with " << code << " before script line "
              << line->number << " (" << line->text << ")\n";
    return kExitScriptFailed;
}

void Automation::stall(std::string_view where) {
    machine_.record("stall", where);
    terminate(kExitStalled,
              "nothing can happen any more while the program waits in " + std::string(where));
}

void Automation::registerSteps() {
    // wait ms <n>: machine time passes (at once on the virtual clock when the program idles).
    script_.registerStep("wait ms", [](Machine& m, const ScriptLine& line, StepState& state) {
        // Counted from the start of the step, so repeated polls do not push the end back: begun at
        // 2,000,000 us, "wait ms 50" is done at 2,050,000. The wake time tells an idle machine how
        // far it can move on.
        const uint64_t until = state.startUs + uint64_t(line.numberAt(2)) * 1000;
        state.wakeUs = until;
        return m.clock().nowUs() >= until ? StepResult::Done : StepResult::Wait;
    });
    // console-key [c]: a key waits on the console (a space when none is named).
    script_.registerStep("console-key", [](Machine& m, const ScriptLine& line, StepState&) {
        const std::string key = line.words.size() > 1 ? line.words[1] : " ";
        if (key.size() != 1) throw ScriptError("console-key takes one character");
        m.automation().consoleKeys().push_back(key[0]);
        return StepResult::Done;
    });
    // answer <kind> <words...>: what a person would answer to the next box, file dialog, ...
    script_.registerStep("answer", [](Machine& m, const ScriptLine& line, StepState&) {
        if (line.words.size() < 3) throw ScriptError("answer takes a kind and an answer");
        m.automation()
            .answers(line.words[1])
            .emplace_back(line.words.begin() + 2, line.words.end());
        return StepResult::Done;
    });
    // wait log "<text>": a record whose category and fields contain text, after the record an
    // earlier wait log matched. The script's own records (its lines hold the text too) are no
    // match.
    script_.registerStep("wait log", [](Machine& m, const ScriptLine& line, StepState& state) {
        line.expectWords(3, "wait log \"<text>\"");
        // The cursor is shared by all "wait log" steps and moves only on a match. A step's first
        // poll searches from it, so a record written before the step began can still match.
        uint64_t& cursor = m.automation().logCursor_;
        // Records up to this number were looked at by an earlier poll of the step.
        const uint64_t seen = state.data.has_value() ? std::any_cast<uint64_t>(state.data) : 0;
        const auto found = m.log().find(std::max(seen, cursor), line.words[2], "script");
        // Remembers how far this poll looked, so the next one searches just the newer records.
        state.data = m.log().count();
        if (!found) return StepResult::Wait;
        cursor = *found;
        return StepResult::Done;
    });
    // expect exit <code>: the program ends by itself with code (see programEnded).
    script_.registerStep("expect exit", [](Machine&, const ScriptLine& line, StepState&) {
        line.expectWords(3, "expect exit <code>");
        // Called for its check alone: a code that is no number fails the script here, not when the
        // program ends. The step never reports Done, which keeps the script at this line for
        // programEnded to find.
        line.numberAt(2);
        return StepResult::Wait;
    });
    // The return type is spelled out because the body has no return statement to deduce it from.
    // Without a code the run ends with 0.
    script_.registerStep("quit", [](Machine& m, const ScriptLine& line, StepState&) -> StepResult {
        m.automation().terminate(line.words.size() > 1 ? int(line.numberAt(1)) : 0,
                                 "quit by the script");
    });
}

} // namespace standin::machine
