#pragma once
// A fresh machine per test and a game form carrying a client-aligned game screen, built the way
// a form resource builds it; with the screen's notifications and events in one log.
#include "GraphicsEngine.h"

#include <machine/Machine.h>
#include <ddraw/DirectDraw.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the form resource sets on its screen (nothing for a property left at its default).
struct ScreenSetup {
    bool FullScreen = true;
    int Width = 640;
    int Height = 480;
    int BitsPerPixel = 8;
    bool TripleBuffering = false;
    std::optional<TScreenOptions> Options;

    ScreenSetup& Windowed(bool Value = true) {
        FullScreen = !Value;
        return *this;
    }
    ScreenSetup& Wide(int Value) {
        Width = Value;
        return *this;
    }
    ScreenSetup& Depth(int Value) {
        BitsPerPixel = Value;
        return *this;
    }
    ScreenSetup& Triple(bool Value = true) {
        TripleBuffering = Value;
        return *this;
    }
    ScreenSetup& WithOptions(TScreenOptions Value) {
        Options = Value;
        return *this;
    }
};

namespace standin::vcl {
class TFormResource;
}

// A client-aligned game screen named GameScreen1 on Parent, set up as Setup says.
TGameScreen* AddGameScreen(standin::vcl::TFormResource& Resource, standin::vcl::TWinControl* Parent,
                           const ScreenSetup& Setup);

class TScreenForm : public TGameForm {
public:
    // Built from Next, as CreateForm passes nothing but the owner.
    explicit TScreenForm(standin::vcl::TComponent* AOwner);
    static ScreenSetup Next;

    TGameScreen* GameScreen1 = nullptr;
};

// Records what the screen tells one listener and fires as events, in one sequence.
class ScreenJournal {
public:
    explicit ScreenJournal(std::string Name, std::vector<std::string>& Entries)
        : name_(std::move(Name)), entries_(Entries) {}
    void Notify(TGameScreen* Screen, TScreenNotification Notification);
    TScreenNotifyEvent Listener() { return standin::vcl::Bind<&ScreenJournal::Notify>(this); }
    // Throws on this notification.
    std::optional<TScreenNotification> raiseOn;
    // Called in the notification, before it is recorded.
    std::function<void(TScreenNotification)> onNotify;

private:
    std::string name_;
    std::vector<std::string>& entries_;
};

// The events of a screen into the same sequence.
class ScreenEvents : public standin::vcl::TObject {
public:
    ScreenEvents(TGameScreen* Screen, std::vector<std::string>& Entries);
    void Finalized(standin::vcl::TObject*) { entries_.push_back("OnFinalize"); }
    void Initialized(standin::vcl::TObject*) { entries_.push_back("OnInitialize"); }
    void Restored(standin::vcl::TObject*) { entries_.push_back("OnRestoreSurface"); }

private:
    std::vector<std::string>& entries_;
};

class GameScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main form with its screen, made and shown (the first showing initializes).
    TGameScreen* start(const ScreenSetup& Setup = {});
    // ... made, not shown.
    TGameScreen* make(const ScreenSetup& Setup = {});
    void show();

    // Texts of the event-log records of a category.
    std::vector<std::string> records(const char* Category) const;
    // The DirectDraw calls recorded since the last clear, as "api args => result".
    std::vector<std::string> callNames() const;
    int liveCount() const { return int(standin::ddraw::liveObjects().size()); }
    // A listener writing to journal, not registered yet; it lives until the form is gone.
    ScreenJournal& listener(const std::string& Name);
    // The screen's three events written to journal.
    void watchEvents();

    standin::machine::Machine* machine = nullptr;
    std::vector<std::string> journal;
    TScreenForm* form = nullptr;
    TGameScreen* screen = nullptr;

private:
    std::vector<std::unique_ptr<ScreenJournal>> listeners_;
    std::unique_ptr<ScreenEvents> events_;
};
