// The frame rate on the screen's present stamps, frames that reach no display, re-initialization,
// the 32-bit clock's limits, and the surface-caching pass.
#include "EngineFormFixture.h"

#include <mmsystem.h>

#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

class FrameRateTest : public GameEngineTest {
protected:
    // A single-buffered screen: every present stamps the time and counts, without a flip.
    void SetUp() override {
        GameEngineTest::SetUp();
        // Costs are cleared before the form is shown and frames run, so the clock moves only when
        // a test moves it. The event counters are attached last and leave out whatever starting up
        // fired.
        freeOfCost();
        startEngine(EngineSetup().WithoutSprites().On(ScreenSetup().WithOptions({})));
        screen->SetSingleBuffer(true);
        events = std::make_unique<EngineEvents>(engine);
    }

    // The screen re-initialized at Ms; the time the rate's window starts from.
    uint32_t reinitializeAt(uint32_t Ms) {
        advanceTo(Ms);
        screen->Initialize();
        // The start is taken from the engine, so offsets count from the stamp its window really
        // uses.
        return engine->LastFPSTime();
    }

    // One frame at each of the times, Offsets after Start.
    void framesAt(uint32_t Start, const std::vector<uint32_t>& Offsets) {
        // Offsets count from Start, not from the frame before, and must not fall, as the clock
        // only goes forward.
        for (uint32_t offset : Offsets) {
            advanceTo(Start + offset);
            idle();
        }
    }

    // Outlives the engine bound to it: TearDown deletes the form before the fixture's members go.
    std::unique_ptr<EngineEvents> events;
};

// k * Span / Count for k = 1 .. Count: Count frames evenly over Span ms.
std::vector<uint32_t> evenly(int Count, int Span) {
    std::vector<uint32_t> offsets;
    // Multiplying first keeps the rounding from adding up: 60 frames over 1000 ms fall at 16, 33,
    // 50 and so on, and the last is exactly at Span.
    for (int k = 1; k <= Count; ++k) offsets.push_back(uint32_t(k * Span / Count));
    return offsets;
}

struct RateCase {
    const char* name;
    uint32_t start;
    std::vector<uint32_t> offsets;
    int updates;
    double fps;
};

class FrameRateTable : public FrameRateTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FrameRateTable, RateOverTheWindowOfPresentStamps) {
    const RateCase& c = GetParam();
    framesAt(reinitializeAt(c.start), c.offsets);
    EXPECT_EQ(events->fpsUpdates, c.updates);
    EXPECT_DOUBLE_EQ(engine->FPS(), c.fps);
}

// In the 61-frame case the 60th falls at 999 ms, so the rate is first computed at 1016 ms with all
// 61. The late starts lie 256 ms before the clock turns negative as a signed number or wraps to 0,
// so an offset of 1000 crosses that point; two frames in 1000 ms still give 2.0.
INSTANTIATE_TEST_SUITE_P(
    Engine, FrameRateTable,
    ::testing::Values(RateCase{"SixtyInOneSecond", 5000, evenly(60, 1000), 1, 60.0},
                      RateCase{"SixtyOneIn1016Ms", 5000, evenly(61, 1016), 1, 1000.0 / 1016 * 61},
                      RateCase{"NotBeforeASecond", 5000, {500, 999}, 0, 0.0},
                      RateCase{"AcrossTheSignedLimitNotTooEarly", 0x7FFFFF00u, {16}, 0, 0.0},
                      RateCase{"AcrossTheSignedLimit", 0x7FFFFF00u, {16, 1000}, 1, 2.0},
                      RateCase{"AcrossTheWrapNotTooEarly", 0xFFFFFF00u, {16, 999}, 0, 0.0},
                      RateCase{"AcrossTheWrap", 0xFFFFFF00u, {16, 1000}, 1, 2.0}),
    [](const auto& Case) { return std::string(Case.param.name); });

TEST_F(FrameRateTest, ReinitializationRestartsTheWindowAndKeepsTheRate) {
    framesAt(reinitializeAt(10000), evenly(60, 1000));
    ASSERT_EQ(events->fpsUpdates, 1);
    const uint32_t start = reinitializeAt(11500);
    EXPECT_EQ(engine->FrameCount(), 0);
    // The last rate was computed at 11000. Had that window run on, the frame at 12499 would have
    // computed another, so the unchanged count proves the restart.
    framesAt(start, {100, 999});
    EXPECT_EQ(events->fpsUpdates, 1) << "no computation within a second of the initialization";
    EXPECT_DOUBLE_EQ(engine->FPS(), 60.0);
    framesAt(start, {1000});
    EXPECT_EQ(events->fpsUpdates, 2);
    // Frames at 100, 999 and 1000 ms make three in one second, across both calls of framesAt.
    EXPECT_DOUBLE_EQ(engine->FPS(), 3.0);
}

// Frames that reached no display count for nothing, however many run.
TEST_F(FrameRateTest, FramesOfAnInactiveFormAreNotCounted) {
    // Back to flipping, so that a frame depends on a flip to reach the display.
    screen->SetSingleBuffer(false);
    const uint32_t start = timeGetTime();
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    ASSERT_FALSE(engineForm->Active());
    framesAt(start, evenly(300, 3000));
    EXPECT_EQ(engine->FrameCount(), 0);
    EXPECT_EQ(events->fpsUpdates, 0);
    // The engine still updates on every idle turn; only the count of shown frames stands still.
    EXPECT_EQ(events->updates, 300);
    DestroyWindow(other);
}

TEST_F(FrameRateTest, RefusedFlipIsNotCounted) {
    screen->SetSingleBuffer(false);
    const uint32_t start = timeGetTime();
    // Just the next flip fails, so the frame at 10 ms is lost and the one at 20 ms is the first
    // counted.
    machine->faults().failNext("IDirectDrawSurface2::Flip", DDERR_SURFACEBUSY);
    framesAt(start, {10});
    EXPECT_EQ(engine->FrameCount(), 0);
    framesAt(start, {20});
    EXPECT_EQ(engine->FrameCount(), 1);
}

struct CachingCase {
    const char* name;
    bool debugMode;
    bool surfaceCaching;
    int interval;
    // Milliseconds the clock moves on before each frame.
    std::vector<uint32_t> steps;
    // Caching passes run so far after each frame.
    std::vector<int> passes;
};

class CachingPass : public FrameRateTest, public ::testing::WithParamInterface<CachingCase> {};

TEST_P(CachingPass, RunsOnceAnIntervalHasPassed) {
    const CachingCase& c = GetParam();
    engine->SetDebugMode(c.debugMode);
    engine->SetSurfaceCaching(c.surfaceCaching);
    engine->SetSurfaceCachingInterval(c.interval);
    // Comes after the settings and starts the interval at a known time; recording begins
    // afterwards, so calls made by the initialization are not counted.
    reinitializeAt(1000);
    standin::ddraw::recordCalls(true);
    std::vector<int> passes;
    for (uint32_t step : c.steps) {
        advanceTo(timeGetTime() + step);
        idle();
        int compacts = 0;
        // Compact marks a caching pass. The recorded calls pile up over the frames, so each total
        // includes the earlier passes.
        for (const std::string& name : callNames()) compacts += name == "IDirectDraw2::Compact";
        passes.push_back(compacts);
    }
    EXPECT_EQ(passes, c.passes);
}

// The interval is in seconds and must be exceeded: at 60000 ms nothing runs, at 60001 one pass
// does. A stall of 200000 ms is worked off one interval per frame, leaving 140000, 80000 and then
// 20000, too little for a fourth pass. With interval 0 a pass takes nothing off, so once 1 ms has
// gone by every frame runs one.
INSTANTIATE_TEST_SUITE_P(
    Engine, CachingPass,
    ::testing::Values(
        CachingCase{"NotAtTheIntervalItself", true, true, 60, {60000, 1}, {0, 1}},
        CachingCase{
            "OnePassPerFrameAfterAStall", true, true, 60, {200000, 0, 0, 0, 0}, {1, 2, 3, 3, 3}},
        CachingCase{"NeverWithoutDebugMode", false, true, 60, {200000, 0}, {0, 0}},
        CachingCase{"NeverWithoutSurfaceCaching", true, false, 60, {200000, 0}, {0, 0}},
        CachingCase{
            "IntervalZeroEveryFrameOnceTheClockPassed", true, true, 0, {0, 1, 0}, {0, 1, 2}}),
    [](const auto& Case) { return std::string(Case.param.name); });

} // namespace
