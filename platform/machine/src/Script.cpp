/*
 * Parses an input script into lines of words and carries them out step by step on a machine. run()
 * is called again and again: it goes through steps until one has to wait, and the next call tries
 * that step again with the same state. Handlers come from the script's own table first, then from
 * a table shared by the process. Some verbs also wait until the program shows a window.
 */
#include "machine/Script.h"

#include "machine/Machine.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace standin::machine {
namespace {

using StepTable = std::map<std::string, StepHandler, std::less<>>;

StepTable& globalSteps() {
    // Created on first use, so steps may be registered during static initialization in whatever
    // order files start.
    static auto* steps = new StepTable;
    return *steps;
}

std::set<std::string, std::less<>>& programWindowSteps() {
    static auto* verbs = new std::set<std::string, std::less<>>;
    return *verbs;
}

// The entry of the line's verb: its first two words where a step has them, else its first word.
template <typename Table> auto findVerb(const Table& table, const ScriptLine& line) {
    // Trying two words first lets "clock advance" win over a step named "clock". The line must
    // have a word, which parse() ensures.
    if (line.words.size() >= 2) {
        if (auto it = table.find(line.words[0] + " " + line.words[1]); it != table.end()) return it;
    }
    return table.find(line.words[0]);
}

const StepHandler* find(const StepTable& table, const ScriptLine& line) {
    auto it = findVerb(table, line);
    return it == table.end() ? nullptr : &it->second;
}

bool needsProgramWindow(const ScriptLine& line) {
    return findVerb(programWindowSteps(), line) != programWindowSteps().end();
}

} // namespace

int64_t ScriptLine::numberAt(size_t index) const {
    if (index >= words.size()) throw ScriptError("a number is missing");
    const std::string& w = words[index];
    char* end = nullptr;
    const long long n = std::strtoll(w.c_str(), &end, 0);
    if (w.empty() || *end != '\0') throw ScriptError("'" + w + "' is not a number");
    return n;
}

void ScriptLine::expectWords(size_t count, std::string_view usage) const {
    if (words.size() != count) throw ScriptError("usage: " + std::string(usage));
}

void registerSteps(std::initializer_list<Step> steps) {
    for (const Step& step : steps) globalSteps().insert_or_assign(std::string(step.verb), step.run);
}

void registerProgramWindowSteps(std::initializer_list<Step> steps) {
    registerSteps(steps);
    // The set is separate from the handlers, so the window rule also holds when a script registers
    // its own handler for the verb.
    for (const Step& step : steps) programWindowSteps().emplace(step.verb);
}

// Splits lines into words, counting blank and comment lines too so that messages give the file's
// own line numbers. A '#' starts a comment only where a word could begin: a#b is one word.
std::vector<ScriptLine> Script::parse(std::string_view text) {
    std::vector<ScriptLine> lines;
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        ScriptLine line{number, std::string(raw), {}};
        size_t i = 0;
        while (i < raw.size()) {
            if (raw[i] == ' ' || raw[i] == '\t') {
                ++i;
                continue;
            }
            if (raw[i] == '#') break;
            std::string word;
            if (raw[i] == '"') {
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    const char c = raw[i++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    if (c == '\\' && i < raw.size()) {
                        const char e = raw[i++];
                        // Only n and t have a special meaning; another escaped character stands
                        // for itself, which is how a quote or backslash gets into a quoted word.
                        word += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    } else {
                        word += c;
                    }
                }
                if (!closed)
                    throw ScriptError("script line " + std::to_string(number) +
                                      ": a quoted text is not closed");
            } else {
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') word += raw[i++];
            }
            line.words.push_back(std::move(word));
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
        // Text that ends in a newline has one more, empty line, dropped above for having no words.
        if (end == text.size()) break;
    }
    return lines;
}

void Script::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError("cannot read the input script " + path);
    std::ostringstream text;
    text << in.rdbuf();
    loadText(text.str());
}

void Script::loadText(std::string_view text) {
    // If parsing throws, the previous script and its position are left as they were.
    lines_ = parse(text);
    next_ = 0;
    started_ = false;
}

void Script::registerStep(std::string_view verb, StepHandler handler) {
    handlers_.insert_or_assign(std::string(verb), std::move(handler));
}

const StepHandler* Script::handlerFor(const ScriptLine& line) const {
    if (const StepHandler* own = find(handlers_, line)) return own;
    return find(globalSteps(), line);
}

void Script::run(Machine& machine) {
    while (!finished()) {
        // Refers into lines_, so a handler must not load another script while it runs.
        const ScriptLine& line = lines_[next_];
        if (!started_) {
            // Done once per step, not per try: the timeout counts from here, time spent waiting
            // for the window included, and the log gets one record.
            state_ = StepState{machine.clock().nowUs(), 0, {}};
            started_ = true;
            machine.record("script", std::to_string(line.number) + " " + quoted(line.text));
        }
        const StepHandler* handler = handlerFor(line);
        if (!handler) throw ScriptError("this program cannot carry out this step");
        const bool ready = !needsProgramWindow(line) || machine.input().programShowsWindow();
        if (!ready || (*handler)(machine, line, state_) == StepResult::Wait) {
            const int64_t timeoutMs = machine.profile().number("automation.step_timeout_ms");
            // The limit itself is still allowed: with 60000 ms, the step fails only after more
            // than 60,000,000 us. Time is checked after a try, so a step that comes true late
            // still succeeds.
            if (machine.clock().nowUs() - state_.startUs > uint64_t(timeoutMs) * 1000)
                throw ScriptError("the step did not come true within " + std::to_string(timeoutMs) +
                                  " ms");
            return;
        }
        // Reached only when the step is done; a step that throws stays the current one.
        ++next_;
        started_ = false;
    }
}

} // namespace standin::machine
