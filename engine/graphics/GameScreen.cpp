// The game screen's life: construction, the parent-form hook, initialization in its set-ups
// (full screen with one, two or three buffers, or a window), finalization, sizing and settings.
#include "GameScreen.h"

#include "GraphicsEngine.h"

#include <vcl/Dialogs.h>
#include <vcl/Format.h>

#include <algorithm>
#include <exception>

using namespace standin::vcl;

namespace {

constexpr const char* SFormNotFound = "Form not found";
constexpr const char* SModeCannotChange = "Display mode cannot be changed. (%dx%dx%d)";
constexpr const char* SRequiresDirectX3 = "Kestrovane requires DirectX 3.0 or later.";
constexpr const char* SGameRequiresDirectX3 = "This game requires DirectX 3.0 or later.";

TGameScreen::TPictureRegistration PictureRegistration = nullptr;

// The zeroed structure needs dwSize, which DirectDraw checks. A field filled in later counts only
// when its DDSD flag is in Flags.
DDSURFACEDESC description(DWORD Flags, DWORD Caps) {
    DDSURFACEDESC desc{};
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = Flags;
    desc.ddsCaps.dwCaps = Caps;
    return desc;
}

DDSURFACEDESC primaryOnly() {
    return description(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
}

// BackBuffers leaves out the primary: 1 gives double buffering, 2 gives triple. DirectDraw makes
// the back buffers together with the primary, and the first is then fetched with
// GetAttachedSurface.
DDSURFACEDESC flipChain(DWORD BackBuffers) {
    DDSURFACEDESC desc = description(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                     DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    desc.dwBackBufferCount = BackBuffers;
    return desc;
}

bool validDepth(int Bits) {
    return Bits == 8 || Bits == 16 || Bits == 24 || Bits == 32;
}

HWND mainFormWindow() {
    TCustomForm* form = Application->MainForm();
    return form ? form->Handle() : nullptr;
}

} // namespace

TGameScreen::TGameScreen(TComponent* AOwner) : TCustomControl(AOwner) {
    FDisplay = std::make_unique<TDirectDrawDisplay>(this);
    // FFullScreen is still false here, so the effective options start as soWaitVBlank alone, while
    // FOptions keeps both.
    SetOptions({soAllowReboot, soWaitVBlank});
    TPaletteEntries system{};
    readSystemPalette(system);
    PaletteEntriesToRGB(system, FPaletteColors);
    // No back buffer exists yet, so this only stores 100 x 100 as the size for a later one.
    SetBounds(Left(), Top(), 100, 100);
    SetParentColor(false);
    SetColor(0);
    SetControlStyle(ControlStyle() - TControlStyle{csDoubleClicks});
    // The screen becomes the default only when no other screen holds that place.
    SetDefault(DefaultGameScreen == nullptr);
}

TGameScreen::~TGameScreen() {
    // A destructor cannot pass an exception on: what a listener or handler raises while the
    // screen goes is dropped, and the release is complete all the same. Every listener hears of
    // the end, so that none keeps the screen.
    try {
        Finalize();
    } catch (...) {
    }
    std::exception_ptr dropped;
    notify(snDestroy, &dropped);
    FFormHook.reset();
    if (DefaultGameScreen == this) DefaultGameScreen = nullptr;
}

void TGameScreen::SetPictureRegistration(TPictureRegistration Registration) {
    PictureRegistration = Registration;
}

void TGameScreen::Loaded() {
    TCustomControl::Loaded();
    FStoredBackWidth = Width();
    FStoredBackHeight = Height();
    // With a hooked form, initialization waits until the form is shown; see FormWndProc.
    if (FAutoInitialize && !ComponentState().Contains(csDesigning) && !FFormHook) Initialize();
    if (PictureRegistration) PictureRegistration();
}

// Walks up from the new parent to the nearest form, so the screen may sit on a panel inside it.
// The old hook goes first, which stops messages of the former form. At design time there is no
// hook and FParentForm stays null.
void TGameScreen::SetParent(TWinControl* AParent) {
    TCustomControl::SetParent(AParent);
    FParentForm = nullptr;
    FFormHook.reset();
    if (ComponentState().Contains(csDesigning)) return;
    for (TWinControl* control = AParent; control; control = control->Parent()) {
        if (auto* form = dynamic_cast<TCustomForm*>(control)) {
            FParentForm = form;
            FFormHook =
                std::make_unique<TControlSubClass>(form, Bind<&TGameScreen::FormWndProc>(this));
            return;
        }
    }
}

void TGameScreen::FormWndProc(TMessage& Message, TWndMethod OldWindowProc) {
    switch (Message.Msg) {
    case WM_ACTIVATE:
        // Done before the form handles its deactivation, so that what GDI draws for other windows
        // is visible in front of a flip chain.
        if (LOWORD(Message.WParam) == WA_INACTIVE) FlipToGDISurface();
        OldWindowProc(Message);
        break;
    case WM_CLOSE:
        Finalize();
        OldWindowProc(Message);
        break;
    case WM_WINDOWPOSCHANGED: {
        OldWindowProc(Message);
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
        // The form has handled the message already, so its window is in place. Initialize sets
        // FInitStarted first thing, so a further showing, even one caused by the mode switch, does
        // not start it again; nor is a failed start repeated.
        if (pos && (pos->flags & SWP_SHOWWINDOW) && FAutoInitialize && !FInitStarted)
            startFromForm();
        break;
    }
    case WM_INITMENU:
        FlipToGDISurface();
        OldWindowProc(Message);
        break;
    default:
        OldWindowProc(Message);
    }
}

// The first showing of the form: the two failures a player can do nothing about end the game
// with a box; every other exception goes on to the application's handling.
void TGameScreen::startFromForm() {
    try {
        Initialize();
    } catch (const ERequiresDirectX3&) {
        ShowMessage(SGameRequiresDirectX3);
        Application->Terminate();
    } catch (const EResolutionChangeError&) {
        ShowMessage("This game require a videocard capable of running in " +
                    std::to_string(FDisplay->Width()) + "x" + std::to_string(FDisplay->Height()) +
                    "x" + std::to_string(FDisplay->BitsPerPixel()) + " video mode.");
        Application->Terminate();
    }
}

void TGameScreen::Initialize() {
    FInitStarted = true;
    const int width = FDisplay->Width();
    const int height = FDisplay->Height();
    const int bits = FDisplay->BitsPerPixel();
    // Checked before Finalize, so that asking for an unlisted mode leaves a running screen as it
    // is. A screen not yet initialized skips this and learns the answer from SetMode.
    if (FInitialized && FDisplay->IndexOf(width, height, bits) == -1)
        throw EResolutionChangeError(SModeCannotChange, {width, height, bits});
    Finalize();
    if (!FParentForm) throw EGameScreenError(SFormNotFound);
    // Set before anything is opened: Finalize returns at once without it, and the catch block
    // below would release nothing.
    FInitialized = true;
    try {
        // The mode switch and the creation of windows can send messages back here; while busy,
        // SetBounds and Dispatch leave the buffers and the clipper alone. An exception ends the
        // scope before the catch block runs.
        BusyScope busy(FBusy);
        // Taken before the mode switch, which can move or resize windows.
        if (FFullScreen) SaveWindowPlacement();
        CreateDirectDraw();
        // DirectDraw changes the display mode and builds a flip chain only for a holder of the
        // exclusive level, so this comes before both.
        SetCooperativeLevel();
        // The tests run left to right, so a size of 0 or a depth such as 15 is refused without
        // touching the display. A window takes the desktop's mode as it is.
        if (FFullScreen && !(width > 0 && height > 0 && validDepth(bits) &&
                             FDisplay->SetMode(width, height, bits)))
            throw EResolutionChangeError(SModeCannotChange, {width, height, bits});
        // SetBounds did not record sizes while busy, so the control's size is read here, after the
        // mode switch. The windowed back buffer is made from it.
        FStoredBackWidth = Width();
        FStoredBackHeight = Height();
        if (FFullScreen)
            setUpFullScreen();
        else
            setUpWindowed();
    } catch (...) {
        Finalize();
        throw;
    }
    // The busy scope is over and the surfaces exist. Listeners are told before OnInitialize, so
    // the handler finds their work done.
    RestoreSurfaces();
    NotifyListeners(snInitialize);
    DoInitialize();
}

void TGameScreen::CreateDirectDraw() {
    using TDirectDrawCreate = HRESULT(WINAPI*)(GUID*, IDirectDraw**, IUnknown*);
    auto create = reinterpret_cast<TDirectDrawCreate>(LoadProc("DDraw.dll", "DirectDrawCreate"));
    IDirectDraw* directDraw = nullptr;
    FLastResult = create(nullptr, &directDraw, nullptr);
    if (FAILED(FLastResult) || !directDraw) throw ERequiresDirectX3(SRequiresDirectX3);
    InitDirectDraw(directDraw);
}

void TGameScreen::InitDirectDraw(IDirectDraw* DD) {
    FSurfaceList.clear();
    FPaletteList.clear();
    FClipperList.clear();
    IDirectDraw2* directDraw2 = nullptr;
    FLastResult = DD->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&directDraw2));
    // QueryInterface counted its own reference, so the first interface is given up whatever the
    // result. The caller must not use DD afterwards; the newer interface belongs to the screen
    // until releaseEverything.
    DD->Release();
    if (FAILED(FLastResult) || !directDraw2) throw ERequiresDirectX3(SRequiresDirectX3);
    FDirectDraw = directDraw2;
}

// Exclusive mode needs a top-level window, hence the form's window before the control's own. The
// outcome goes to FLastResult and raises nothing.
void TGameScreen::SetCooperativeLevel() {
    if (!FDirectDraw) return;
    HWND window = FParentForm ? FParentForm->Handle() : Handle();
    DWORD flags = DDSCL_NORMAL;
    if (FFullScreen) {
        flags = DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWMODEX;
        if (FEffectiveOptions.Contains(soAllowReboot)) flags |= DDSCL_ALLOWREBOOT;
    }
    FLastResult = FDirectDraw->SetCooperativeLevel(window, flags);
}

void TGameScreen::setUpFullScreen() {
    // The 64-bit product cannot overflow for large modes. For 800 x 600 at 16 bits a frame takes
    // 960000 bytes, so a third buffer needs a total above 1920000. A failed memory query gives -1
    // and so rules it out.
    const int64_t frameBytes =
        int64_t(FDisplay->Width()) * FDisplay->Height() * (FDisplay->BitsPerPixel() / 8);
    FCanTripleBuffer = GetTotalVideoMemory() > frameBytes * 2;
    FPrimarySurface = new TDirectDrawSurface(this, 0, 0);
    if (FSingleBuffer) {
        if (!FPrimarySurface->CreateSurface(primaryOnly()))
            throw EGameScreenError(SCannotCreate, {"Primary Surface"});
        FBackBuffer = FPrimarySurface;
    } else {
        if (!FPrimarySurface->CreateSurface(
                flipChain(FTripleBuffering && FCanTripleBuffer ? 2 : 1)))
            throw EGameScreenError(SCannotCreate, {"Primary Surface"});
        FBackBuffer = new TDirectDrawSurface(this, 0, 0);
        DDSCAPS caps{DDSCAPS_BACKBUFFER};
        IDirectDrawSurface2* attached = nullptr;
        if (SUCCEEDED(FPrimarySurface->Surface()->GetAttachedSurface(&caps, &attached))) {
            FBackBuffer->SetSurface(attached);
            // GetAttachedSurface hands out a counted reference, which is given back once the
            // wrapper has been set.
            attached->Release();
        }
        // Marked, not moved: re-creating it would take it out of the flip chain.
        if (FBackBuffer->Description().ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY)
            FBackBuffer->FSystemMemory = true;
    }
    createClipper();
    DWORD flags = DDPCAPS_8BIT;
    if (FOptions.Contains(soAllowPalette256)) flags |= DDPCAPS_ALLOW256;
    createPalette(flags);
    FPrimarySurface->SetPalette(FPalette);
    FBackBuffer->SetPalette(FPalette);
}

// In a window the primary is the desktop itself and cannot flip, so frames are drawn to a separate
// off-screen surface of the control's size. The palette must be made before CreateBackBuffer,
// which attaches it.
void TGameScreen::setUpWindowed() {
    FCanTripleBuffer = false;
    FPrimarySurface = new TDirectDrawSurface(this, 0, 0);
    if (!FPrimarySurface->CreateSurface(primaryOnly()))
        throw EGameScreenError(SCannotCreate, {"Primary Surface"});
    FBackBuffer = new TDirectDrawSurface(this, 0, 0);
    createClipper();
    DWORD flags = DDPCAPS_8BIT | DDPCAPS_INITIALIZE;
    if (FEffectiveOptions.Contains(soAllowPalette256)) flags |= DDPCAPS_ALLOW256;
    createPalette(flags);
    FPrimarySurface->SetPalette(FPalette);
    CreateBackBuffer();
}

// The clipper follows the control's window, so blits to the primary stay within its visible part.
// The primary surface must exist by now.
void TGameScreen::createClipper() {
    FClipper = new TDirectDrawClipper(this);
    FClipper->SetHWnd(Handle());
    FPrimarySurface->SetClipper(FClipper);
}

// Without soAllowPalette256, entries 0-9 and 246-255 come from the system palette, which leaves
// 236 of the screen's own colours, 10 to 245.
void TGameScreen::createPalette(DWORD Flags) {
    TPaletteEntries entries{};
    BuildPaletteEntries(FPaletteColors, FEffectiveOptions.Contains(soAllowPalette256), entries);
    FPalette = new TDirectDrawPalette(this, Flags, entries.data());
}

void TGameScreen::CreateBackBuffer() {
    // The old surface is let go before a new one is asked for, so both need not fit in memory at
    // once.
    FBackBuffer->SetSurface(nullptr);
    DDSURFACEDESC desc = description(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN);
    // A control shrunk to nothing still gets a surface of 1 x 1, as DirectDraw refuses a size of
    // zero.
    desc.dwWidth = DWORD(std::max(FStoredBackWidth, 1));
    desc.dwHeight = DWORD(std::max(FStoredBackHeight, 1));
    if (!FBackBuffer->CreateSurface(desc)) {
        // The second try asks for system memory outright; only when that fails too does the caller
        // get an exception.
        desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
        if (!FBackBuffer->CreateSurface(desc)) throw EGameScreenError(SCannotCreate, {"Surface"});
    }
    // Even the first try can end up in system memory, since DirectDraw chooses the place when none
    // is named. The description tells where the surface really lies.
    if (!(FBackBuffer->Description().ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY))
        FBackBuffer->FSystemMemory = true;
    FBackBuffer->SetPalette(FPalette);
    FBackBuffer->Fill(0);
    FClearCount = 1;
}

void TGameScreen::Finalize() {
    if (!FInitialized) return;
    // Read while the back buffer still exists; once it is gone, BackWidth and BackHeight answer
    // from these fields.
    FStoredBackWidth = BackWidth();
    FStoredBackHeight = BackHeight();
    FDisplay->ClearModes();
    std::exception_ptr failure;
    {
        BusyScope busy(FBusy);
        try {
            DoFinalize();
        } catch (...) {
            // Kept, not passed on yet: listeners must still be told and everything released. It is
            // thrown again at the end, when the screen is no longer busy.
            failure = std::current_exception();
        }
        notify(snFinalize, &failure);
        FInitialized = false;
        // SetFullScreen only stores its flag, so the effective options are worked out again here
        // from its present value.
        SetOptions(FOptions);
        releaseEverything();
    }
    if (failure) std::rethrow_exception(failure);
}

void TGameScreen::releaseEverything() {
    delete FClipper;
    FClipper = nullptr;
    delete FPalette;
    FPalette = nullptr;
    // With a single buffer both pointers name one surface, which must be deleted only once.
    if (FBackBuffer != FPrimarySurface) delete FBackBuffer;
    FBackBuffer = nullptr;
    delete FPrimarySurface;
    FPrimarySurface = nullptr;
    // Each wrapper leaves its list when destroyed.
    while (!FSurfaceList.empty()) delete FSurfaceList.back();
    while (!FClipperList.empty()) delete FClipperList.back();
    while (!FPaletteList.empty()) delete FPaletteList.back();
    // Released last, after the wrappers of the objects made from it.
    if (FDirectDraw) FDirectDraw->Release();
    FDirectDraw = nullptr;
    // Put back whenever it was saved, also when the screen has left full screen meanwhile.
    RestoreWindowPlacement();
}

// Answers False in full screen, where the back buffer keeps the size of the display mode. In a
// window the old picture is lost, as the surface is made anew and filled with 0.
bool TGameScreen::ResizeBackBuffer(int AWidth, int AHeight) {
    if (FFullScreen) return false;
    FStoredBackWidth = std::max(AWidth, 1);
    FStoredBackHeight = std::max(AHeight, 1);
    CreateBackBuffer();
    return true;
}

void TGameScreen::SetBackBufferSize(int AWidth, int AHeight) {
    // An unchanged size returns here, so merely moving the control keeps the back buffer and its
    // picture.
    if ((AWidth == BackWidth() && AHeight == BackHeight()) || FBusy) return;
    if (!FInitialized) {
        FStoredBackWidth = AWidth;
        FStoredBackHeight = AHeight;
        return;
    }
    try {
        ResizeBackBuffer(AWidth, AHeight);
    } catch (...) {
        // The old back buffer is already gone when making the new one fails, so the whole screen
        // is closed before the caller hears of it.
        Finalize();
        throw;
    }
}

void TGameScreen::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The size is read back from the control, since the base class may have settled on another
    // than the one asked for.
    if (!FBusy) SetBackBufferSize(Width(), Height());
}

// The live surface decides; before set-up and after Finalize the stored size stands in for it.
int TGameScreen::BackWidth() const {
    return FBackBuffer && FBackBuffer->Surface() ? FBackBuffer->Width() : FStoredBackWidth;
}

int TGameScreen::BackHeight() const {
    return FBackBuffer && FBackBuffer->Surface() ? FBackBuffer->Height() : FStoredBackHeight;
}

void TGameScreen::SaveWindowPlacement() {
    // GetWindowPlacement fails unless length is set beforehand.
    FWindowPlacement.length = sizeof(WINDOWPLACEMENT);
    HWND window = mainFormWindow();
    FPlacementSaved = window && GetWindowPlacement(window, &FWindowPlacement);
}

void TGameScreen::RestoreWindowPlacement() {
    if (!FPlacementSaved) return;
    if (HWND window = mainFormWindow()) SetWindowPlacement(window, &FWindowPlacement);
    // One save serves one restore, so a later Finalize does not move the window back again.
    FPlacementSaved = false;
}

void TGameScreen::SetOptions(TScreenOptions Value) {
    FOptions = Value;
    // In a window, {soAllowReboot, soWaitVBlank} takes effect as {soWaitVBlank}; FOptions keeps
    // the full set for a later change to full screen.
    FEffectiveOptions =
        FFullScreen ? Value : Value - TScreenOptions{soAllowReboot, soAllowPalette256};
}

void TGameScreen::SetDefault(bool Value) {
    if (Value == FDefault) return;
    FDefault = Value;
    if (Value) DefaultGameScreen = this;
}

void TGameScreen::SetDisplay(TDirectDrawDisplay* Value) {
    FDisplay->Assign(Value);
}

void TGameScreen::SetTripleBuffering(bool Value) {
    if (Value == FTripleBuffering) return;
    FTripleBuffering = Value;
    // The number of buffers is fixed when the flip chain is made, so a running screen is closed
    // and opened again. Otherwise the flag waits for the next Initialize.
    if (FInitialized) {
        Finalize();
        Initialize();
    }
}

void TGameScreen::Dispatch(TMessage& Message) {
    TCustomControl::Dispatch(Message);
    // A window created again has a new handle, which the clipper must follow. During set-up this
    // is skipped, because createClipper passes the handle itself.
    if (Message.Msg == WM_CREATE && FInitialized && !FBusy) {
        if (FClipper) FClipper->SetHWnd(Handle());
        SetCooperativeLevel();
    }
}

// Called by Finalize ahead of the listeners, while the surfaces can still be used.
void TGameScreen::DoFinalize() {
    if (FOnFinalize) FOnFinalize(this);
}

void TGameScreen::DoInitialize() {
    if (FOnInitialize) FOnInitialize(this);
}

void TGameScreen::DoRestoreSurface() {
    if (FOnRestoreSurface) FOnRestoreSurface(this);
}
