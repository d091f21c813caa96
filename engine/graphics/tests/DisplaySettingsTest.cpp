// The requested display mode, the mode list, the default screen and the colour converters.
#include "SurfaceFixture.h"

using namespace standin::vcl;

namespace {

// Keeps the setup's other defaults and turns off full screen alone.
ScreenSetup windowed() {
    ScreenSetup setup;
    setup.FullScreen = false;
    return setup;
}

// A negative size becomes 0 rather than an error, but an unsupported depth raises and leaves the
// earlier 24 in place.
TEST(DisplaySettings, SizesClampAtZeroAndOnlyTheFourDepthsAreTaken) {
    TDirectDrawDisplay display(nullptr);
    EXPECT_EQ(display.Width(), 640);
    EXPECT_EQ(display.Height(), 480);
    EXPECT_EQ(display.BitsPerPixel(), 8);
    display.SetWidth(-5);
    display.SetHeight(0);
    EXPECT_EQ(display.Width(), 0);
    EXPECT_EQ(display.Height(), 0);
    display.SetBitsPerPixel(24);
    EXPECT_EQ(raisedBy([&] { display.SetBitsPerPixel(15); }),
              "EDirectDrawError: Bit count must be 8, 16, 24 or 32.");
    EXPECT_EQ(display.BitsPerPixel(), 24);
}

// Assigning a display to itself must keep its values, and a source of an unrelated class raises
// EConvertError.
TEST(DisplaySettings, AssignCopiesTheModeFromAnotherDisplayOnly) {
    TDirectDrawDisplay display(nullptr), other(nullptr);
    other.SetWidth(800);
    other.SetHeight(600);
    other.SetBitsPerPixel(32);
    display.Assign(&other);
    EXPECT_EQ(display.Width(), 800);
    EXPECT_EQ(display.Height(), 600);
    EXPECT_EQ(display.BitsPerPixel(), 32);
    display.Assign(&display);
    EXPECT_EQ(display.Width(), 800);
    TStringList strings;
    EXPECT_THROW(display.Assign(&strings), EConvertError);
}

// A display made without a screen has no driver to ask, so lookups give 0 or -1, and a refused
// SetMode leaves the depth at its initial 8.
TEST(DisplaySettings, WithoutScreenNoModesAreListedAndNoneCanBeSet) {
    TDirectDrawDisplay display(nullptr);
    EXPECT_EQ(display.Count(), 0);
    EXPECT_EQ(display.IndexOf(640, 480, 8), -1);
    EXPECT_FALSE(display.SetMode(640, 480, 16));
    EXPECT_EQ(display.BitsPerPixel(), 8);
}

TEST(DisplaySettings, PaletteEntriesAndColoursConvertBothWays) {
    // Red lands in bits 16 to 23 and blue in the lowest byte; the flags value 0x04 must not leak
    // into the top byte.
    EXPECT_EQ(PaletteEntryToRGB({0x12, 0x34, 0x56, 0x04}), 0x00123456u);
    PALETTEENTRY entry = RGBToPaletteEntry(0x00123456);
    EXPECT_EQ(entry.peRed, 0x12);
    EXPECT_EQ(entry.peGreen, 0x34);
    EXPECT_EQ(entry.peBlue, 0x56);
    EXPECT_EQ(entry.peFlags, 0);
    std::array<uint32_t, 256> colors{};
    std::array<PALETTEENTRY, 256> entries{};
    // The step gives the channels different values, so swapped channels show up: entry 1 is red 1,
    // green 2, blue 3. Entry 255 is 0x010100FD, beyond 24 bits, which is why the comparison below
    // masks it to 0x0100FD.
    for (size_t i = 0; i < 256; ++i) colors[i] = uint32_t(i * 0x010203);
    RGBToPaletteEntries(colors, entries);
    std::array<uint32_t, 256> back{};
    PaletteEntriesToRGB(entries, back);
    for (size_t i = 0; i < 256; ++i) EXPECT_EQ(back[i], colors[i] & 0xFFFFFF);
}

class DisplayModes : public GameScreenTest {};

// The list is emptied first so that the enumeration happens while calls are recorded. Count, Mode
// and IndexOf then share one enumeration, and a new one follows only after ClearModes.
TEST_F(DisplayModes, TheListIsEnumeratedWhenFirstNeededAndAgainAfterItWasEmptied) {
    start(windowed());
    standin::ddraw::recordCalls(true);
    TDirectDrawDisplay* display = screen->Display();
    display->ClearModes();
    const int count = display->Count();
    EXPECT_EQ(count, 16);
    EXPECT_EQ(display->Mode(2)->Width(), 640);
    EXPECT_EQ(display->Mode(2)->BitCount(), 8);
    EXPECT_EQ(display->IndexOf(640, 480, 16), 3);
    EXPECT_EQ(display->IndexOf(640, 480, 15), -1);
    EXPECT_EQ(callsOf("IDirectDraw2::EnumDisplayModes"), 1);
    display->ClearModes();
    EXPECT_EQ(display->Count(), count);
    EXPECT_EQ(callsOf("IDirectDraw2::EnumDisplayModes"), 2);
}

// A failed enumeration reports 0 modes and leaves its error in LastResult. The empty list is not
// taken as final, so the next Count asks the driver again; the two recorded calls include the
// failed one.
TEST_F(DisplayModes, AnEmptyEnumerationIsTriedAgainAtTheNextUse) {
    start(windowed());
    standin::ddraw::recordCalls(true);
    screen->Display()->ClearModes();
    machine->faults().failNext("IDirectDraw2::EnumDisplayModes", DDERR_GENERIC);
    EXPECT_EQ(screen->Display()->Count(), 0);
    EXPECT_EQ(screen->LastResult(), DDERR_GENERIC);
    EXPECT_EQ(screen->Display()->Count(), 16);
    EXPECT_EQ(callsOf("IDirectDraw2::EnumDisplayModes"), 2);
}

// The refused width of 801 must leave the accepted 800 standing, with the driver's error in
// LastResult.
TEST_F(DisplayModes, SetModeKeepsTheValuesOnlyWhenTheDriverAgrees) {
    ScreenSetup setup;
    start(setup);
    TDirectDrawDisplay* display = screen->Display();
    EXPECT_TRUE(display->SetMode(800, 600, 16));
    EXPECT_EQ(display->Width(), 800);
    EXPECT_EQ(display->BitsPerPixel(), 16);
    EXPECT_FALSE(display->SetMode(801, 600, 16));
    EXPECT_NE(screen->LastResult(), DD_OK);
    EXPECT_EQ(display->Width(), 800);
}

// Here a screen exists but has not been started, so SetMode reports DDERR_NOTINITIALIZED through
// it.
TEST_F(DisplayModes, AScreenNeverInitializedHasNoModesAndSetsNone) {
    make(); // not shown: nothing initializes it
    EXPECT_EQ(screen->Display()->Count(), 0);
    EXPECT_FALSE(screen->Display()->SetMode(640, 480, 8));
    EXPECT_EQ(screen->LastResult(), DDERR_NOTINITIALIZED);
}

class DefaultScreen : public GameScreenTest {};

// Without a screen, GetGameScreen raises while FindGameScreen returns null. The Default flag
// belongs to the screen and the default pointer is global, and the steps below show where the two
// part.
TEST_F(DefaultScreen, TheFirstScreenIsTheDefaultUntilAnotherAsksOrItGoes) {
    EXPECT_EQ(raisedBy([] { GetGameScreen(); }), "Exception: No game screen created.");
    EXPECT_EQ(FindGameScreen(), nullptr);
    auto* first = new TGameScreen(nullptr);
    auto* second = new TGameScreen(nullptr);
    EXPECT_EQ(GetGameScreen(), first);
    EXPECT_TRUE(first->Default());
    EXPECT_FALSE(second->Default());
    second->SetDefault(true);
    EXPECT_EQ(DefaultGameScreen, second);
    // The first screen's own flag stayed True when the second took over, so setting it again
    // changes nothing and the global still points to the second.
    first->SetDefault(true);
    EXPECT_EQ(DefaultGameScreen, second) << "Default was True already";
    second->SetDefault(false);
    EXPECT_EQ(DefaultGameScreen, second) << "clearing Default leaves the global";
    second->SetDefault(true);
    // Deleting the default screen clears the global even though the first screen is still alive,
    // so no dangling pointer remains.
    delete second;
    EXPECT_EQ(FindGameScreen(), nullptr) << "nobody is promoted";
    delete first;
}

} // namespace
