#pragma once
// The probe's one form: a game form carrying a client-aligned game screen that draws a test
// scene every idle turn, with keys that change the buffering, the mode and the form.
#include <GraphicsEngine.h>

#include <cstdio>
#include <string>

class TProbeForm : public TGameForm {
public:
    // The screen's start from GAME_SCREEN_PROBE: "full" or "window", a mode WxHxB and "single",
    // "double" or "triple" (default "full 640x480x8 double"); the log goes to the file
    // GAME_SCREEN_PROBE_LOG names.
    explicit TProbeForm(standin::vcl::TComponent* AOwner);
    ~TProbeForm() override;

private:
    void ScreenNotify(TGameScreen* Screen, TScreenNotification Notification);
    void ScreenInitialize(standin::vcl::TObject* Sender);
    void FormKeyDown(standin::vcl::TObject* Sender, uint16_t& Key, standin::vcl::TShiftState Shift);
    void ApplicationIdle(standin::vcl::TObject* Sender, bool& Done);

    void setMode(const std::string& Mode);
    void reinitialize();
    void drawPicture();
    void drawScene();
    void openCover();
    void log(const std::string& Line);

    TGameScreen* GameScreen1 = nullptr;
    // The 64 x 64 picture: four coloured quadrants, each with a hole of the key colour.
    TDirectDrawSurface* FPicture = nullptr;
    HWND FCover = nullptr;
    size_t FMode = 0;
    std::FILE* FLog = nullptr;
};
