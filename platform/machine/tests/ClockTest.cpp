/*
 * Checks that virtual time moves only by sleeps, waits and advances, wraps at 32 bits and calls
 * its hook.
 */
#include "machine/Clock.h"

#include <gtest/gtest.h>

using standin::machine::Clock;

TEST(Clock, VirtualTimeMovesOnlyWhenTold) {
    Clock c(Clock::Mode::Virtual, 0);
    EXPECT_EQ(c.nowUs(), 0u);
    c.sleepMs(200);
    EXPECT_EQ(c.timeGetTime(), 200u);
    c.waitUntilUs(150'000); // already past: no change
    EXPECT_EQ(c.nowUs(), 200'000u);
    c.advanceUs(1'500);
    // 201,500 us is cut to whole milliseconds.
    EXPECT_EQ(c.timeGetTime(), 201u);
}

TEST(Clock, TimeGetTimeWrapsModulo32Bits) {
    Clock c(Clock::Mode::Virtual, 0xFFFFFFF0u);
    EXPECT_EQ(c.timeGetTime(), 0xFFFFFFF0u);
    c.sleepMs(0x20);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which the low 32 bits remain.
    EXPECT_EQ(c.timeGetTime(), 0x10u);
}

TEST(Clock, AdvanceHookRunsOnVirtualWaits) {
    Clock c(Clock::Mode::Virtual, 0);
    int calls = 0;
    c.setOnAdvance([&] { ++calls; });
    c.sleepMs(0);
    c.sleepMs(5);
    // The zero sleep moves nothing and does not count.
    EXPECT_EQ(calls, 1);
}
