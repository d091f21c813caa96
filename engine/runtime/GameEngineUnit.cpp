// The game engine's life, its frame and the frame rate.
#include "GameEngineUnit.h"

#include "GamePictureCollection.h"
#include "SpriteEngine.h"

#include <mmsystem.h>
#include <vcl/Exceptions.h>

using namespace standin::vcl;

TGameEngine* GameEngineInstance = nullptr;

namespace {

// b - a on the 32-bit millisecond clock, right across the signed limit and the wrap.
int32_t elapsed(uint32_t a, uint32_t b) {
    // From 0xFFFFFF00 to 0x00000100 this gives 512. The result holds for distances below 2^31 ms,
    // about 24 days; a b that lies before a gives a negative number.
    return int32_t(b - a);
}

} // namespace

TGameEngine::TGameEngine(TComponent* AOwner) : TComponent(AOwner) {
    // The component base leaves the owner again when this raises.
    if (GameEngineInstance) throw Exception("Cannot have more than one game engine at once.");
    // Set only after the check: a constructor that raises runs no destructor, so the first engine
    // stays registered.
    GameEngineInstance = this;
    FDebugFont = std::make_unique<TFont>();
    FDebugFont->SetColor(TColor(0xFFFFFF));
    FDebugFont->SetName("Small Fonts");
    FDebugFont->SetSize(7);
    FCheatCodes = std::make_unique<TStringList>();
    FCursors = std::make_unique<TGamePictureCollection>(this);
    FConsole = std::make_unique<TStringStack>();
    // The limit starts at 0, with which Add would drop every line at once.
    FConsole->SetMaxCount(10);
    FDebugOptions = {doFPSCounter,  doDebugConsole, doVideoMemStatus, doRAMUsage, doSurfaceCount,
                     doSpriteCount, doSoundBuffers, doMouseTracking,  doCustom};
}

TGameEngine::~TGameEngine() {
    // Both pointers are cleared when their object goes first, so neither call here reaches a
    // destroyed sprite engine or screen.
    if (FWatchedSprites)
        FWatchedSprites->RemoveDestroyHandler(Bind<&TGameEngine::SpriteDestroyed>(this));
    if (FListenedScreen)
        FListenedScreen->UnregisterListener(Bind<&TGameEngine::ScreenNotify>(this));
    unhook();
    if (GameEngineInstance == this) GameEngineInstance = nullptr;
}

void TGameEngine::unhook() {
    // Another object may have taken the event since; its handler must stay, so only one that is
    // still ours is removed.
    if (Application->OnIdle() == Bind<&TGameEngine::ApplicationIdle>(this))
        Application->SetOnIdle(nullptr);
    if (Application->OnMessage() == Bind<&TGameEngine::ApplicationMessage>(this))
        Application->SetOnMessage(nullptr);
}

void TGameEngine::Loaded() {
    TComponent::Loaded();
    if (SpriteEngineInstance) {
        FWatchedSprites = SpriteEngineInstance;
        FWatchedSprites->AddDestroyHandler(Bind<&TGameEngine::SpriteDestroyed>(this));
        // Makes the sprite engine's removal arrive in Notification, which drops the pointer.
        FWatchedSprites->FreeNotification(this);
        FCursorSprite = SpriteEngineInstance->CreateSprite(nullptr);
        FCursorSprite->SetZ(0);
    } else {
        DebugMsg("WARNING : game has no sprite engine!");
    }
    TGameScreen* screen = GetGameScreen();
    // Registered after the cursor sprite is made: snInitialize leads to SetCursor, which does
    // nothing without that sprite.
    screen->RegisterListener(Bind<&TGameEngine::ScreenNotify>(this));
    FListenedScreen = screen;
    if (!ComponentState().Contains(csDesigning) && FAutoInitialize) HookApplication();
}

void TGameEngine::HookApplication() {
    Application->SetOnIdle(Bind<&TGameEngine::ApplicationIdle>(this));
    Application->SetOnMessage(Bind<&TGameEngine::ApplicationMessage>(this));
}

void TGameEngine::ApplicationIdle(TObject*, bool& Done) {
    // Tells the application not to wait for a message, so idle calls, and with them frames, follow
    // one another without pause.
    Done = false;
    Frame();
    // OnEngineStart fires once, after the first call of Frame, even if that call found no ready
    // screen. The flag is set first, so a handler that raises or lets another idle call in does
    // not start it twice.
    if (!FStarted) {
        FStarted = true;
        if (FOnEngineStart) FOnEngineStart(this);
    }
}

void TGameEngine::Frame() {
    // Without a screen (it may be gone while the handlers stay) there is nothing to draw on.
    TGameScreen* screen = FindGameScreen();
    if (!screen || !screen->IsReady()) return;
    uint32_t now = timeGetTime();
    if (screen->Initialized() && SpriteEngineInstance) {
        if (now == 0) now = timeGetTime();
        SpriteEngineInstance->Move(now);
        SpriteEngineInstance->Render(now);
    }
    if (FDebugMode) {
        drawOverlay();
        cacheSurfacesWhenDue(screen, now);
    }
    // Taken before OnUpdate and the present: the file holds the sprites and the overlay, but
    // nothing that OnUpdate draws in this frame.
    if (FScreenshotPending) TakeScreenshot();
    if (FOnUpdate) FOnUpdate(this);
    // Only frames that reached the display count towards the rate.
    if (screen->Present()) ++FFrameCount;
    updateFrameRate(screen);
}

void TGameEngine::cacheSurfacesWhenDue(TGameScreen* Screen, uint32_t Now) {
    if (!FSurfaceCaching) return;
    // Seconds to milliseconds in 64 bits, so a large interval does not overflow; the default 60
    // gives 60000.
    const int64_t interval = int64_t(FSurfaceCachingInterval) * 1000;
    // With the last pass at 0 and a clock of 190000, three frames in a row run a pass, moving the
    // stamp to 60000, 120000 and 180000; then 10000 is left and the passes stop.
    if (elapsed(FLastCacheTime, Now) <= interval) return;
    Screen->CacheSurfaces();
    // One interval on, not to now: after a stall each frame runs a pass until it has caught up.
    FLastCacheTime += uint32_t(interval);
}

void TGameEngine::updateFrameRate(TGameScreen* Screen) {
    const int32_t window = elapsed(FLastFPSTime, Screen->LastPresentTime());
    // Also returns on a negative window, which occurs after ScreenNotify has set the start later
    // than the last present.
    if (window < 1000) return;
    // Divides by the real window, not by a full second: 90 frames in 1500 ms give 60.
    FFPS = 1000.0 / window * FFrameCount;
    FLastFPSTime = Screen->LastPresentTime();
    FFrameCount = 0;
    if (FOnFPSUPdate) FOnFPSUPdate(this);
}

void TGameEngine::ScreenNotify(TGameScreen* Screen, TScreenNotification Notification) {
    // From here on the destructor has no screen to unregister from.
    if (Notification == snDestroy && Screen == FListenedScreen) FListenedScreen = nullptr;
    if (Notification != snInitialize) return;
    TDirectDrawSurface* back = Screen->BackBuffer();
    FScreenWidth = back->Width();
    {
        // A fresh canvas: its default font, not DebugFont, sets the console's spacing.
        TCanvasRelease release(back->Canvas());
        FLineHeight = back->Canvas()->TextHeight("Test");
    }
    // With no pictures in Cursors, 0 is already past the end, and SetCursor takes its hiding
    // branch.
    SetCursor(0);
    // Both clocks start here, so the time before the screen was ready counts neither towards the
    // rate nor towards the caching interval.
    const uint32_t now = timeGetTime();
    FLastFPSTime = now;
    FLastCacheTime = now;
    FFrameCount = 0;
}

// The number goes to the console only; the log gets the bare text. It counts on when old lines
// drop out: after 12 messages a console of 10 shows 2 to 11.
void TGameEngine::DebugMsg(const std::string& Msg) {
    FConsole->Add(std::to_string(FMessageCount) + "- " + Msg);
    logMessage(Msg);
    ++FMessageCount;
    FConsoleChanged = true;
}

void TGameEngine::SpriteDestroyed(TCustomSprite* Sprite) {
    if (FMouseSprite == Sprite) FMouseSprite = nullptr;
    if (FCursorSprite == Sprite) FCursorSprite = nullptr;
}

void TGameEngine::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FWatchedSprites) FWatchedSprites = nullptr;
}

void TGameEngine::SetCheatCodes(TStrings* Value) {
    // Copies the strings into the engine's own list; the caller keeps Value. The two setters below
    // work the same way.
    FCheatCodes->Assign(Value);
}

void TGameEngine::SetCursors(TGamePictureCollection* Value) {
    FCursors->Assign(Value);
}

void TGameEngine::SetDebugFont(TFont* Value) {
    FDebugFont->Assign(Value);
}
