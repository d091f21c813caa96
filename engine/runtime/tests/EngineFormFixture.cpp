/*
 * Builds a game form from a chosen setup, counts the events its engine fires, and drives the
 * engine by hand. makeEngine stores the setup in the static Next before the form's constructor
 * reads it, then copies the component pointers into the fixture. Tests then alternate advanceTo,
 * which moves the simulated clock, with idle, which runs one turn through the application's idle
 * event. TearDown deletes the form and checks that nothing global still refers to its engines.
 */
#include "EngineFormFixture.h"

#include <mmsystem.h>
#include <vcl/FormResources.h>

using namespace standin::vcl;

EngineSetup TEngineForm::Next;

TEngineForm::TEngineForm(TComponent* AOwner) : TGameForm(AOwner) {
    TFormResource resource(this);
    SetBounds(40, 30, 320, 240);
    GameScreen1 = AddGameScreen(resource, this, Next.Screen);
    // Without a sprite engine the pointer stays null, and so does the fixture's sprites.
    if (Next.SpriteEngine) SpriteEngine1 = resource.Add<TSpriteEngine>("SpriteEngine1");
    GameEngine1 = resource.Add<TGameEngine>("GameEngine1");
    GameEngine1->SetAutoInitialize(Next.AutoInitialize);
    resource.Finish();
}

EngineEvents::EngineEvents(TGameEngine* Engine) {
    Engine->SetOnEngineStart(Bind<&EngineEvents::EngineStart>(this));
    Engine->SetOnFPSUPdate(Bind<&EngineEvents::FPSUpdate>(this));
    Engine->SetOnUpdate(Bind<&EngineEvents::Update>(this));
}

void EngineEvents::Update(TObject*) {
    ++updates;
    if (updateFailures > 0) {
        // Counted down before the throw, so each failure is used up; updates includes the failed
        // calls too.
        --updateFailures;
        throw Exception("the update fails");
    }
}

void GameEngineTest::TearDown() {
    delete engineForm;
    engineForm = nullptr;
    EXPECT_EQ(GameEngineInstance, nullptr);
    EXPECT_EQ(SpriteEngineInstance, nullptr);
    EXPECT_FALSE(Application->OnIdle()) << "the idle event outlives the engine";
    GameScreenTest::TearDown();
}

TEngineForm* GameEngineTest::makeEngine(const EngineSetup& Setup) {
    TEngineForm::Next = Setup;
    Application->CreateForm(engineForm);
    screen = engineForm->GameScreen1;
    engine = engineForm->GameEngine1;
    sprites = engineForm->SpriteEngine1;
    return engineForm;
}

TEngineForm* GameEngineTest::startEngine(const EngineSetup& Setup) {
    makeEngine(Setup);
    engineForm->Show();
    return engineForm;
}

void GameEngineTest::idle() {
    // Starts as true, so the false expected below can only come from the handler.
    bool done = true;
    const TIdleEvent handler = Application->OnIdle();
    ASSERT_TRUE(handler) << "no idle handler installed";
    handler(Application, done);
    EXPECT_FALSE(done);
}

void GameEngineTest::advanceTo(uint32_t Ms) {
    // The 32-bit difference holds across the wrap: from 0xFFFFFF00 to 0x10 it is 272 ms. It is
    // widened before the multiplication, as 1000 times a long step would not fit in 32 bits.
    machine->clock().advanceUs(uint64_t(Ms - timeGetTime()) * 1000);
}

void GameEngineTest::freeOfCost() {
    for (const char* key : {"cost.video_to_video_mbps", "cost.system_to_video_mbps",
                            "cost.fill_mbps", "cost.gdi_mbps", "cost.loop_us"})
        machine->profile().set(key, "0");
}
