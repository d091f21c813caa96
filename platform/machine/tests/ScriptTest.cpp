/*
 * Checks the automation script from parsing to its end, together with the faults it can inject.
 * Loading text only queues the steps; each poll carries them out in order until one has to wait,
 * and a later poll takes up there again. The tests therefore move the clock, present frames or add
 * log records between polls, and then look at the console keys and the log to see how far the
 * script came.
 */
#include "machine/Machine.h"

#include <gtest/gtest.h>

using namespace standin::machine;

TEST(Script, ParsesWordsQuotesAndComments) {
    const auto lines = Script::parse("# comment\n\nmenu \"File>Save As...\"  # trailing\n"
                                     "type \"say \\\"hi\\\"\"\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"menu", "File>Save As..."}));
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"type", "say \"hi\""}));
    // A missing closing quote already fails in the parser, before any step runs.
    EXPECT_THROW(Script::parse("type \"open"), ScriptError);
}

TEST(Script, StepsRunInOrderAtPollPointsAndWaitOnTheClock) {
    Machine& m = Machine::resetForTest();
    m.automation().script().loadText("wait ms 500\nconsole-key x\nwait ms 100\nconsole-key\n");
    m.poll();
    EXPECT_TRUE(m.automation().consoleKeys().empty());
    EXPECT_EQ(m.automation().script().wakeUs(), 500'000u);
    m.clock().sleepMs(499);
    m.poll();
    EXPECT_TRUE(m.automation().consoleKeys().empty());
    // 499 + 1 ms reaches the wake time exactly, which is enough. The second wait starts only at
    // this poll, so it ends at 600 ms.
    m.clock().sleepMs(1);
    m.poll();
    ASSERT_EQ(m.automation().consoleKeys().size(), 1u);
    EXPECT_EQ(m.automation().consoleKeys().front(), 'x');
    m.clock().sleepMs(100);
    m.poll();
    EXPECT_EQ(m.automation().consoleKeys().size(), 2u);
    EXPECT_TRUE(m.automation().script().finished());
    EXPECT_EQ(m.log().recordsOf("script").size(), 4u);
}

TEST(Script, AFailingStepEndsTheRunNamingItsLine) {
    Machine& m = Machine::resetForTest();
    m.automation().script().loadText("wait ms 10\nfrobnicate now\n");
    m.poll();
    m.clock().sleepMs(10);
    try {
        m.poll();
        FAIL() << "an unknown step was carried out";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("script line 2 (frobnicate now)"), std::string::npos)
            << e.what();
    }
}

TEST(Script, AnExecutableHasTheStepsOfTheLibrariesItLinksAndNoOthers) {
    Machine& m = Machine::resetForTest();
    // The machine's own step: it waits for the program's window.
    m.automation().script().loadText("key Escape down\n");
    // No sink is set, so the step has no window to act on and waits; an unknown step would have
    // thrown here.
    EXPECT_NO_THROW(m.poll());
    for (const char* upper : {"wait window", "dump screen s.bmp", "remove-library ddraw.dll"}) {
        // A new machine for each step keeps the failed script before it from deciding the result.
        Machine& fresh = Machine::resetForTest();
        fresh.automation().script().loadText(upper);
        EXPECT_THROW(fresh.poll(), ScriptError) << upper;
    }
}

TEST(Script, AWaitThatNeverComesTrueTimesOut) {
    Machine& m = Machine::resetForTest();
    m.profile().set("automation.step_timeout_ms", "1000");
    // The step never reports Done, so only the timeout can end it. The limit is 1000 ms and the
    // poll comes at 1001.
    m.automation().script().registerStep(
        "wait never", [](Machine&, const ScriptLine&, StepState&) { return StepResult::Wait; });
    m.automation().script().loadText("wait never\n");
    m.poll();
    m.clock().sleepMs(1001);
    EXPECT_THROW(m.poll(), ScriptError);
}

// A ScriptError ends the run, but other exceptions pass through the poll and leave the script at
// the same step. The next poll calls that step again, which succeeds the second time, and the
// script goes on to the console key.
TEST(Script, AStepThatThrowsSomethingElseLeavesTheScriptRunningAtTheNextPoll) {
    Machine& m = Machine::resetForTest();
    int calls = 0;
    m.automation().script().registerStep("flaky", [&calls](Machine&, const ScriptLine&, StepState&) {
        if (++calls == 1) throw std::runtime_error("disk full");
        return StepResult::Done;
    });
    m.automation().script().loadText("flaky\nconsole-key y\n");
    EXPECT_THROW(m.poll(), std::runtime_error);
    m.poll();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(m.automation().consoleKeys().size(), 1u);
    EXPECT_TRUE(m.automation().script().finished());
}

TEST(Faults, InjectedFailuresAreConsumedAndLogged) {
    Machine& m = Machine::resetForTest();
    // Two failures are armed for calls whose detail matches "video". The call with "system" gets
    // none and uses none up, so both remaining video calls before the last one fail. The log notes
    // only failures that were handed out, hence two records.
    m.faults().failNext("CreateSurface", int32_t(0x8876017C), 2, "video");
    EXPECT_FALSE(m.takeFault("CreateSurface", "system"));
    EXPECT_EQ(m.takeFault("CreateSurface", "video"), int32_t(0x8876017C));
    EXPECT_TRUE(m.faults().pending("CreateSurface"));
    EXPECT_TRUE(m.takeFault("CreateSurface", "video"));
    EXPECT_FALSE(m.takeFault("CreateSurface", "video"));
    const auto faults = m.log().recordsOf("fault");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].text, "CreateSurface 0x8876017C video");
}

TEST(Faults, TheScriptsFaultStepTakesACountAndAFilter) {
    Machine& m = Machine::resetForTest();
    m.automation().script().loadText(
        "fault IDirectDraw4::CreateSurface 0x8876017C 1 \"caps=0x24000\"\n"
        "fault fopen 5\n");
    m.poll();
    // The filter is looked for inside the call's detail text, and this text does not contain it.
    // The fopen fault has no filter and so matches any path.
    EXPECT_FALSE(m.takeFault("IDirectDraw4::CreateSurface", "caps=0x2200 memory=framebuffer"));
    EXPECT_EQ(m.takeFault("IDirectDraw4::CreateSurface", "caps=0x24000 memory=video 8x8"),
              int32_t(0x8876017C));
    EXPECT_FALSE(m.takeFault("IDirectDraw4::CreateSurface", "caps=0x24000 memory=video 8x8"));
    EXPECT_EQ(m.takeFault("fopen", "C:\\any"), 5);

    m.automation().script().loadText("fault fopen 5 1 \"a\" extra\n");
    EXPECT_THROW(m.poll(), ScriptError);
}

TEST(Script, WaitLogLooksPastTheScriptsOwnLinesAndTheLastMatch) {
    Machine& m = Machine::resetForTest();
    m.record("mode", "640x480x8 60");
    m.automation().script().loadText(
        "wait log \"mode 640x480x8\"\nwait log \"mode 640x480x8\"\nconsole-key\n");
    m.poll();
    // The second wait searches only after the record that the first one matched, so the same mode
    // line cannot satisfy both.
    ASSERT_FALSE(m.automation().script().finished());
    EXPECT_EQ(m.automation().script().current()->number, 2)
        << "the first wait sees the earlier mode record";
    for (int i = 0; i < 3; ++i) {
        m.display().presented("flip", 1);
        m.poll();
    }
    EXPECT_EQ(m.automation().script().current()->number, 2)
        << "the lines hold the text but are no match";
    m.record("mode", "640x480x8 60");
    m.poll();
    EXPECT_EQ(m.automation().consoleKeys().size(), 1u);
}
