#pragma once
// A game form carrying a game screen, a sprite engine and a game engine, built the way a form
// resource builds it, on a fresh machine per test; with steps to run idle turns at chosen times.
#include "GameEngineUnit.h"
#include "ScreenFormFixture.h"
#include "SpriteEngine.h"

#include <cstdint>

// What the form resource holds.
struct EngineSetup {
    ScreenSetup Screen;
    bool SpriteEngine = true;
    bool AutoInitialize = true;

    EngineSetup& On(const ScreenSetup& Value) {
        Screen = Value;
        return *this;
    }
    EngineSetup& WithoutSprites() {
        SpriteEngine = false;
        return *this;
    }
};

class TEngineForm : public TGameForm {
public:
    // Built from Next, as CreateForm passes nothing but the owner.
    explicit TEngineForm(standin::vcl::TComponent* AOwner);
    static EngineSetup Next;

    TGameScreen* GameScreen1 = nullptr;
    TSpriteEngine* SpriteEngine1 = nullptr;
    TGameEngine* GameEngine1 = nullptr;
};

// How often the engine fired its notify events; a handler may raise on demand.
class EngineEvents : public standin::vcl::TObject {
public:
    explicit EngineEvents(TGameEngine* Engine);
    void EngineStart(standin::vcl::TObject*) { ++starts; }
    void FPSUpdate(standin::vcl::TObject*) { ++fpsUpdates; }
    void Update(standin::vcl::TObject*);

    int starts = 0;
    int fpsUpdates = 0;
    int updates = 0;
    // OnUpdate raises this many more times.
    int updateFailures = 0;
};

class GameEngineTest : public GameScreenTest {
protected:
    void TearDown() override;

    // The form made and shown (the first showing initializes the screen).
    TEngineForm* startEngine(const EngineSetup& Setup = {});
    // ... made, not shown.
    TEngineForm* makeEngine(const EngineSetup& Setup = {});

    // One idle turn of the application, through its idle event.
    void idle();
    // The clock moved on to Ms (modulo 2^32, so a time before now lies 49.7 days ahead).
    void advanceTo(uint32_t Ms);
    // Drawing, filling and blitting take no machine time: frames stamp exactly when asked.
    void freeOfCost();

    TEngineForm* engineForm = nullptr;
    TGameEngine* engine = nullptr;
    TSpriteEngine* sprites = nullptr;
};
