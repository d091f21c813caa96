// The queue: what PeekMessageA and GetMessageA take in which order, WM_QUIT, timers on the
// virtual clock.
#include <testing/WindowTest.h>

#include <user32/WindowTree.h>

using Queue = WindowTest;

TEST_F(Queue, RetrievalOrderIsPostedThenQuitThenPaintThenTimer) {
    const HWND w = create("w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Drops the update region left from showing the window, so the WM_PAINT below stems from
    // InvalidateRect.
    ValidateRect(w, nullptr);
    SetTimer(w, 7, 10, nullptr);
    // The 10 ms timer is now due, before anything is posted, and still it has to come last.
    machine->clock().advanceUs(20'000);
    InvalidateRect(w, nullptr, FALSE);
    // Asked for ahead of both posts yet retrieved after them: quitting lets the posted messages
    // out first.
    PostQuitMessage(3);
    PostMessageA(w, WM_USER, 1, 0);
    PostMessageA(w, WM_USER, 2, 0);

    MSG m;
    std::vector<UINT> order;
    std::vector<WPARAM> params;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        params.push_back(m.wParam);
        // Taking WM_PAINT does not empty the update region. Without validating, it would come
        // again at each turn and the loop would not get to the timer.
        if (m.message == WM_PAINT) ValidateRect(w, nullptr);
        if (m.message == WM_TIMER) break;
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER, WM_QUIT, WM_PAINT, WM_TIMER}));
    EXPECT_EQ(params[0], 1u);
    EXPECT_EQ(params[1], 2u);
    EXPECT_EQ(params[2], 3u) << "the exit code";
    EXPECT_EQ(params[4], 7u) << "the timer id";
    // The timer was just delivered, so its next tick is still in the future and does not count as
    // waiting.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "an empty queue answers at once";
}

TEST_F(Queue, PeekWithoutRemovingLeavesTheMessageAndFiltersSelect) {
    const HWND a = create("a", WS_POPUP, 0, 0, 10, 10);
    const HWND b = create("b", WS_POPUP, 0, 0, 10, 10);
    PostMessageA(a, WM_USER, 0, 0);
    PostMessageA(b, WM_USER + 5, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, a);
    // The filter by window passes over the older message for a, which stays queued.
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 5));
    // The range starts at WM_USER + 1, so the WM_USER still waiting for a does not match. That
    // message is the single one left in the check that follows.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(standin::user32::queuedMessages().size(), 1u);
    EXPECT_FALSE(PostMessageA(reinterpret_cast<HWND>(0x7777), WM_USER, 0, 0));
}

TEST_F(Queue, GetMessageReturnsZeroForQuitAndWaitsForTimersOnTheVirtualClock) {
    const HWND w = create("w", WS_POPUP, 0, 0, 10, 10);
    SetTimer(w, 1, 1000, nullptr);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_TIMER));
    // 1000 ms are 1'000'000 microseconds. No real time needs to pass, because the wait moves the
    // virtual clock itself.
    EXPECT_EQ(machine->clock().nowUs(), 1'000'000u) << "the wait jumped to the timer";
    KillTimer(w, 1);
    PostQuitMessage(5);
    // Zero is the sign for a message loop to end, yet the message is still filled in and carries
    // the exit code.
    EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_QUIT));
    EXPECT_EQ(m.wParam, 5u);
}

TEST_F(Queue, AWaitWithNothingAheadIsAStall) {
    MSG m;
    // With no message, timer or script step to wait for, the call throws instead of blocking for
    // good. The error names the waiting function, and the log gets one "stall" record.
    try {
        GetMessageA(&m, nullptr, 0, 0);
        FAIL() << "GetMessageA came back with nothing to give";
    } catch (const standin::machine::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("GetMessageA"), std::string::npos);
    }
    EXPECT_EQ(machine->log().recordsOf("stall").size(), 1u);
}

TEST_F(Queue, TimersAreCoalescedWithoutCatchUpAndStopWhenKilled) {
    const HWND w = create("w", WS_POPUP, 0, 0, 10, 10);
    EXPECT_EQ(SetTimer(w, 1, 1000, nullptr), 1u);
    std::vector<uint32_t> ticks;
    MSG m;
    // A slow program: 3.5 s pass between two looks at the queue.
    machine->clock().advanceUs(3'500'000);
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        if (m.message == WM_TIMER) ticks.push_back(machine->ms());
    // Three whole periods fit into 3.5 s, but a timer keeps at most one tick pending.
    EXPECT_EQ(ticks.size(), 1u) << "one pending tick however late";
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_TIMER));
    // The late tick was taken at 3500 ms, so the next falls at 4500 and not on the old grid at
    // 4000.
    EXPECT_EQ(machine->clock().nowUs() / 1000, 3500u + 1000u) << "next = delivery + period";
    ASSERT_EQ(standin::user32::timers().size(), 1u);
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
    EXPECT_TRUE(standin::user32::timers().empty());
    // Periods below the minimum are raised to it; destroying the window ends its timers.
    SetTimer(w, 2, 1, nullptr);
    // Asked for 1 ms, kept as 10.
    EXPECT_EQ(standin::user32::timers().front().periodMs, 10u);
    DestroyWindow(w);
    EXPECT_TRUE(standin::user32::timers().empty());
}

namespace {
// Lives outside the test because a timer procedure gets no pointer of the caller's. The test
// clears it before use.
std::vector<UINT_PTR> g_procTicks;
void CALLBACK onTick(HWND, UINT, UINT_PTR id, DWORD) {
    g_procTicks.push_back(id);
}
} // namespace

TEST_F(Queue, ATimerWithAProcedureIsDispatchedToIt) {
    g_procTicks.clear();
    // Without a window the id passed in is ignored and a new one handed out. The returned id is
    // the one the procedure later receives.
    const UINT_PTR id = SetTimer(nullptr, 0, 50, onTick);
    EXPECT_NE(id, 0u);
    MSG m;
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    // Dispatching is what calls the procedure; GetMessageA just hands over the WM_TIMER.
    DispatchMessageA(&m);
    EXPECT_EQ(g_procTicks, std::vector<UINT_PTR>{id});
}

TEST_F(Queue, EveryLoopTurnCostsMachineTime) {
    machine->profile().set("cost.loop_us", "50");
    const uint64_t before = machine->clock().nowUs();
    MSG m;
    // The queue is empty throughout, so even a peek that finds nothing is charged: 20 turns of 50
    // microseconds make 1000. A program that polls the clock in such a loop therefore sees time
    // move on.
    for (int i = 0; i < 20; ++i) PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(machine->clock().nowUs() - before, 1000u);
}
