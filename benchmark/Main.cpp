/*
 * Runs the benchmark as a chain of engine events, then turns the same window into a results
 * viewer. Screen initialisation writes the report's header, engine start loads the picture, and
 * each frame-rate update then pushes the measurement forward. When a mode has its samples, their
 * average goes to MainMemo and SetUpMode prepares the next one, until EndRun shows the memo and
 * toolbar. TestIndex, ModeIndex and SampleIndex hold the position in the run. TestFrm must exist
 * before the screen or engine starts, because their handlers use its picture.
 */
#include "Main.h"

#include "About.h"
#include "ResultsLog.h"
#include "SaveLog.h"
#include "Test.h"
#include "ToolGlyphs.h"

#include <GamePicture.h>
#include <vcl/FormResources.h>
#include <vcl/Files.h>
#include <windows.h>

#include <memory>

using namespace standin::vcl;

TMainFrm* MainFrm = nullptr;

namespace {

// Updates 0 and 1 of each mode are dropped; update 2 fills Samples[0].
constexpr int kFirstSampled = 2;

TToolButton* addToolButton(TFormResource& Resource, TToolBar* Bar, const char* Name, int Image) {
    TToolButton* button = Resource.Add<TToolButton>(Name, Bar);
    button->SetImageIndex(Image);
    return button;
}

} // namespace

TMainFrm::TMainFrm(TComponent* AOwner) : TGameForm(AOwner) {
    TFormResource resource(this);
    SetBorderStyle(bsNone);
    SetBorderIcons(TBorderIcons{});
    SetCaption("Tarnwhistle");
    SetClientWidth(632);
    SetClientHeight(425);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font()->SetName("Sans Serif");
    Font()->SetHeight(-11);
    resource.Later([this] { SetOnShow(Bind<&TMainFrm::FormShow>(this)); });

    GameScreen1 = resource.Add<TGameScreen>("GameScreen1", this);
    GameScreen1->SetAlign(alClient);
    GameScreen1->SetCursor(crNone);
    GameScreen1->SetAutoInitialize(true);
    GameScreen1->SetDefault(true);
    GameScreen1->SetFullScreen(true);
    GameScreen1->SetOptions(TScreenOptions{soAllowReboot, soWaitVBlank});
    GameScreen1->SetTripleBuffering(false);
    resource.Later([this] {
        GameScreen1->SetOnInitialize(Bind<&TMainFrm::GameScreen1Initialize>(this));
    });

    GameEngine1 = resource.Add<TGameEngine>("GameEngine1");
    GameEngine1->SetAutoInitialize(true);
    GameEngine1->SetAutoScreenshot(true);
    TFont debugFont;
    debugFont.SetName("Sans Serif");
    debugFont.SetHeight(-11);
    debugFont.SetColor(clWhite);
    debugFont.SetStyle(TFontStyles{});
    GameEngine1->SetDebugFont(&debugFont);
    GameEngine1->SetDebugMode(true);
    GameEngine1->SetDebugOptions(TDebugOptionsSet{});
    GameEngine1->SetLogErrorsToFile(false);
    GameEngine1->SetSurfaceCaching(false);
    GameEngine1->SetSurfaceCachingInterval(60);
    resource.Later([this] {
        GameEngine1->SetOnCustomDebugMsg(Bind<&TMainFrm::GameEngine1CustomDebugMsg>(this));
        GameEngine1->SetOnEngineStart(Bind<&TMainFrm::GameEngine1EngineStart>(this));
        GameEngine1->SetOnFPSUPdate(Bind<&TMainFrm::GameEngine1FPSUPdate>(this));
    });

    SpriteEngine1 = resource.Add<TSpriteEngine>("SpriteEngine1");
    SpriteEngine1->SetSmartRefresh(false);

    MainMemo = resource.Add<TMemo>("MainMemo", this);
    MainMemo->SetAlign(alClient);
    MainMemo->SetParentFont(false);
    MainMemo->Font()->SetName("Courier");
    MainMemo->Font()->SetHeight(-11);
    MainMemo->SetScrollBars(ssVertical);
    MainMemo->SetReadOnly(false);
    MainMemo->SetVisible(false);

    SaveDlg = resource.Add<TSaveDialog>("SaveDlg");
    SaveDlg->SetDefaultExt("log");
    SaveDlg->SetFileName("Results.log");
    SaveDlg->SetFilter("Benchmark logs (*.log)|*.log|All files (*.*)|*.*");

    ToolBar = resource.Add<TToolBar>("ToolBar", this);
    ToolBar->SetHeight(29);
    ToolBar->SetShowCaptions(false);
    ToolBar->SetVisible(false);
    // ImageList1 is created further down. The lambda reads the member when it runs, so the
    // assignment has to wait until then.
    resource.Later([this] { ToolBar->SetImages(ImageList1); });

    SaveBtn = addToolButton(resource, ToolBar, "SaveBtn", 0);
    AboutBtn = addToolButton(resource, ToolBar, "AboutBtn", 1);
    ToolButton3 = resource.Add<TToolButton>("ToolButton3", ToolBar);
    ToolButton3->SetStyle(tbsSeparator);
    ToolButton3->SetWidth(8);
    Quit = addToolButton(resource, ToolBar, "Quit", 2);
    resource.Later([this] {
        SaveBtn->SetOnClick(Bind<&TMainFrm::Save1Click>(this));
        AboutBtn->SetOnClick(Bind<&TMainFrm::AboutTarnwhistle1Click>(this));
        Quit->SetOnClick(Bind<&TMainFrm::Quit1Click>(this));
    });

    ImageList1 = resource.Add<TImageList>("ImageList1");
    // The toolbar's image indexes 0, 1 and 2 depend on the order in which the glyphs are added
    // here.
    AddToolGlyphs(ImageList1);
    resource.Finish();
}

void TMainFrm::FormShow(TObject*) {
    ModeIndex = 0;
    // GameEngine1FPSUPdate turns this off again on reaching test 2, the first flip test.
    GetGameScreen()->SetSingleBuffer(true);
}

void TMainFrm::Save1Click(TObject*) {
    if (SaveDlg->Execute()) SaveLinesReplacing(*MainMemo->Lines(), SaveDlg->FileName());
}

void TMainFrm::Quit1Click(TObject*) {
    Close();
}

void TMainFrm::AboutTarnwhistle1Click(TObject*) {
    AboutFrm->ShowModal();
}

void TMainFrm::GameScreen1Initialize(TObject*) {
    // SetUpMode initialises the screen again for later modes, so without this guard the header
    // could be repeated between result lines.
    if (HeaderWritten) return;
    TGameScreen* screen = GetGameScreen();
    VideoMemory = VideoMemoryFigure(screen->GetTotalVideoMemory());
    MEMORYSTATUSEX memory{};
    // GlobalMemoryStatusEx fails unless dwLength already holds the structure's size.
    memory.dwLength = sizeof memory;
    GlobalMemoryStatusEx(&memory);
    for (const std::string& line :
         HeaderLines(VideoMemory, screen->GetRefreshRate(), memory.ullTotalPhys))
        MainMemo->Lines()->Add(line);
    DrawTestLabel();
    HeaderWritten = true;
}

void TMainFrm::GameEngine1EngineStart(TObject*) {
    TestFrm->MainImg->Picture()->Picture()->LoadFromFile(ExtractFilePath(Application->ExeName()) +
                                                         "Fenwater.jpg");
    DrawTestLabel();
}

void TMainFrm::GameEngine1CustomDebugMsg(TObject*, TStringList* Messages) {
    Messages->Add(TestLabel(TestIndex, ModeIndex));
}

// Does nothing while the picture has no surface, which is why engine start calls it again after
// loading. The clear brush paints no background behind the text, so the picture is reloaded first
// to remove the previous label. The release guard gives the canvas back on every way out,
// including an exception.
void TMainFrm::DrawTestLabel() {
    TGamePicture* picture = TestFrm->MainImg->Picture();
    if (!picture->Surface()) return;
    picture->Reload();
    TDirectDrawSurfaceCanvas* canvas = picture->Surface()->Canvas();
    TCanvasRelease release(canvas);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clWhite);
    canvas->TextOut(0, 0, TestLabel(TestIndex, ModeIndex));
}

// Takes one step of the run per update. With n slots in Samples a mode lasts n + 2 updates; the
// last one writes the average and looks for the next mode that can be set up.
void TMainFrm::GameEngine1FPSUPdate(TObject*) {
    if (SampleIndex == 0) GetGameScreen()->Present();
    if (SampleIndex >= kFirstSampled)
        Samples[size_t(SampleIndex - kFirstSampled)] = GameEngineInstance->FPS();
    if (++SampleIndex != kFirstSampled + int32_t(Samples.size())) return;
    SampleIndex = 0;
    MainMemo->Lines()->Add(ResultLine(DisplayModes[size_t(ModeIndex)], AverageFps(Samples)));
    for (;;) {
        // After mode 11 of test 0, ModeIndex becomes 12, TestIndex becomes 1 and ModeIndex is set
        // to -1, so the next pass increments it to 0 and sets up that mode. A failed set-up just
        // moves on to the following mode.
        if (++ModeIndex == int32_t(DisplayModes.size())) {
            if (++TestIndex == int32_t(BenchmarkTests.size())) {
                EndRun();
                return;
            }
            MainMemo->Lines()->Add("");
            MainMemo->Lines()->Add(BenchmarkTests[TestIndex].Title);
            if (TestIndex == 2) GetGameScreen()->SetSingleBuffer(false);
            ModeIndex = -1;
        } else if (SetUpMode()) {
            return;
        }
    }
}

// Returns true only when the mode is ready to be measured. Every path that returns false has
// already added its own line to the memo, so callers need not report it. ModeIndex and TestIndex
// must both be in range on entry.
bool TMainFrm::SetUpMode() {
    const TDisplayMode& mode = DisplayModes[size_t(ModeIndex)];
    const TBenchmarkTest& test = BenchmarkTests[TestIndex];
    TGameScreen* screen = GetGameScreen();
    screen->Display()->SetBitsPerPixel(mode.BitsPerPixel);
    screen->Display()->SetWidth(mode.Width);
    screen->Display()->SetHeight(mode.Height);
    TDxSpriteWidget* image = TestFrm->MainImg;
    image->SetWidth(mode.Width);
    image->SetHeight(mode.Height);
    bool measured = false;
    try {
        // Checked before Initialize, using the figure that GameScreen1Initialize stored, so an
        // oversized mode is reported without initialising the screen for it.
        if (ExceedsVideoMemory(mode, test, VideoMemory)) {
            MainMemo->Lines()->Add(MemoryFailureLine(mode, test.FailureText));
            return false;
        }
        screen->Initialize();
        TGamePicture* picture = image->Picture();
        switch (TestIndex) {
        case 0:
            picture->SetMemoryType(pmVideo);
            // Without the start picture there is no surface to measure.
            if (!picture->Surface()) {
                MainMemo->Lines()->Add(UnavailableLine(mode));
                return false;
            }
            // Asking for video memory does not guarantee it: a surface that ended up in system
            // memory is reported as a failure instead of being timed under the wrong heading.
            measured = !picture->Surface()->SystemMemory();
            if (!measured) MainMemo->Lines()->Add(MemoryFailureLine(mode, test.FailureText));
            break;
        case 1:
            picture->SetMemoryType(pmSystem);
            measured = true;
            break;
        case 2:
            screen->SetSingleBuffer(false);
            picture->SetMemoryType(pmSystem);
            measured = true;
            break;
        default:
            measured = screen->CanTripleBuffer();
            if (measured) {
                screen->SetTripleBuffering(true);
                picture->SetMemoryType(pmSystem);
            } else {
                MainMemo->Lines()->Add(MemoryFailureLine(mode, test.FailureText));
            }
            break;
        }
        DrawTestLabel();
    } catch (const std::exception&) {
        MainMemo->Lines()->Add(UnavailableLine(mode));
        return false;
    }
    return measured;
}

// The screen is finalised before the memo and toolbar, hidden during the run, take over the
// window. The sizeable border replaces the borderless style used for full screen.
void TMainFrm::EndRun() {
    GetGameScreen()->Finalize();
    MainMemo->SetVisible(true);
    ToolBar->SetVisible(true);
    SetBorderStyle(bsSizeable);
}
