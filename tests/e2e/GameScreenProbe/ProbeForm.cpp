/*
 * Builds a form around one game screen, set up from the words of an environment variable, and
 * draws a scene on each idle turn that finds the screen ready. The screen's notifications govern
 * the picture surface: made on initialize, redrawn on restore, deleted on finalize; the scene is
 * drawn without it while there is none. The buffering and mode keys change properties first and
 * then initialize the screen again. What the screen reports goes to a log that is read from
 * outside the process.
 */
#include "ProbeForm.h"

#include <vcl/FormResources.h>

#include <windows.h>

#include <array>
#include <sstream>

using namespace standin::vcl;

namespace {

// Background, picture quadrants and label: colours every palette of the machine holds exactly.
constexpr TColor kBackground = 0x00800080;
// TColor holds blue, green and red from the high byte down, so these are red, lime, blue and
// white: top left, top right, bottom left, bottom right.
constexpr std::array<TColor, 4> kQuadrants = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFFFF};
constexpr int kPictureSize = 64;
constexpr int kHole = 8;
constexpr TColor kCover = 0x00FF00FF;
constexpr const char* kCoverClass = "ProbeCover";

// The modes M steps through.
constexpr std::array<const char*, 3> kModes = {"640x480x8", "800x600x16", "1024x768x32"};

// For a value that does not fit, GetEnvironmentVariableA returns the size it needs, which is at
// least the buffer's. Such a value gives an empty string, just like an unset one.
std::string environment(const char* Name) {
    char value[512] = {};
    const DWORD length = GetEnvironmentVariableA(Name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

const char* notificationName(TScreenNotification Notification) {
    switch (Notification) {
    case snDestroy:
        return "snDestroy";
    case snInitialize:
        return "snInitialize";
    case snFinalize:
        return "snFinalize";
    case snRestore:
        return "snRestore";
    }
    return "?";
}

// Made on first use and kept, because the registered window class goes on using it for its
// background.
HBRUSH coverBrush() {
    static const HBRUSH brush = CreateSolidBrush(COLORREF(kCover));
    return brush;
}

} // namespace

TProbeForm::TProbeForm(TComponent* AOwner) : TGameForm(AOwner) {
    const std::string logPath = environment("GAME_SCREEN_PROBE_LOG");
    // If the file cannot be opened FLog stays null and log() does nothing.
    if (!logPath.empty()) FLog = std::fopen(logPath.c_str(), "w");

    TFormResource resource(this);
    SetCaption("Game screen probe");
    SetBounds(100, 80, 320, 240);
    SetClientWidth(320);
    SetClientHeight(240);
    SetKeyPreview(true);
    GameScreen1 = resource.Add<TGameScreen>("GameScreen1", this);
    GameScreen1->SetAlign(alClient);
    std::istringstream start(environment("GAME_SCREEN_PROBE"));
    std::string word;
    GameScreen1->SetFullScreen(true);
    setMode(kModes[0]);
    // Words apply from left to right over the settings above, so a later word wins. "full" and
    // "double" match no branch and change nothing.
    while (start >> word) {
        if (word == "window")
            GameScreen1->SetFullScreen(false);
        else if (word == "single")
            GameScreen1->SetSingleBuffer(true);
        else if (word == "triple")
            GameScreen1->SetTripleBuffering(true);
        else if (word.find('x') != std::string::npos)
            setMode(word);
    }
    // In full screen the screen covers the display: a frame would stand in front of a single
    // buffer, which is drawn where the display shows it.
    if (GameScreen1->FullScreen()) SetBorderStyle(bsNone);
    resource.Later([this] {
        GameScreen1->SetOnInitialize(Bind<&TProbeForm::ScreenInitialize>(this));
        GameScreen1->RegisterListener(Bind<&TProbeForm::ScreenNotify>(this));
        SetOnKeyDown(Bind<&TProbeForm::FormKeyDown>(this));
        Application->SetOnIdle(Bind<&TProbeForm::ApplicationIdle>(this));
    });
    resource.Finish();
}

// Application outlives the form: an idle handler left in place would be called on a deleted
// object. GameScreen1 is null if snDestroy has already come.
TProbeForm::~TProbeForm() {
    Application->SetOnIdle(nullptr);
    if (GameScreen1) GameScreen1->UnregisterListener(Bind<&TProbeForm::ScreenNotify>(this));
    if (FCover) DestroyWindow(FCover);
    if (FLog) std::fclose(FLog);
}

// Text without three numbers changes nothing. FMode moves only for a mode listed in kModes:
// "800x600x16" sets it to 1.
void TProbeForm::setMode(const std::string& Mode) {
    int width = 0;
    int height = 0;
    int bits = 0;
    if (std::sscanf(Mode.c_str(), "%dx%dx%d", &width, &height, &bits) != 3) return;
    GameScreen1->Display()->SetWidth(width);
    GameScreen1->Display()->SetHeight(height);
    GameScreen1->Display()->SetBitsPerPixel(bits);
    for (size_t i = 0; i < kModes.size(); ++i)
        if (Mode == kModes[i]) FMode = i;
}

void TProbeForm::ScreenNotify(TGameScreen* Screen, TScreenNotification Notification) {
    log(notificationName(Notification));
    switch (Notification) {
    case snInitialize:
        FPicture = new TDirectDrawSurface(Screen, kPictureSize, kPictureSize);
        drawPicture();
        break;
    case snRestore:
        // During an initialization snRestore comes before snInitialize, when there may be no
        // picture yet. After a loss, restoring a surface brings back its memory but not its
        // contents, so the picture is drawn again.
        if (FPicture && FPicture->Restore()) drawPicture();
        break;
    case snFinalize:
        delete FPicture;
        FPicture = nullptr;
        break;
    case snDestroy:
        // Keeps the idle handler and the destructor from using a screen that is going away.
        GameScreen1 = nullptr;
        break;
    }
}

void TProbeForm::ScreenInitialize(TObject*) {
    // Single buffering wins over triple, and triple counts as two back buffers only where the
    // screen can do it; otherwise there is one.
    const int backBuffers =
        GameScreen1->SingleBuffer()
            ? 0
            : (GameScreen1->TripleBuffering() && GameScreen1->CanTripleBuffer() ? 2 : 1);
    log("OnInitialize " + std::string(kModes[FMode]) + " back buffers " +
        std::to_string(backBuffers));
}

void TProbeForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    switch (Key) {
    case '1':
        GameScreen1->SetSingleBuffer(true);
        reinitialize();
        break;
    case '2':
    case '3':
        GameScreen1->SetSingleBuffer(false);
        GameScreen1->SetTripleBuffering(Key == '3');
        reinitialize();
        break;
    case 'M':
        // Wraps around: from index 2, (2 + 1) % 3 is 0.
        setMode(kModes[(FMode + 1) % kModes.size()]);
        reinitialize();
        break;
    case 'S':
        SetClientWidth(ClientWidth() + 80);
        SetClientHeight(ClientHeight() + 60);
        break;
    case 'C':
        openCover();
        break;
    default:
        return;
    }
    // A zero key marks the press as handled; the default branch returns before this, so other keys
    // pass on unchanged.
    Key = 0;
}

// A refused start is logged here, so the exception does not leave the key handler and the run goes
// on.
void TProbeForm::reinitialize() {
    try {
        GameScreen1->Initialize();
    } catch (const Exception& e) {
        log("failure " + e.Message());
    }
}

void TProbeForm::ApplicationIdle(TObject*, bool& Done) {
    // Asks for another idle turn at once; with true the application would sleep until the next
    // message and the scene would stand still.
    Done = false;
    if (!GameScreen1 || !GameScreen1->IsReady()) return;
    drawScene();
    GameScreen1->Present();
}

void TProbeForm::drawPicture() {
    TCanvas* canvas = FPicture->Canvas();
    const int half = kPictureSize / 2;
    for (int q = 0; q < 4; ++q) {
        const int x = (q % 2) * half;
        const int y = (q / 2) * half;
        canvas->Brush()->SetColor(kQuadrants[size_t(q)]);
        canvas->FillRect(Rect(x, y, x + half, y + half));
        // Black is raw value 0 at every depth: the key of a new surface.
        canvas->Brush()->SetColor(clBlack);
        // (32 - 8) / 2 = 12, so each hole covers pixels 12 to 19 of its quadrant in both
        // directions.
        const int hole = (half - kHole) / 2;
        canvas->FillRect(Rect(x + hole, y + hole, x + hole + kHole, y + hole + kHole));
    }
    // The canvas draws through the surface's device context, which has to be given back before the
    // surface can be blitted.
    FPicture->Canvas()->Release();
}

// Background, the picture keyed, mirrored, half off the left edge and darkened, and the mode.
void TProbeForm::drawScene() {
    TDirectDrawSurface* back = GameScreen1->BackBuffer();
    // Fill takes a raw pixel value, so the colour is first matched to the surface's format.
    back->Fill(back->ColorMatch(kBackground));
    if (FPicture) {
        const TRect whole = FPicture->ClientRect();
        back->Draw(16, 16, whole, FPicture, {}, true);
        back->Draw(96, 16, whole, FPicture, {mmLeftRight}, true);
        // At x = -32 only the picture's columns 32 to 63 land on the surface.
        back->Draw(-kPictureSize / 2, 96, whole, FPicture, {}, true);
        back->DrawDarkened(whole, 96, 96, FPicture, true, 128);
    }
    TCanvas* canvas = back->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Font()->SetColor(clBlack);
    canvas->TextOut(16, 176, kModes[FMode]);
    back->Canvas()->Release();
}

void TProbeForm::openCover() {
    if (FCover) return;
    WNDCLASSA cls{};
    // The class is registered only if the process does not have it yet; a second registration
    // under the same name would fail.
    if (!GetClassInfoA(GetModuleHandleA(nullptr), kCoverClass, &cls)) {
        cls.lpfnWndProc = DefWindowProcA;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.hbrBackground = coverBrush();
        cls.lpszClassName = kCoverClass;
        RegisterClassA(&cls);
    }
    const TPoint origin = GameScreen1->ClientToScreen(TPoint{0, 0});
    // Owned by the form, so it stays above it. It starts hidden and empty, and gets its place and
    // size below.
    FCover = CreateWindowExA(0, kCoverClass, "Cover", WS_POPUP, 0, 0, 0, 0, Handle(), nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    // Shown without taking the keyboard from the form.
    SetWindowPos(FCover, HWND_TOP, origin.x + 20, origin.y + 20, 80, 60,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(FCover);
}

void TProbeForm::log(const std::string& Line) {
    if (!FLog) return;
    std::fprintf(FLog, "%s\n", Line.c_str());
    // Flushed line by line, so that what was logged survives a process that ends without closing
    // the file.
    std::fflush(FLog);
}
