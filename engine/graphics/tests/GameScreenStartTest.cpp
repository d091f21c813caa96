// The screen's starts: the calls of each set-up in order, the fatal paths, re-initialization,
// finalization and the form hook.
#include "ScreenFormFixture.h"

#include <user32/WindowTree.h>
#include <vcl/Dialogs.h>

#include <algorithm>
#include <set>

using namespace standin::vcl;
using standin::ddraw::MemoryKind;

namespace {

// What the restore pass at the end of every start does.
const std::vector<std::string> kRestorePass = {
    "IDirectDrawSurface2::Restore",    "IDirectDrawSurface2::Restore",
    "IDirectDrawSurface2::Blt",        "IDirectDrawSurface2::Blt",
    "IDirectDrawSurface2::SetPalette", "IDirectDrawSurface2::SetPalette",
    "IDirectDrawPalette::SetEntries",
};

// Back buffers of the flip chain: the members after its front.
int chainBackBuffers() {
    // Every surface with DDSCAPS_FLIP is counted, the front too, so a triple chain gives 3 - 1 =
    // 2. Without a chain the difference is -1 and is raised to 0.
    int members = 0;
    for (const auto& surface : standin::ddraw::surfaces())
        if (surface.caps.dwCaps & DDSCAPS_FLIP) ++members;
    return std::max(members - 1, 0);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Common to all set-ups: the object, its second interface and the cooperative level have to be
// there before any mode or surface is asked for.
const std::vector<std::string> kOpening = {
    "DirectDrawCreate",
    "IDirectDraw::QueryInterface",
    "IDirectDraw2::SetCooperativeLevel",
};

// One CreateSurface makes the whole chain; its back buffer is fetched with GetAttachedSurface, not
// created. The free memory is asked after the mode is set and before the chain is made, since it
// decides whether a second back buffer fits. The two SetPalette calls are for the front and the
// back.
const std::vector<std::string> kFullScreenChain = {
    "IDirectDraw2::SetDisplayMode",    "IDirectDraw2::GetAvailableVidMem",
    "IDirectDraw2::CreateSurface",     "IDirectDrawSurface2::GetAttachedSurface",
    "IDirectDraw2::CreateClipper",     "IDirectDrawClipper::SetHWnd",
    "IDirectDrawSurface2::SetClipper", "IDirectDraw2::CreatePalette",
    "IDirectDrawSurface2::SetPalette", "IDirectDrawSurface2::SetPalette",
};

// The desktop runs at 16 bits per pixel: its surfaces take no palette.
const std::vector<std::string> kWindowedOpening = {
    "IDirectDraw2::CreateSurface", "IDirectDraw2::CreateClipper",
    "IDirectDrawClipper::SetHWnd", "IDirectDrawSurface2::SetClipper",
    "IDirectDraw2::CreatePalette", "IDirectDrawSurface2::SetPalette failed",
};
// A windowed back buffer is a surface of its own, made after the primary is complete. The stage
// stands apart so that the retry can put a failed CreateSurface in front of it.
const std::vector<std::string> kWindowedBack = {"IDirectDraw2::CreateSurface",
                                                "IDirectDrawSurface2::SetPalette failed",
                                                "IDirectDrawSurface2::Blt"};
// The refused palette does not end the pass: SetEntries still follows.
const std::vector<std::string> kWindowedRestorePass = {
    "IDirectDrawSurface2::Restore",
    "IDirectDrawSurface2::Restore",
    "IDirectDrawSurface2::Blt",
    "IDirectDrawSurface2::Blt",
    "IDirectDrawSurface2::SetPalette failed",
    "IDirectDrawSurface2::SetPalette failed",
    "IDirectDrawPalette::SetEntries",
};

// The calls that make up a start: those the tables name, without the wrappers' own bookkeeping
// (interface queries, descriptions, colour keys, reference counts).
std::vector<std::string> startCalls() {
    // The names are cut at the first space, so a failed SetPalette counts as SetPalette; a line
    // without a space stays whole.
    std::set<std::string> named;
    // The windowed back and restore lists bring no names beyond these four. A list with a new call
    // has to be added here, or the filter below drops that call from the result.
    for (const auto* table : {&kOpening, &kFullScreenChain, &kRestorePass, &kWindowedOpening})
        for (const std::string& line : *table) named.insert(line.substr(0, line.find(' ')));
    std::vector<std::string> lines;
    for (const auto& call : standin::ddraw::calls()) {
        if (!named.count(call.api)) continue;
        std::string line = call.api;
        if (call.result != DD_OK) line += " failed";
        lines.push_back(line);
    }
    return lines;
}

struct StartCase {
    const char* name;
    bool fullScreen;
    bool single;
    bool triple;
    int64_t memory; // display.memory; 0 keeps the default
    std::vector<std::string> calls;
    const char* coop;
    // A triple chain still counts 2: the screen keeps its primary and one back buffer, and the
    // further member of the chain is seen through backBuffers.
    int surfaces;          // surfaces of the screen
    int backBuffers;       // attached back buffers of the flip chain
    MemoryKind backMemory; // where the back buffer lies
};

class StartSequence : public GameScreenTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartSequence, MakesItsSurfacesInOrderAndEndsWithTheRestorePass) {
    const StartCase& c = GetParam();
    if (c.memory) machine->profile().set("display.memory", std::to_string(c.memory));
    make(ScreenSetup().Windowed(!c.fullScreen).Triple(c.triple));
    screen->SetSingleBuffer(c.single);
    // What comes after the start (the form's activation) is not part of it.
    ScreenJournal& start = listener("Start");
    // snInitialize comes after the restore pass, so turning the recording off here keeps that pass
    // in and the later activation out. The registration itself sends nothing, as the screen has
    // not started.
    start.onNotify = [](TScreenNotification n) {
        if (n == snInitialize) standin::ddraw::recordCalls(false);
    };
    screen->RegisterListener(start.Listener());
    watchEvents();
    standin::ddraw::recordCalls(true);
    show();

    ASSERT_TRUE(screen->Initialized());
    EXPECT_EQ(startCalls(), c.calls);
    ASSERT_FALSE(records("coop").empty());
    EXPECT_NE(records("coop").back().find(c.coop), std::string::npos) << records("coop").back();
    EXPECT_EQ(screen->SurfaceCount(), c.surfaces);
    EXPECT_EQ(screen->BackBuffer() == screen->PrimarySurface(), c.single);
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + 4),
              (std::vector<std::string>{"Start snRestore", "OnRestoreSurface", "Start snInitialize",
                                        "OnInitialize"}));
    const auto back = standin::ddraw::surfaceInfo(screen->BackBuffer()->Surface());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->memory, c.backMemory);
    EXPECT_EQ(screen->IsReady(), true);
    if (c.fullScreen) {
        EXPECT_EQ(records("mode").back().rfind("640x480x8", 0), 0u) << records("mode").back();
        EXPECT_EQ(screen->BackWidth(), 640);
        EXPECT_EQ(screen->BackHeight(), 480);
        EXPECT_EQ(chainBackBuffers(), c.backBuffers);
    } else {
        EXPECT_EQ(screen->BackWidth(), screen->ClientWidth());
        EXPECT_EQ(screen->BackHeight(), screen->ClientHeight());
    }
}

// In the single set-up front and back are one surface, yet it gets the palette, the restore and
// the blit twice, once in each role. Without room means 640 * 480 * 2 = 614400 bytes: at one byte
// a pixel that holds a front and one back buffer, not a third. In the retry one byte is free: the
// primary is made all the same, the back buffer fails and is made again in system memory.
INSTANTIATE_TEST_SUITE_P(
    GameScreen, StartSequence,
    ::testing::Values(
        StartCase{"FullScreenSingle", true, true, false, 0,
                  kOpening +
                      std::vector<std::string>{
                          "IDirectDraw2::SetDisplayMode", "IDirectDraw2::GetAvailableVidMem",
                          "IDirectDraw2::CreateSurface", "IDirectDraw2::CreateClipper",
                          "IDirectDrawClipper::SetHWnd", "IDirectDrawSurface2::SetClipper",
                          "IDirectDraw2::CreatePalette", "IDirectDrawSurface2::SetPalette",
                          "IDirectDrawSurface2::SetPalette"} +
                      kRestorePass,
                  "0x51", 1, 0, MemoryKind::Framebuffer},
        StartCase{"FullScreenDouble", true, false, false, 0,
                  kOpening + kFullScreenChain + kRestorePass, "0x51", 2, 1, MemoryKind::Video},
        StartCase{"FullScreenTriple", true, false, true, 0,
                  kOpening + kFullScreenChain + kRestorePass, "0x51", 2, 2, MemoryKind::Video},
        // Too little video memory for a second back buffer: a double chain after all.
        StartCase{"FullScreenTripleWithoutRoom", true, false, true, 640 * 480 * 2,
                  kOpening + kFullScreenChain + kRestorePass, "0x51", 2, 1, MemoryKind::Video},
        StartCase{"Windowed", false, false, false, 0,
                  kOpening + kWindowedOpening + kWindowedBack + kWindowedRestorePass, "0x8", 2, 0,
                  MemoryKind::Video},
        // No video memory for the back buffer: again in system memory.
        StartCase{"WindowedRetry", false, false, false, 1,
                  kOpening + kWindowedOpening +
                      std::vector<std::string>{"IDirectDraw2::CreateSurface failed"} +
                      kWindowedBack + kWindowedRestorePass,
                  "0x8", 2, 0, MemoryKind::System}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameScreenTest, WindowedRetryMarksTheBackBufferAsSystemMemory) {
    machine->profile().set("display.memory", "1");
    start(ScreenSetup().Windowed());
    EXPECT_TRUE(screen->BackBuffer()->SystemMemory());
}

// A resource that leaves Options at its default turns FullScreen on after the options were
// worked out for a window: the start goes without DDSCL_ALLOWREBOOT. Options set after
// FullScreen take effect.
TEST_F(GameScreenTest, OptionsLeftAtTheirDefaultStartWithoutReboot) {
    start(ScreenSetup());
    // Options keeps what was asked and EffectiveOptions what is in force; here they differ by
    // soAllowReboot.
    EXPECT_EQ(screen->Options(), (TScreenOptions{soAllowReboot, soWaitVBlank}));
    EXPECT_EQ(screen->EffectiveOptions(), (TScreenOptions{soWaitVBlank}));
    EXPECT_NE(records("coop").back().find("0x51"), std::string::npos);
    delete form;
    form = nullptr;
    // The same two options as the default, but now set explicitly, after FullScreen. That alone
    // turns 0x51 into 0x53, the added 0x2 being DDSCL_ALLOWREBOOT.
    start(ScreenSetup().WithOptions({soAllowReboot, soWaitVBlank}));
    EXPECT_NE(records("coop").back().find("0x53"), std::string::npos) << records("coop").back();
}

TEST_F(GameScreenTest, FinalizeReleasesEverythingAndPutsThePlacementBack) {
    start();
    const RECT before{40, 30, 360, 270};
    EXPECT_EQ(form->Width(), 640) << "the exclusive mode covers the display";
    watchEvents();
    ScreenJournal& a = listener("A");
    screen->RegisterListener(a.Listener());
    journal.clear();
    screen->Finalize();
    EXPECT_FALSE(screen->Initialized());
    EXPECT_EQ(liveCount(), 0);
    EXPECT_EQ(screen->SurfaceCount(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"OnFinalize", "A snFinalize"}));
    RECT now{};
    GetWindowRect(form->Handle(), &now);
    EXPECT_TRUE(EqualRect(&now, &before));
    journal.clear();
    // The second call must find nothing to do, or listeners would hear snFinalize twice for one
    // start.
    screen->Finalize();
    EXPECT_TRUE(journal.empty()) << "a screen not initialized finalizes nothing";
}

// The placement saved in full screen comes back also when the screen has left full screen
// before it is finalized.
TEST_F(GameScreenTest, PlacementComesBackAfterLeavingFullScreen) {
    start();
    // Clears the setting before the old start is undone. If the way back looked at the setting
    // instead of at what was saved, the form would stay at the display's size.
    screen->SetFullScreen(false);
    screen->Initialize();
    ASSERT_TRUE(screen->Initialized());
    RECT now{};
    GetWindowRect(form->Handle(), &now);
    EXPECT_EQ(now.left, 40);
    EXPECT_EQ(now.top, 30);
    EXPECT_EQ(now.right - now.left, 320);
}

TEST_F(GameScreenTest, SingleBufferFinalizesItsOneSurfaceOnce) {
    make();
    screen->SetSingleBuffer(true);
    show();
    // Both names lead to one object, so a release that goes through both would reach it twice.
    ASSERT_EQ(screen->BackBuffer(), screen->PrimarySurface());
    screen->Finalize();
    EXPECT_EQ(liveCount(), 0);
}

// One refusal of the first start. fault and modes are independent causes: an empty text leaves
// that one out, and NoWidth fails by its width alone.
struct FatalCase {
    const char* name;
    const char* fault; // operation made to fail (empty: none)
    const char* modes; // display.modes, empty keeps the default
    int width;
    const char* box; // the text shown
    bool terminates;
};

class FatalStart : public GameScreenTest, public ::testing::WithParamInterface<FatalCase> {};

// Each refusal of the first start leaves the screen finalized with nothing alive; the two a
// player cannot mend end the game with their box, the others reach the application's handling.
TEST_P(FatalStart, LeavesNothingAliveAndShowsItsBox) {
    const FatalCase& c = GetParam();
    if (*c.fault) machine->faults().failNext(c.fault, DDERR_GENERIC);
    if (*c.modes) machine->profile().set("display.modes", c.modes);
    machine->automation().answers("box").push_back({"OK"});
    start(ScreenSetup().Wide(c.width));
    EXPECT_FALSE(screen->Initialized());
    EXPECT_EQ(liveCount(), 0);
    EXPECT_EQ(screen->SurfaceCount(), 0);
    const auto boxes = records("box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(c.box), std::string::npos) << boxes[0];
    // The queue is run before asking, so that a posted quit has taken effect.
    Application->ProcessMessages();
    EXPECT_EQ(Application->Terminated(), c.terminates);
    // Showing the form again does not try again.
    form->Hide();
    // In the cases made by a fault a second attempt could now succeed, so a screen still not
    // initialized shows that none was made.
    machine->faults().clear();
    show();
    EXPECT_FALSE(screen->Initialized());
}

// Wanted by two cases, a mode missing from the list and one the driver refuses. The text is
// compared letter for letter, and the mode in it is the one asked for.
constexpr const char* kNoMode =
    "This game require a videocard capable of running in 640x480x8 video mode.";

// ModeNotListed offers 640x480 at 16 bits and 8 bits at 800x600: size and depth must match in one
// entry. A fault fails the next call, so the CreateSurface refused is the primary's, the first of
// a start.
INSTANTIATE_TEST_SUITE_P(
    GameScreen, FatalStart,
    ::testing::Values(
        FatalCase{"NoDirectDraw", "DirectDrawCreate", "", 640,
                  "This game requires DirectX 3.0 or later.", true},
        FatalCase{"NoVersion2", "QueryInterface(IID_IDirectDraw2)", "", 640,
                  "This game requires DirectX 3.0 or later.", true},
        FatalCase{"ModeNotListed", "", "640x480x16,800x600x8", 640, kNoMode, true},
        FatalCase{"ModeRefused", "IDirectDraw2::SetDisplayMode", "", 640, kNoMode, true},
        FatalCase{"NoWidth", "", "", 0,
                  "This game require a videocard capable of running in 0x480x8 video mode.", true},
        FatalCase{"PrimaryRefused", "IDirectDraw2::CreateSurface", "", 640,
                  "Unable to create Primary Surface object.", false},
        FatalCase{"ClipperRefused", "IDirectDraw2::CreateClipper", "", 640,
                  "Unable to create Clipper object.", false},
        FatalCase{"PaletteRefused", "IDirectDraw2::CreatePalette", "", 640, "Palette", false}),
    [](const auto& test) { return std::string(test.param.name); });

// Unlike a DirectDrawCreate that fails, a library that cannot be loaded gives a box without ending
// the program.
TEST_F(GameScreenTest, MissingLibraryIsReportedAndTheProgramGoesOn) {
    machine->faults().failNext("LoadLibrary", 126);
    machine->automation().answers("box").push_back({"OK"});
    start();
    EXPECT_FALSE(screen->Initialized());
    const auto boxes = records("box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Cannot load DDraw.dll."), std::string::npos) << boxes[0];
    Application->ProcessMessages();
    EXPECT_FALSE(Application->Terminated());
}

// The resize comes from the form's sizing, so the application's handling shows the error.
TEST_F(GameScreenTest, BothBackBufferMemoriesRefusedFinalizesTheWindowedScreen) {
    start(ScreenSetup().Windowed());
    // Two failures, one for video and one for system memory. A single one would be made good by
    // the second attempt.
    machine->faults().failNext("IDirectDraw2::CreateSurface", DDERR_OUTOFMEMORY, 2);
    machine->automation().answers("box").push_back({"OK"});
    form->SetClientWidth(200);
    const auto boxes = records("box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Unable to create Surface object."), std::string::npos) << boxes[0];
    EXPECT_FALSE(screen->Initialized());
    EXPECT_EQ(liveCount(), 0);
}

// Re-initializing in a mode the driver does not list is refused before anything is released;
// a listed mode the driver then refuses fails after the finalization.
TEST_F(GameScreenTest, ReinitializationChecksTheModeFirst) {
    start();
    ScreenJournal& a = listener("A");
    screen->RegisterListener(a.Listener());
    journal.clear();
    machine->profile().set("display.modes", "640x480x8,800x600x16");
    screen->Display()->SetWidth(1024);
    screen->Display()->SetHeight(768);
    screen->Display()->SetBitsPerPixel(24);
    try {
        screen->Initialize();
        FAIL() << "no exception";
    } catch (const EResolutionChangeError& e) {
        EXPECT_EQ(e.Message(), "Display mode cannot be changed. (1024x768x24)");
    }
    EXPECT_TRUE(screen->Initialized());
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(screen->IsReady());

    screen->Display()->SetWidth(800);
    screen->Display()->SetHeight(600);
    screen->Display()->SetBitsPerPixel(16);
    machine->faults().failNext("IDirectDraw2::SetDisplayMode", DDERR_UNSUPPORTED);
    EXPECT_THROW(screen->Initialize(), EResolutionChangeError);
    EXPECT_FALSE(screen->Initialized());
    // A hears snFinalize twice: once as the old start is undone, once as the failed one is cleared
    // up. No snInitialize lies between, so a listener has to bear a finalization with nothing to
    // release.
    EXPECT_EQ(journal, (std::vector<std::string>{"A snFinalize", "A snFinalize"}));
    EXPECT_EQ(liveCount(), 0);

    machine->faults().clear();
    screen->Initialize();
    EXPECT_TRUE(screen->IsReady());
    EXPECT_EQ(records("mode").back().rfind("800x600x16", 0), 0u);
    EXPECT_EQ(screen->BackWidth(), 800);
}

TEST_F(GameScreenTest, TripleBufferingChangeReinitializes) {
    start();
    ScreenJournal& a = listener("A");
    screen->RegisterListener(a.Listener());
    journal.clear();
    // The value it already has: no restart. The true after it goes through a whole finalization
    // and start.
    screen->SetTripleBuffering(false);
    EXPECT_TRUE(journal.empty());
    screen->SetTripleBuffering(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"A snFinalize", "A snRestore", "A snInitialize"}));
    EXPECT_EQ(chainBackBuffers(), 2);
}

TEST_F(GameScreenTest, WindowedResizeMakesANewBackBufferOfTheNewSize) {
    start(ScreenSetup().Windowed());
    // The object stays the same through a resize and only the surface inside it is replaced, so a
    // pointer to BackBuffer() remains valid.
    TDirectDrawSurface* back = screen->BackBuffer();
    form->SetClientWidth(200);
    EXPECT_EQ(screen->BackBuffer(), back);
    EXPECT_EQ(screen->BackWidth(), 200);
    // DirectDraw makes no surface without width, so 0 is raised to 1 and the back buffer still
    // exists.
    form->SetClientWidth(0);
    EXPECT_EQ(screen->BackWidth(), 1) << "at least 1 x 1";
    EXPECT_TRUE(screen->BackBuffer()->Surface());
}

TEST_F(GameScreenTest, FullScreenResizeChangesNothing) {
    start();
    // An aligned control gets its bounds from its parent, so the alignment is lifted for SetBounds
    // to count.
    screen->SetAlign(alNone);
    screen->SetBounds(0, 0, 100, 50);
    EXPECT_EQ(screen->BackWidth(), 640);
    EXPECT_EQ(screen->BackHeight(), 480);
}

TEST_F(GameScreenTest, SizeBeforeTheFirstStartIsStoredAsItIs) {
    make(ScreenSetup().Windowed());
    screen->SetAlign(alNone);
    // No surface has been made yet, so the 0 is not raised to 1 as on a started screen.
    screen->SetBounds(0, 0, 0, 70);
    EXPECT_EQ(screen->BackWidth(), 0);
    EXPECT_EQ(screen->BackHeight(), 70);
}

TEST_F(GameScreenTest, ClosingTheFormFinalizesFirst) {
    start();
    watchEvents();
    form->SetOnClose(nullptr);
    // Starts at true, so the test also fails if the handler is never reached.
    bool initializedWhenClosing = true;
    struct CloseSpy : TObject {
        TGameScreen* screen;
        bool* seen;
        void Closing(TObject*, TCloseAction&) { *seen = screen->Initialized(); }
    } spy;
    spy.screen = screen;
    spy.seen = &initializedWhenClosing;
    // The handler asks the screen at the moment of closing: the screen's hook on the form has to
    // run before OnClose.
    form->SetOnClose(Bind<&CloseSpy::Closing>(&spy));
    SendMessageA(form->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(initializedWhenClosing);
    EXPECT_EQ(journal, (std::vector<std::string>{"OnFinalize"}));
}

TEST_F(GameScreenTest, LoadedWithoutAFormRaisesAndRegistersPicturesAlways) {
    // Static, as a lambda without captures can reach it; set to 0 again below because it would
    // keep its value if the test is run repeatedly.
    static int registrations = 0;
    registrations = 0;
    TGameScreen::SetPictureRegistration([] { ++registrations; });
    TGameScreen loose(nullptr);
    // Raises before any picture is registered: after this and the designed screen's loading the
    // count is 1, not 2.
    EXPECT_THROW(loose.Loaded(), EGameScreenError);
    TGameScreen designed(nullptr);
    designed.SetDesigning(true);
    designed.Loaded();
    EXPECT_EQ(registrations, 1);
    make();
    EXPECT_EQ(registrations, 2) << "the form's screen registers the pictures at its loading";
    TGameScreen::SetPictureRegistration(nullptr);
}

TEST_F(GameScreenTest, FirstScreenIsTheDefaultAndStaysItWhenItLetsGo) {
    make();
    EXPECT_EQ(DefaultGameScreen, screen);
    EXPECT_TRUE(screen->Default());
    // Letting go has no effect; the place is taken over by another screen's SetDefault(true).
    screen->SetDefault(false);
    EXPECT_EQ(DefaultGameScreen, screen);
    {
        TGameScreen second(nullptr);
        EXPECT_FALSE(second.Default());
        second.SetDefault(true);
        EXPECT_EQ(DefaultGameScreen, &second);
    }
    EXPECT_EQ(DefaultGameScreen, nullptr) << "no other screen is promoted";
}

TEST_F(GameScreenTest, ScreenOfAnotherDesktopDepthHasTheSystemPalette) {
    machine->profile().set("desktop.mode", "1024x768x32");
    // The palette is compared before any start, so the screen must have it from its creation.
    make(ScreenSetup().Windowed());
    TPaletteEntries system{};
    HDC dc = GetDC(nullptr);
    GetSystemPaletteEntries(dc, 0, 256, system.data());
    ReleaseDC(nullptr, dc);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(screen->PaletteColor(i), PaletteEntryToRGB(system[size_t(i)])) << i;
}

TEST_F(GameScreenTest, GameFormIsAPopupWithItsOwnTaskbarButton) {
    make();
    const LONG_PTR style = GetWindowLongA(form->Handle(), GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongA(form->Handle(), GWL_EXSTYLE);
    EXPECT_EQ(style & (WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU),
              LONG_PTR(WS_POPUP | WS_CLIPSIBLINGS | WS_SYSMENU));
    EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
    // Taskbar buttons belong to visible windows, so the form is shown first. The list must hold
    // the form alone, without a second button for the application.
    show();
    const auto taskbar = standin::user32::taskbarWindows();
    EXPECT_EQ(taskbar, std::vector<HWND>{form->Handle()});
}

// A back buffer the flip chain did not give leaves the screen not ready, and nothing built from
// its missing pixel format.
TEST_F(GameScreenTest, BackBufferWithoutSurfaceIsNotReady) {
    machine->faults().failNext("IDirectDrawSurface2::GetAttachedSurface", DDERR_NOTFOUND);
    start();
    // The start itself counts as done. Code that draws has to ask IsReady(), not Initialized(),
    // before it uses the back buffer.
    EXPECT_TRUE(screen->Initialized());
    EXPECT_FALSE(screen->BackBuffer()->Surface());
    EXPECT_FALSE(screen->IsReady());
    EXPECT_FALSE(screen->BuildRGB16Table());
}

} // namespace
