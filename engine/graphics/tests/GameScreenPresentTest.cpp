// Presenting: flips and their flags, the inactive form, the single buffer, the one clear after a
// start, the windowed blit under a covering window; lost surfaces and a display taken away.
#include "ScreenFormFixture.h"

#include <machine/PixelFormat.h>

using namespace standin::vcl;

namespace {

// Raw value of the pixel the display shows at (x, y), in display coordinates. In an 8-bit mode
// this is a palette index, not a colour.
uint32_t visiblePixel(standin::machine::Machine& m, int x, int y) {
    const standin::machine::PixelBuffer shown = m.display().visibleSurface();
    return standin::machine::readPixel(shown.format, shown.row(y), x);
}

// Raw value of the back buffer's pixel (x, y), through a lock.
uint32_t backPixel(TGameScreen* screen, int x, int y) {
    const auto info = standin::ddraw::surfaceInfo(screen->BackBuffer()->Surface());
    return standin::machine::readPixel(info->pixels.format, info->pixels.row(y), x);
}

void fillBack(TGameScreen* screen, uint32_t raw) {
    screen->BackBuffer()->Fill(raw);
}

// options go in before the start, and record is the whole text of the last present record: 0x1
// with soWaitVBlank, 0x8 without.
struct FlipCase {
    const char* name;
    TScreenOptions options;
    const char* record;
};

class PresentByFlip : public GameScreenTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(PresentByFlip, FlipsWithTheOptionsFlagAndStampsTheTime) {
    start(ScreenSetup().WithOptions(GetParam().options));
    machine->clock().advanceUs(5000);
    fillBack(screen, 7);
    // Presenting may move the clock while it waits, so the stamp is held between the times before
    // and after rather than compared with one value.
    const uint32_t before = timeGetTime();
    ASSERT_TRUE(screen->Present());
    EXPECT_EQ(records("present").back(), GetParam().record);
    EXPECT_GE(screen->LastPresentTime(), before);
    EXPECT_LE(screen->LastPresentTime(), timeGetTime());
    EXPECT_EQ(visiblePixel(*machine, 10, 10), 7u);
}

INSTANTIATE_TEST_SUITE_P(
    GameScreen, PresentByFlip,
    ::testing::Values(FlipCase{"WaitingForTheBlank", {soWaitVBlank}, "flip 0x1"},
                      FlipCase{"AtOnce", {}, "flip 0x8"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameScreenTest, FirstPresentAfterTheStartClearsTheBackBufferOnce) {
    start();
    // A chain of two: the flip shows 5, and the old front, now the back buffer, is cleared to 0.
    // The next flip brings the surface with 5 to the back again, and it is left as it is.
    fillBack(screen, 5);
    ASSERT_TRUE(screen->Present());
    EXPECT_EQ(backPixel(screen, 3, 3), 0u) << "cleared after the flip";
    fillBack(screen, 6);
    ASSERT_TRUE(screen->Present());
    EXPECT_EQ(backPixel(screen, 3, 3), 5u) << "the earlier frame, not cleared again";
}

TEST_F(GameScreenTest, InactiveFormPresentsNothing) {
    start();
    ASSERT_TRUE(screen->Present());
    const uint32_t stamp = screen->LastPresentTime();
    const size_t presents = records("present").size();
    HWND other = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
    // Another window takes the activation. The ASSERT after it makes sure the form lost it, since
    // an active form would present as usual.
    SetActiveWindow(other);
    ASSERT_FALSE(form->Active());
    machine->clock().advanceUs(20000);
    EXPECT_FALSE(screen->Present());
    EXPECT_EQ(screen->LastPresentTime(), stamp);
    EXPECT_EQ(records("present").size(), presents);
    // Standing down is no error: the primary surface keeps DD_OK, unlike after a refused flip.
    EXPECT_EQ(screen->PrimarySurface()->ErrorCode(), DD_OK);
    DestroyWindow(other);
}

// A flip the display refuses shows no frame: no time stamp, no clear used up.
TEST_F(GameScreenTest, RefusedFlipIsNoFrame) {
    start();
    const uint32_t stamp = screen->LastPresentTime();
    fillBack(screen, 9);
    machine->clock().advanceUs(20000);
    machine->faults().failNext("IDirectDrawSurface2::Flip", DDERR_SURFACEBUSY);
    EXPECT_FALSE(screen->Present());
    EXPECT_EQ(screen->LastPresentTime(), stamp);
    EXPECT_EQ(screen->PrimarySurface()->ErrorCode(), DDERR_SURFACEBUSY);
    EXPECT_EQ(backPixel(screen, 0, 0), 9u) << "the clear waits for a shown frame";
}

TEST_F(GameScreenTest, SingleBufferOnlyStampsTheTime) {
    make();
    // Set before the start, since that is when the surfaces are made. Present() then succeeds
    // without flip or blit, which the empty record list at the end confirms.
    screen->SetSingleBuffer(true);
    machine->clock().advanceUs(3000);
    EXPECT_TRUE(screen->Present()) << "also before the start";
    // Nothing waits here, so the clock stands still and the stamp can be compared exactly.
    EXPECT_EQ(screen->LastPresentTime(), timeGetTime());
    show();
    machine->clock().advanceUs(3000);
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(screen->LastPresentTime(), timeGetTime());
    EXPECT_TRUE(records("present").empty());
}

TEST_F(GameScreenTest, NotInitializedPresentsNothing) {
    make();
    EXPECT_FALSE(screen->Present());
    EXPECT_FALSE(screen->IsReady());
}

// A window of another program over part of the client area keeps its pixels: the blit goes
// through the clipper on the screen's window.
TEST_F(GameScreenTest, WindowedPresentBlitsAroundACoveringWindow) {
    start(ScreenSetup().Windowed());
    // The display is read in its own coordinates, so the client area's corner is added to each
    // point. The cover is 50 x 40 from there: +10, +10 lies under it, +60, +10 beside it.
    const TPoint origin = screen->ClientToScreen(TPoint{0, 0});
    HWND cover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, origin.x,
                                 origin.y, 50, 40, nullptr, nullptr, nullptr, nullptr);
    // The window has to be painted before its pixel is taken as the value that must stay.
    UpdateWindow(cover);
    const uint32_t covered = visiblePixel(*machine, origin.x + 10, origin.y + 10);
    fillBack(screen, 0x1234);
    ASSERT_TRUE(screen->Present());
    EXPECT_EQ(records("present").back().rfind("blt", 0), 0u);
    EXPECT_EQ(visiblePixel(*machine, origin.x + 10, origin.y + 10), covered);
    EXPECT_EQ(visiblePixel(*machine, origin.x + 60, origin.y + 10), 0x1234u);
    DestroyWindow(cover);
}

TEST_F(GameScreenTest, WindowedPresentWaitsForTheBlankOnlyWhenAsked) {
    start(ScreenSetup().Windowed().WithOptions({soWaitVBlank}));
    machine->clock().advanceUs(1000);
    const uint64_t before = machine->clock().nowUs();
    ASSERT_TRUE(screen->Present());
    EXPECT_GT(machine->clock().nowUs(), before);
    // The blit ended within 2 ms after a blank: the time since the last multiple of the period is
    // under 2000 us.
    EXPECT_EQ(machine->clock().nowUs() % machine->display().vblankPeriodUs() < 2000, true);
    screen->SetOptions({});
    // The time the next line advances to. Present() may then add less than 1 ms, which leaves no
    // room for waiting out a whole period.
    const uint64_t noWait = machine->clock().nowUs() + 1000;
    machine->clock().advanceUs(1000);
    ASSERT_TRUE(screen->Present());
    EXPECT_LT(machine->clock().nowUs() - noWait, 1000u);
}

TEST_F(GameScreenTest, PaintPresentsWithoutWaitingAndKeepsTheOptions) {
    start(ScreenSetup().WithOptions({soWaitVBlank}));
    // Painting flips with 0x8 although the options ask for the wait; the check after it shows that
    // soWaitVBlank was put aside for the one frame, not removed.
    screen->Repaint();
    EXPECT_EQ(records("present").back(), "flip 0x8");
    EXPECT_TRUE(screen->EffectiveOptions().Contains(soWaitVBlank));
}

// Lost surfaces come back at the next readiness test, with the listeners told.
TEST_F(GameScreenTest, LostSurfacesAreRestoredWhenReadinessIsAsked) {
    start();
    ScreenJournal& a = listener("A");
    screen->RegisterListener(a.Listener());
    journal.clear();
    machine->notify(standin::machine::MachineEvent::AllSurfacesLost);
    // IsReady() is more than a question: it restores the surfaces, runs the restore pass and then
    // answers true.
    EXPECT_TRUE(screen->IsReady());
    EXPECT_EQ(journal, (std::vector<std::string>{"A snRestore"}));
    EXPECT_TRUE(screen->Present());
}

TEST_F(GameScreenTest, DisplayTakenShowsNothingUntilItComesBack) {
    start();
    machine->display().takeDisplay();
    EXPECT_FALSE(screen->IsReady());
    EXPECT_FALSE(screen->Present());
    machine->display().giveDisplay();
    // Asking is enough to take the display back; no new Initialize() is needed.
    EXPECT_TRUE(screen->IsReady());
    EXPECT_TRUE(screen->Present());
}

TEST_F(GameScreenTest, DeactivationAndMenusShowTheGdiSurface) {
    start();
    standin::ddraw::recordCalls(true);
    form->Perform(WM_INITMENU, 0, 0);
    form->Perform(WM_ACTIVATE, WA_INACTIVE, 0);
    form->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
    int flips = 0;
    for (const auto& call : standin::ddraw::calls())
        if (call.api == "IDirectDraw2::FlipToGDISurface") ++flips;
    EXPECT_EQ(flips, 2);
}

TEST_F(GameScreenTest, PaletteChangeInTheForegroundRestores) {
    start();
    ScreenJournal& a = listener("A");
    screen->RegisterListener(a.Listener());
    journal.clear();
    EXPECT_FALSE(screen->PaletteChanged(false));
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(screen->PaletteChanged(true));
    EXPECT_EQ(journal, (std::vector<std::string>{"A snRestore"}));
}

} // namespace

namespace {

// A driver that keeps its back buffers in system memory: the back buffer is marked as such,
// stays in the flip chain, and every drawn frame reaches the display.
TEST_F(GameScreenTest, BackBufferInSystemMemoryStaysInTheFlipChain) {
    machine->profile().set("ddraw.system_back_buffers", "true");
    start();
    EXPECT_TRUE(screen->BackBuffer()->SystemMemory());
    // Three frames, so that in a chain of two both surfaces have been drawn to and shown.
    for (uint32_t frame = 1; frame <= 3; ++frame) {
        screen->BackBuffer()->Fill(frame);
        ASSERT_TRUE(screen->Present());
        EXPECT_EQ(visiblePixel(*machine, 20, 20), frame);
    }
}

} // namespace

namespace {

// A window made again for the screen takes the clipper and the cooperative level along.
TEST_F(GameScreenTest, NewWindowOfTheScreenTakesClipperAndCooperativeLevel) {
    start(ScreenSetup().Windowed());
    const size_t levels = records("coop").size();
    HWND old = screen->Handle();
    // A new border style makes the window again. Without the changed handle the test would prove
    // nothing, hence the ASSERT.
    form->SetBorderStyle(bsSingle);
    ASSERT_NE(screen->Handle(), old);
    EXPECT_EQ(records("coop").size(), levels + 1);
    fillBack(screen, 0x4321);
    ASSERT_TRUE(screen->Present());
    const TPoint origin = screen->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(visiblePixel(*machine, origin.x + 5, origin.y + 5), 0x4321u);
}

TEST_F(GameScreenTest, DesignedScreenShowsAHatchedFrameWithItsClassName) {
    make(ScreenSetup().Windowed());
    auto* designed = new TGameScreen(form);
    // Marked before it gets a parent and is shown, so that it paints its design picture and never
    // starts.
    designed->SetDesigning(true);
    designed->SetParent(form);
    designed->SetBounds(0, 0, 200, 100);
    designed->BringToFront();
    show();
    designed->Repaint();
    EXPECT_FALSE(designed->Initialized());
    const TPoint origin = designed->ClientToScreen(TPoint{0, 0});
    const standin::machine::PixelBuffer shown = machine->display().visibleSurface();
    // Takes a point of the designed screen, moves it to the display and converts the raw value, as
    // the desktop's pixels are not plain RGB.
    auto rgb = [&](int x, int y) {
        return standin::machine::rawToRgb(
            shown.format, standin::machine::readPixel(shown.format, shown.row(origin.y + y), origin.x + x));
    };
    int hatch = 0, white = 0, text = 0;
    // Two pixels at each edge are left out to keep the frame from the counts. What is neither
    // black nor white counts as hatching; black counts as text only in rows 41 to 59, around the
    // middle of the 100.
    for (int y = 2; y < 98; ++y)
        for (int x = 2; x < 198; ++x) {
            const uint32_t c = rgb(x, y);
            hatch += c != 0 && c != 0xFFFFFF;
            white += c == 0xFFFFFF;
            text += c == 0 && y > 40 && y < 60;
        }
    EXPECT_GT(hatch, 500) << "the button-face hatching";
    EXPECT_GT(white, 500) << "over white";
    EXPECT_GT(text, 30) << "the class name in the middle";
    EXPECT_EQ(rgb(0, 0), 0u) << "the dashed frame starts at the corner";
}

} // namespace
