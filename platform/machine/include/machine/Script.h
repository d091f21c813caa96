#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace standin::machine {

class Machine;

// One line of an input script, split into words; a double-quoted word keeps its spaces
// (\" and \\ escape inside quotes).
struct ScriptLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;

    // Word index as a decimal or 0x number; throws ScriptError when it is missing or no number.
    int64_t numberAt(size_t index) const;
    // Throws ScriptError with the usage text unless the line has exactly count words.
    void expectWords(size_t count, std::string_view usage) const;
};

// Where a running step keeps what it needs between poll points.
struct StepState {
    uint64_t startUs = 0; // machine time when the step began
    uint64_t wakeUs = 0;  // when the step is next worth trying on an idle machine (0: on events)
    std::any data;
};

enum class StepResult { Done, Wait };

// A step that cannot be carried out throws ScriptError; the run stops naming the line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using StepHandler = std::function<StepResult(Machine&, const ScriptLine&, StepState&)>;

// The input script of a headless run: steps carried out in order when the program starts (before
// its own code) and at its poll points (message polls, idle turns, modal loops, console-key
// tests, sleeps). A step may wait for its condition, up to automation.step_timeout_ms of machine
// time.
class Script {
public:
    static std::vector<ScriptLine> parse(std::string_view text);

    void loadFile(const std::string& path);
    void loadText(std::string_view text);

    // verb is the first word, or the first two words ("wait ms") where steps share a first word.
    // A step of this script only (tests); layers register theirs with registerSteps below.
    void registerStep(std::string_view verb, StepHandler handler);

    // Carries out steps until one waits or the script ends. Throws ScriptError for a failed step.
    void run(Machine& machine);

    bool loaded() const { return !lines_.empty(); }
    bool finished() const { return next_ >= lines_.size(); }
    // The wake time of the waiting step, or 0.
    uint64_t wakeUs() const { return finished() ? 0 : state_.wakeUs; }
    const ScriptLine* current() const { return finished() ? nullptr : &lines_[next_]; }

private:
    const StepHandler* handlerFor(const ScriptLine& line) const;

    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    bool started_ = false;
    StepState state_;
    std::map<std::string, StepHandler, std::less<>> handlers_;
};

// A step every script can use, served by a layer: its verb and what carries it out. Each file
// that implements a facility keeps its steps as constants; the layer's start-up registers them,
// so a program has exactly the steps of the layers it links.
struct Step {
    using Function = StepResult (*)(Machine&, const ScriptLine&, StepState&);
    constexpr Step(std::string_view name, Function function) : verb(name), run(function) {}
    std::string_view verb;
    Function run;
};
void registerSteps(std::initializer_list<Step> steps);
// Steps that act on the program's windows or give it input: they wait until the program shows a
// window, since the script starts before the program's own code runs.
void registerProgramWindowSteps(std::initializer_list<Step> steps);

} // namespace standin::machine
