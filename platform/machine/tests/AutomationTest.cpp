/*
 * Runs a machine into each of four endings and checks the exit code and the reason. Every case
 * gets a fresh machine from endOf(), whose exit handler throws the result out of the run instead
 * of leaving the process.
 */
#include "machine/Machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace standin::machine;

namespace {

// How a run ended, thrown by the exit handler past every poll point (a ScriptError would be
// taken for a failed step).
struct RunEnded {
    int code;
    std::string why;
};

RunEnded endOf(const std::function<void(Machine&)>& run) {
    Machine& m = Machine::resetForTest();
    m.automation().setExitHandler([](int code, std::string_view why) {
        throw RunEnded{code, std::string(why)};
    });
    try {
        run(m);
    } catch (const RunEnded& ended) {
        const std::string last = m.log().recordsOf("script").back().text;
        // A search from position 0 is a prefix test; the space after the code keeps 7 from
        // matching 70. The end record must be logged before the exit handler is called.
        EXPECT_EQ(last.rfind("end " + std::to_string(ended.code) + " ", 0), 0u) << last;
        return ended;
    }
    // Reached when the run returns normally, also after a failed ASSERT inside a case, which
    // leaves only its lambda.
    ADD_FAILURE() << "the run went on";
    return {};
}

} // namespace

TEST(Automation, EachWayARunEndsHasItsCode) {
    const struct {
        const char* name;
        std::function<void(Machine&)> run;
        int code;
        const char* why;
    } cases[] = {
        {"quit",
         [](Machine& m) {
             m.automation().script().loadText("quit 7\n");
             m.poll();
         },
         7, "quit by the script"},
        {"machine-time watchdog",
         [](Machine& m) {
             m.automation().setWatchdogs(1000, 0);
             // The first step lands exactly on the limit and is allowed; the second reaches 1001
             // ms and ends the run.
             m.automation().script().loadText("clock advance 1000\nclock advance 1\n");
             m.poll();
         },
         Automation::kExitWatchdog, "machine time passed STANDIN_MAX_MS=1000"},
        {"stall",
         [](Machine& m) {
             ASSERT_FALSE(m.idle(0)) << "no script, no host, nothing due";
             m.automation().stall("GetMessageA");
         },
         Automation::kExitStalled, "while the program waits in GetMessageA"},
        {"failed step",
         [](Machine& m) {
             // No handler has this verb, so poll() turns the ScriptError into an exit.
             m.automation().script().loadText("frobnicate\n");
             m.poll();
         },
         Automation::kExitScriptFailed, "script line 1 (frobnicate)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunEnded ended = endOf(c.run);
        EXPECT_EQ(ended.code, c.code);
        EXPECT_NE(ended.why.find(c.why), std::string::npos) << ended.why;
    }
}
