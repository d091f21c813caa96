#pragma once
// The game engine: the one component of a program that runs the frames. It takes over the
// application's idle event (one frame per idle call) and message hook (keyboard, cheat codes,
// Print Screen, mouse routing), measures the frame rate on the screen's present stamps, keeps the
// diagnostic console and the engine log, draws the debug overlay and owns the mouse cursor.
#include "GraphicsEngine.h"
#include "ScreenshotFiles.h" // ScreenshotDir, ScreenshotNumber

#include <vcl/Component.h>
#include <vcl/Events.h>
#include <vcl/Forms.h>
#include <vcl/Graphics.h>
#include <vcl/Set.h>
#include <vcl/Stream.h>
#include <vcl/Strings.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

class TCustomSprite;
class TGamePictureCollection;
class TSprite;
class TSpriteEngine;

// A string list that keeps only its last MaxCount lines.
class TStringStack : public standin::vcl::TStringList {
public:
    // Appends S, then drops the oldest lines while more than MaxCount are kept; the index the
    // append gave.
    int Add(const std::string& S) override;

    int MaxCount() const { return FMaxCount; }
    void SetMaxCount(int Value) { FMaxCount = Value; }

private:
    int FMaxCount = 0;
};

// The items of the debug overlay; bit n of the set stands for the member of ordinal n.
enum class TDebugOptions : uint8_t {
    doFPSCounter,
    doDebugConsole,
    doVideoMemStatus,
    doRAMUsage,
    doSurfaceCount,
    doSpriteCount,
    doSoundBuffers,
    doMouseTracking,
    doCustom
};
using enum TDebugOptions;
using TDebugOptionsSet = standin::vcl::TSet<TDebugOptions, uint16_t>;

using TCheatEvent =
    standin::vcl::TMethodEvent<void(standin::vcl::TObject* Sender, const std::string& CheatCode)>;
using TCustomDebugMsgEvent = standin::vcl::TMethodEvent<void(standin::vcl::TObject* Sender,
                                                             standin::vcl::TStringList* Messages)>;

class TGameEngine : public standin::vcl::TComponent {
public:
    // The one engine of the process: a second raises "Cannot have more than one game engine at
    // once." and leaves its owner again.
    explicit TGameEngine(standin::vcl::TComponent* AOwner);
    // Leaves the screen's listeners and the application's handlers that still name it.
    ~TGameEngine() override;

    // Creates the cursor sprite, registers with the game screen and, at run time with
    // AutoInitialize, hooks the application.
    void Loaded() override;
    // The application's idle and message events go to this engine; what was there is replaced.
    void HookApplication();
    void ApplicationIdle(standin::vcl::TObject* Sender, bool& Done);
    // Every message the application takes from its queue; never marks one handled.
    void ApplicationMessage(MSG& Msg, bool& Handled);
    // One frame: move and render the sprites, the overlay, the caching pass, a pending
    // screenshot, OnUpdate, the present and the frame rate.
    void Frame();
    void ScreenNotify(TGameScreen* Screen, TScreenNotification Notification);

    // One diagnostic message: to the console, numbered, and to the log while it is open.
    void DebugMsg(const std::string& Msg);
    // Shows cursor picture Index on the cursor sprite; -2 (or past the end) hides it, -1 keeps
    // the current state.
    void SetCursor(int Index);
    // Saves the back buffer into the next free screenshot file.
    void TakeScreenshot();
    // A sprite is going: every reference the engine holds to it is cleared.
    void SpriteDestroyed(TCustomSprite* Sprite);

    // Published properties.
    bool AutoInitialize() const { return FAutoInitialize; }
    void SetAutoInitialize(bool Value) { FAutoInitialize = Value; }
    bool AutoScreenshot() const { return FAutoScreenshot; }
    void SetAutoScreenshot(bool Value) { FAutoScreenshot = Value; }
    standin::vcl::TStringList* CheatCodes() const { return FCheatCodes.get(); }
    void SetCheatCodes(standin::vcl::TStrings* Value);
    TGamePictureCollection* Cursors() const { return FCursors.get(); }
    void SetCursors(TGamePictureCollection* Value);
    standin::vcl::TFont* DebugFont() const { return FDebugFont.get(); }
    void SetDebugFont(standin::vcl::TFont* Value);
    bool DebugMode() const { return FDebugMode; }
    void SetDebugMode(bool Value);
    TDebugOptionsSet DebugOptions() const { return FDebugOptions; }
    void SetDebugOptions(TDebugOptionsSet Value);
    bool LogErrorsToFile() const { return FLogErrorsToFile; }
    void SetLogErrorsToFile(bool Value);
    bool SurfaceCaching() const { return FSurfaceCaching; }
    void SetSurfaceCaching(bool Value) { FSurfaceCaching = Value; }
    int32_t SurfaceCachingInterval() const { return FSurfaceCachingInterval; }
    void SetSurfaceCachingInterval(int32_t Value) { FSurfaceCachingInterval = Value; }

    TCheatEvent OnCheatCode() const { return FOnCheatCode; }
    void SetOnCheatCode(TCheatEvent Value) { FOnCheatCode = Value; }
    TCustomDebugMsgEvent OnCustomDebugMsg() const { return FOnCustomDebugMsg; }
    void SetOnCustomDebugMsg(TCustomDebugMsgEvent Value) { FOnCustomDebugMsg = Value; }
    standin::vcl::TNotifyEvent OnEngineStart() const { return FOnEngineStart; }
    void SetOnEngineStart(standin::vcl::TNotifyEvent Value) { FOnEngineStart = Value; }
    standin::vcl::TNotifyEvent OnFPSUPdate() const { return FOnFPSUPdate; }
    void SetOnFPSUPdate(standin::vcl::TNotifyEvent Value) { FOnFPSUPdate = Value; }
    standin::vcl::TNotifyEvent OnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(standin::vcl::TNotifyEvent Value) { FOnUpdate = Value; }

    // State.
    double FPS() const { return FFPS; }
    int32_t FrameCount() const { return FFrameCount; }
    bool Started() const { return FStarted; }
    uint32_t LastFPSTime() const { return FLastFPSTime; }
    uint32_t LastCacheTime() const { return FLastCacheTime; }
    int32_t LineHeight() const { return FLineHeight; }
    int32_t ScreenWidth() const { return FScreenWidth; }
    TStringStack* Console() const { return FConsole.get(); }
    int32_t MessageCount() const { return FMessageCount; }
    bool ConsoleChanged() const { return FConsoleChanged; }
    const std::string& CheatBuffer() const { return FCheatBuffer; }
    int32_t CursorIndex() const { return FCursorIndex; }
    TSprite* CursorSprite() const { return FCursorSprite; }
    TCustomSprite* MouseSprite() const { return FMouseSprite; }
    bool ScreenshotPending() const { return FScreenshotPending; }
    void SetScreenshotPending(bool Value) { FScreenshotPending = Value; }
    standin::vcl::TFileStream* LogStream() const { return FLogStream.get(); }

protected:
    // The sprite engine whose sprites the engine watches is going.
    void Notification(standin::vcl::TComponent* AComponent,
                      standin::vcl::TOperation Operation) override;

private:
    // Step 3a of the frame: the status lines and the console over the back buffer.
    void drawOverlay();
    // Step 3b: the screen's placement pass, once an interval has passed.
    void cacheSurfacesWhenDue(TGameScreen* Screen, uint32_t Now);
    // Step 8: the frame rate over at least 1000 ms of present stamps.
    void updateFrameRate(TGameScreen* Screen);
    // Writes one message to the log while it is open.
    void logMessage(const std::string& Msg);
    // A typed character: into the cheat buffer, then every cheat code that ends it fires.
    void cheatCharacter(char C);
    // A mouse message: the cursor sprite follows, the sprite under the point gets the call.
    void mouseMessage(const MSG& Msg);
    void unhook();

    bool FAutoInitialize = true;
    bool FAutoScreenshot = true;
    std::string FCheatBuffer;
    std::unique_ptr<standin::vcl::TStringList> FCheatCodes;
    int32_t FCursorIndex = -2;
    std::unique_ptr<TGamePictureCollection> FCursors;
    TSprite* FCursorSprite = nullptr;
    std::unique_ptr<TStringStack> FConsole;
    std::unique_ptr<standin::vcl::TFont> FDebugFont;
    bool FDebugMode = true;
    int32_t FMessageCount = 0;
    TDebugOptionsSet FDebugOptions;
    int32_t FLineHeight = 0;
    bool FStarted = false;
    int32_t FFrameCount = 0;
    double FFPS = 0;
    TCustomSprite* FMouseSprite = nullptr;
    uint32_t FLastCacheTime = 0;
    uint32_t FLastFPSTime = 0;
    bool FLogErrorsToFile = false;
    std::unique_ptr<standin::vcl::TFileStream> FLogStream;
    bool FConsoleChanged = false;
    TCheatEvent FOnCheatCode;
    TCustomDebugMsgEvent FOnCustomDebugMsg;
    standin::vcl::TNotifyEvent FOnEngineStart;
    standin::vcl::TNotifyEvent FOnFPSUPdate;
    standin::vcl::TNotifyEvent FOnUpdate;
    bool FSurfaceCaching = true;
    int32_t FSurfaceCachingInterval = 60;
    int32_t FScreenWidth = 0;
    bool FScreenshotPending = false;
    // The screen this engine listens to, until it tells snDestroy.
    TGameScreen* FListenedScreen = nullptr;
    // The sprite engine that tells this engine of destroyed sprites, until it goes.
    TSpriteEngine* FWatchedSprites = nullptr;
};

// The one live engine, or nil.
extern TGameEngine* GameEngineInstance;
