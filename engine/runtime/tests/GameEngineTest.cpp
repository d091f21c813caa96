// The engine's life: one per process, what loading sets up, the start event, the idle turn, and
// what a destroyed engine, sprite engine or screen leaves behind.
#include "EngineFormFixture.h"

#include <vcl/Exceptions.h>

using namespace standin::vcl;

namespace {

// Runs Step and hands back the message of the Exception it throws, so that a test can compare the
// exact wording in one expression. Anything thrown that is not an Exception passes through to the
// test framework.
std::string messageOf(const std::function<void()>& Step) {
    try {
        Step();
    } catch (const Exception& E) {
        return E.Message();
    }
    return "";
}

// These handlers do nothing. They only fill the application's two event slots before an engine
// loads, so that a replaced handler can be told from an empty slot.
class OtherHandlers : public TObject {
public:
    void Idle(TObject*, bool&) {}
    void Message(MSG&, bool&) {}
};

} // namespace

TEST_F(GameEngineTest, SecondEngineIsRefusedAndLeavesItsOwner) {
    makeEngine();
    // Taken before the attempt: the same count afterwards shows that the refused constructor took
    // itself off the form again. The instance check then shows that the first engine is still the
    // registered one.
    const int components = engineForm->ComponentCount();
    EXPECT_EQ(messageOf([&] { new TGameEngine(engineForm); }),
              "Cannot have more than one game engine at once.");
    EXPECT_EQ(engineForm->ComponentCount(), components);
    EXPECT_EQ(GameEngineInstance, engine);
}

TEST_F(GameEngineTest, NewEngineTakesItsDefaults) {
    makeEngine();
    EXPECT_TRUE(engine->AutoScreenshot());
    EXPECT_TRUE(engine->DebugMode());
    // 0x1FF is 511, the nine lowest bits set and nothing above them.
    EXPECT_EQ(engine->DebugOptions().ToBits(), 0x1FFu);
    EXPECT_TRUE(engine->SurfaceCaching());
    EXPECT_EQ(engine->SurfaceCachingInterval(), 60);
    EXPECT_EQ(engine->CursorIndex(), -2);
    EXPECT_EQ(engine->DebugFont()->Color(), TColor(0xFFFFFF));
    EXPECT_EQ(engine->DebugFont()->Name(), "Small Fonts");
    EXPECT_EQ(engine->DebugFont()->Size(), 7);
    EXPECT_EQ(engine->Console()->MaxCount(), 10);
    EXPECT_EQ(engine->FPS(), 0.0);
}

TEST_F(GameEngineTest, LoadingMakesTheCursorSpriteAndHooksTheApplication) {
    OtherHandlers other;
    // Both slots have to be filled before makeEngine, or the comparisons at the end could not show
    // that loading overwrites handlers already in place.
    Application->SetOnIdle(Bind<&OtherHandlers::Idle>(&other));
    Application->SetOnMessage(Bind<&OtherHandlers::Message>(&other));
    makeEngine();
    ASSERT_NE(engine->CursorSprite(), nullptr);
    EXPECT_EQ(engine->CursorSprite()->Parent(), sprites->Root());
    EXPECT_EQ(engine->CursorSprite()->Picture(), nullptr);
    EXPECT_EQ(engine->CursorSprite()->Z(), 0);
    EXPECT_EQ(engine->Console()->Count(), 0);
    EXPECT_TRUE(Application->OnIdle() == Bind<&TGameEngine::ApplicationIdle>(engine))
        << "replaced, not chained";
    EXPECT_TRUE(Application->OnMessage() == Bind<&TGameEngine::ApplicationMessage>(engine));
}

TEST_F(GameEngineTest, WithoutSpriteEngineTheConsoleWarns) {
    startEngine(EngineSetup().WithoutSprites());
    EXPECT_EQ(engine->CursorSprite(), nullptr);
    // ASSERT and not EXPECT, since the next line reads string 0, which is there only if the count
    // holds.
    ASSERT_EQ(engine->Console()->Count(), 1);
    EXPECT_EQ(engine->Console()->Strings(0), "0- WARNING : game has no sprite engine!");
    EXPECT_EQ(engine->MessageCount(), 1);
    EXPECT_TRUE(engine->ConsoleChanged());
    idle();
    EXPECT_EQ(engine->FrameCount(), 1) << "frames run without the sprite step";
}

TEST_F(GameEngineTest, WithoutAutoInitializeTheApplicationStaysUnhooked) {
    EngineSetup setup;
    setup.AutoInitialize = false;
    makeEngine(setup);
    EXPECT_FALSE(Application->OnIdle());
    EXPECT_FALSE(Application->OnMessage());
}

TEST_F(GameEngineTest, LoadingWithoutScreenRaises) {
    // With a null owner nobody else frees this engine, so the test deletes it. Loaded is called by
    // hand because no form reads this engine in.
    auto* lone = new TGameEngine(nullptr);
    EXPECT_EQ(messageOf([&] { lone->Loaded(); }), "No game screen created.");
    delete lone;
}

TEST_F(GameEngineTest, ScreenInitializationMeasuresTheScreenAndRestartsTheWindows) {
    ScreenSetup large;
    // The size is set here so that the width and height read below come from this setup.
    large.Width = 800;
    large.Height = 600;
    startEngine(EngineSetup().On(large));
    EXPECT_EQ(engine->ScreenWidth(), 800);
    TDirectDrawSurfaceCanvas* canvas = screen->BackBuffer()->Canvas();
    EXPECT_FALSE(canvas->HandleAllocated()) << "the measuring canvas is given back";
    // The handle check above has to stand before this point, because measuring text makes the
    // canvas take a handle. The guard covers the test's own measuring.
    const TCanvasRelease release(canvas);
    EXPECT_EQ(engine->LineHeight(), canvas->TextHeight("Test")) << "in the canvas's own font";
    EXPECT_NE(engine->LineHeight(), 0);
    // The FPS window and the cache window begin at the same moment, so the two times are compared
    // with each other and not with a clock value.
    EXPECT_EQ(engine->LastFPSTime(), engine->LastCacheTime());
    EXPECT_EQ(engine->FrameCount(), 0);
}

TEST_F(GameEngineTest, EngineStartFiresOnceAlsoWithoutAFrame) {
    makeEngine(); // not shown: the screen is not ready
    EngineEvents events(engine);
    idle();
    // The start event does not depend on a drawn frame: this idle turn runs no update and still
    // counts one start.
    EXPECT_EQ(events.starts, 1);
    EXPECT_EQ(events.updates, 0);
    // From here frames run. Two idle turns give two updates, while the start count stays at the 1
    // reached before the form was shown.
    engineForm->Show();
    idle();
    idle();
    EXPECT_EQ(events.starts, 1);
    EXPECT_EQ(events.updates, 2);
}

TEST_F(GameEngineTest, EngineStartWaitsForAFrameThatReturns) {
    startEngine();
    EngineEvents events(engine);
    // Exactly one update fails. Its exception leaves idle() before the start event is reached, so
    // the engine still counts as not started and the next turn, whose update returns, fires the
    // event.
    events.updateFailures = 1;
    EXPECT_THROW(idle(), Exception);
    EXPECT_EQ(events.starts, 0);
    EXPECT_FALSE(engine->Started());
    idle();
    EXPECT_EQ(events.starts, 1);
}

TEST_F(GameEngineTest, DestroyedEngineLeavesTheApplicationAndTheScreen) {
    startEngine();
    delete engine;
    // Cleared by hand, since the delete leaves this pointer dangling and the fixture shares it.
    engine = nullptr;
    EXPECT_EQ(GameEngineInstance, nullptr);
    EXPECT_FALSE(Application->OnIdle());
    EXPECT_FALSE(Application->OnMessage());
    screen->Initialize(); // the listeners hear of it: none of them may be the engine
    // The form is the owner and frees this engine, so the pointer need not be kept. The
    // construction can only succeed because the deleted engine gave up the single instance.
    EXPECT_NO_THROW(new TGameEngine(engineForm)) << "a new engine may come";
}

TEST_F(GameEngineTest, WithoutScreenTheIdleTurnDrawsNothing) {
    startEngine();
    EngineEvents events(engine);
    delete screen;
    // The screen is gone, so the fixture's pointer must not be used again. The engine has to
    // notice the loss by itself before the idle turn below.
    screen = nullptr;
    EXPECT_EQ(FindGameScreen(), nullptr);
    idle();
    EXPECT_EQ(events.updates, 0);
    EXPECT_EQ(events.starts, 1);
}

TEST_F(GameEngineTest, DestroyedSpriteEngineTakesTheCursorSpriteAlong) {
    startEngine();
    ASSERT_NE(engine->CursorSprite(), nullptr);
    // The cursor sprite hangs below the sprite engine's root and dies with it. The engine must
    // drop its own pointer to the sprite, or the idle turn that follows would work on freed
    // memory.
    delete sprites;
    sprites = nullptr;
    EXPECT_EQ(engine->CursorSprite(), nullptr);
    idle();
    EXPECT_EQ(engine->FrameCount(), 1);
}
