#pragma once
// The game screen: the control a game form carries to own DirectDraw for the whole program — the
// DirectDraw object, cooperative level and display mode, the primary surface and the back buffer
// everything draws into, the screen's clipper and palette, and every surface, palette and clipper
// wrapper made against it. It presents finished frames, restores lost surfaces, tells its
// listeners about its life, and keeps the colour tables and the video-memory placement.
#include "BaseClasses.h"

#include <ddraw.h>
#include <vcl/Controls.h>
#include <vcl/Exceptions.h>
#include <vcl/Forms.h>
#include <windows.h>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

class TDirectDrawDisplay;
class TDirectDrawSurface;
class TDirectDrawPalette;
class TDirectDrawClipper;
class TGameScreen;

class EGameScreenError : public standin::vcl::Exception {
public:
    using Exception::Exception;
};
class EResolutionChangeError : public standin::vcl::Exception {
public:
    using Exception::Exception;
};
class ERequiresDirectX3 : public standin::vcl::Exception {
public:
    using Exception::Exception;
};

enum class TScreenOption : uint8_t { soAllowReboot, soWaitVBlank, soAllowPalette256 };
using enum TScreenOption;
using TScreenOptions = standin::vcl::TSet<TScreenOption, uint8_t>;

enum class TScreenNotification : uint8_t { snDestroy, snInitialize, snFinalize, snRestore };
using enum TScreenNotification;
using TScreenNotifyEvent =
    standin::vcl::TMethodEvent<void(TGameScreen* Screen, TScreenNotification Notification)>;

// 256 colours $00RRGGBB, in palette order.
using TPaletteColors = std::array<uint32_t, 256>;
using TPaletteEntries = std::array<PALETTEENTRY, 256>;

class TGameScreen : public standin::vcl::TCustomControl {
public:
    explicit TGameScreen(standin::vcl::TComponent* AOwner);
    // Finalizes, tells the listeners snDestroy, then frees what the screen owns.
    ~TGameScreen() override;

    // What the game runtime installs so that every picture made before the screen registers
    // with it once the screen's form has been read.
    using TPictureRegistration = void (*)();
    static void SetPictureRegistration(TPictureRegistration Registration);

    void Loaded() override;
    void SetParent(standin::vcl::TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Opens DirectDraw, the mode and the surfaces; re-initializes an initialized screen.
    void Initialize();
    // Releases everything; nothing when not initialized.
    void Finalize();

    // Set-up steps, open to derived screens.
    void CreateDirectDraw();
    void InitDirectDraw(IDirectDraw* DD);
    void SetCooperativeLevel();
    void CreateBackBuffer();
    bool ResizeBackBuffer(int AWidth, int AHeight);
    void SetBackBufferSize(int AWidth, int AHeight);
    int BackWidth() const;
    int BackHeight() const;
    void SaveWindowPlacement();
    void RestoreWindowPlacement();

    // Listeners, called newest first.
    void RegisterListener(TScreenNotifyEvent Listener);
    void UnregisterListener(TScreenNotifyEvent Listener);
    void NotifyListeners(TScreenNotification Notification);

    // Shows the back buffer; True when a frame reached the display (always with SingleBuffer).
    bool Present();
    bool IsReady();
    bool CheckLostSurfaces();
    void RestoreSurfaces();
    void FlipToGDISurface();
    bool PaletteChanged(bool Foreground) override;

    // Colours and memory.
    void LoadPalette(const TPaletteColors& Colors);
    static void BuildPaletteEntries(const TPaletteColors& Colors, bool All256,
                                    TPaletteEntries& Entries);
    uint32_t PaletteColor(int Index) const { return FPaletteColors[size_t(Index)]; }
    const TPaletteColors& PaletteColors() const { return FPaletteColors; }
    uint8_t NearestPaletteIndex(uint32_t Color) const;
    // The 16-bit table and channel layout of the back buffer; False (nothing built) when the back
    // buffer has no three non-zero masks.
    bool BuildRGB16Table();
    uint32_t Pixel16ToRGB(uint32_t Pixel) const;
    const uint32_t* RGB16Table() const { return FRGB16Table.get(); }
    uint16_t RBits() const { return FRBits; }
    uint16_t GBits() const { return FGBits; }
    uint16_t BBits() const { return FBBits; }
    int RShift() const { return FRShift; }
    int GShift() const { return FGShift; }
    int BShift() const { return FBShift; }
    uint32_t GMask() const { return FGMask; }
    uint32_t BMask() const { return FBMask; }
    void CacheSurfaces();
    int32_t GetTotalVideoMemory();
    uint32_t GetFreeVideoMemory();
    int GetVideoSurfaceCount() const;
    int GetRefreshRate();
    void GetDisplayMode(DDSURFACEDESC& Desc);
    bool CanAnimatePalette();

    // State and settings.
    bool AutoInitialize() const { return FAutoInitialize; }
    void SetAutoInitialize(bool Value) { FAutoInitialize = Value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    TDirectDrawDisplay* Display() const { return FDisplay.get(); }
    void SetDisplay(TDirectDrawDisplay* Value);
    bool FullScreen() const { return FFullScreen; }
    void SetFullScreen(bool Value) { FFullScreen = Value; }
    TScreenOptions Options() const { return FOptions; }
    void SetOptions(TScreenOptions Value);
    TScreenOptions EffectiveOptions() const { return FEffectiveOptions; }
    bool TripleBuffering() const { return FTripleBuffering; }
    void SetTripleBuffering(bool Value);
    bool SingleBuffer() const { return FSingleBuffer; }
    void SetSingleBuffer(bool Value) { FSingleBuffer = Value; }
    bool Initialized() const { return FInitialized; }
    bool Busy() const { return FBusy; }
    bool CanTripleBuffer() const { return FCanTripleBuffer; }
    standin::vcl::TCustomForm* ParentForm() const { return FParentForm; }

    IDirectDraw2* DirectDraw() const { return FDirectDraw; }
    TDirectDrawSurface* PrimarySurface() const { return FPrimarySurface; }
    TDirectDrawSurface* BackBuffer() const { return FBackBuffer; }
    TDirectDrawPalette* Palette() const { return FPalette; }
    TDirectDrawClipper* Clipper() const { return FClipper; }
    uint32_t LastPresentTime() const { return FLastPresentTime; }
    HRESULT LastResult() const { return FLastResult; }
    void SetLastResult(HRESULT Value) { FLastResult = Value; }

    // Every wrapper made against the screen; the wrappers join and leave these themselves.
    std::vector<TDirectDrawSurface*>& SurfaceList() { return FSurfaceList; }
    std::vector<TDirectDrawPalette*>& PaletteList() { return FPaletteList; }
    std::vector<TDirectDrawClipper*>& ClipperList() { return FClipperList; }
    int SurfaceCount() const { return int(FSurfaceList.size()); }
    TDirectDrawSurface* Surfaces(int Index) const { return FSurfaceList.at(size_t(Index)); }
    int ClipperCount() const { return int(FClipperList.size()); }
    TDirectDrawClipper* Clippers(int Index) const { return FClipperList.at(size_t(Index)); }

    standin::vcl::TNotifyEvent OnFinalize() const { return FOnFinalize; }
    void SetOnFinalize(standin::vcl::TNotifyEvent Value) { FOnFinalize = Value; }
    standin::vcl::TNotifyEvent OnInitialize() const { return FOnInitialize; }
    void SetOnInitialize(standin::vcl::TNotifyEvent Value) { FOnInitialize = Value; }
    standin::vcl::TNotifyEvent OnRestoreSurface() const { return FOnRestoreSurface; }
    void SetOnRestoreSurface(standin::vcl::TNotifyEvent Value) { FOnRestoreSurface = Value; }

    void Dispatch(standin::vcl::TMessage& Message) override;

protected:
    void Paint() override;
    virtual void DoFinalize();
    virtual void DoInitialize();
    virtual void DoRestoreSurface();
    // Every message of the parent form passes here first.
    void FormWndProc(standin::vcl::TMessage& Message, standin::vcl::TWndMethod OldWindowProc);

private:
    // Busy for as long as the object lives.
    class BusyScope {
    public:
        explicit BusyScope(bool& Busy) : busy_(Busy) { busy_ = true; }
        ~BusyScope() { busy_ = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        bool& busy_;
    };

    static void readSystemPalette(TPaletteEntries& Entries);
    void startFromForm();
    void setUpFullScreen();
    void setUpWindowed();
    void createClipper();
    void createPalette(DWORD Flags);
    void releaseEverything();
    void notify(TScreenNotification Notification, std::exception_ptr* FirstFailure);
    bool presentFullScreen();
    bool presentWindowed();
    void paintDesignFrame();

    bool FAutoInitialize = true;
    bool FCanTripleBuffer = false;
    TDirectDrawClipper* FClipper = nullptr;
    std::vector<TDirectDrawClipper*> FClipperList;
    TScreenOptions FEffectiveOptions;
    bool FDefault = false;
    std::unique_ptr<TDirectDrawDisplay> FDisplay;
    HRESULT FLastResult = DD_OK;
    bool FFullScreen = false;
    standin::vcl::TCustomForm* FParentForm = nullptr;
    IDirectDraw2* FDirectDraw = nullptr;
    bool FInitialized = false;
    uint32_t FLastPresentTime = 0;
    std::vector<TScreenNotifyEvent> FListeners;
    standin::vcl::TNotifyEvent FOnFinalize;
    standin::vcl::TNotifyEvent FOnInitialize;
    standin::vcl::TNotifyEvent FOnRestoreSurface;
    TScreenOptions FOptions;
    TDirectDrawPalette* FPalette = nullptr;
    std::vector<TDirectDrawPalette*> FPaletteList;
    TDirectDrawSurface* FPrimarySurface = nullptr;
    TPaletteColors FPaletteColors{};
    bool FPlacementSaved = false;
    std::unique_ptr<TControlSubClass> FFormHook;
    TDirectDrawSurface* FBackBuffer = nullptr;
    std::vector<TDirectDrawSurface*> FSurfaceList;
    int FStoredBackHeight = 0;
    int FStoredBackWidth = 0;
    bool FInitStarted = false;
    bool FTripleBuffering = false;
    bool FBusy = false;
    WINDOWPLACEMENT FWindowPlacement{};
    int FClearCount = 0;
    std::unique_ptr<uint32_t[]> FRGB16Table;
    // The masks the 16-bit table was built from.
    std::array<uint32_t, 3> FRGB16Masks{};
    uint16_t FRBits = 0;
    uint16_t FGBits = 0;
    uint16_t FBBits = 0;
    int FRShift = 0;
    int FGShift = 0;
    int FBShift = 0;
    uint32_t FGMask = 0;
    uint32_t FBMask = 0;
    bool FSingleBuffer = false;
};
