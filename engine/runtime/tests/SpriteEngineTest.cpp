/*
 * Checks the sprite engine's list of dirty rectangles and its ties to the screen. An area enters
 * the list at full age, one count per screen buffer; each render draws it and lowers the age until
 * it is dropped, so that every buffer gets the change. Initializing the screen marks the whole
 * target, which is why the fixture empties the list before each test. The later tests destroy
 * engine and screen in different orders and check that neither is left with a reference to the
 * other.
 */
#include "SpriteFixture.h"

#include <vcl/Exceptions.h>

#include <gmock/gmock.h>

#include <mmsystem.h>

using namespace standin::vcl;
using ::testing::ElementsAre;

namespace {

class DirtyRects : public SpriteEngineTest {
protected:
    void SetUp() override {
        SpriteEngineTest::SetUp();
        startWithEngine();
        forgetDirty();
    }
    void add(const TRect& R) { engine->AddDirtyRect(R); }
};

TEST_F(DirtyRects, AreCutToTheTargetWhileThereIsOne) {
    // The first rectangle lies right of the target and the third has no height, so both vanish.
    // The second is cut at 640 and 480.
    add(Rect(700, 0, 800, 100));
    add(Rect(600, 470, 700, 500));
    add(Rect(-5, 10, 5, 10));
    EXPECT_EQ(dirtyList(), "600,470,640,480@2");

    TSpriteEngine spare(nullptr); // no target: nothing is cut
    spare.AddDirtyRect(Rect(700, 0, 800, 100));
    ASSERT_EQ(spare.DirtyRects().size(), 1u);
    EXPECT_EQ(RectText(spare.DirtyRects()[0].Rect), "700,0,800,100");
}

TEST_F(DirtyRects, MergeOnlyWithEntriesAtFullAgeAndGoToTheEnd) {
    add(Rect(0, 0, 10, 10));
    add(Rect(100, 100, 110, 110));
    // Overlaps the first entry. That one is removed and the union 0,0,20,20 is appended, which
    // puts it behind the second.
    add(Rect(5, 5, 20, 20));
    EXPECT_EQ(dirtyList(), "100,100,110,110@2 0,0,20,20@2");

    engine->Render(1); // both drawn once
    // Overlaps an entry that has one render left, while the new area needs two, so they stay
    // apart.
    add(Rect(105, 105, 120, 120));
    EXPECT_EQ(dirtyList(), "100,100,110,110@1 0,0,20,20@1 105,105,120,120@2");
}

TEST_F(DirtyRects, MergeInOnePass) {
    // B is reached first; its union with the new rectangle then overlaps A, which is merged too.
    add(Rect(0, 0, 10, 10));  // A
    add(Rect(5, 20, 30, 30)); // B
    // With B it makes 5,5,40,30, which reaches into A, and all three become 0,0,40,30.
    add(Rect(20, 5, 40, 25));
    EXPECT_EQ(dirtyList(), "0,0,40,30@2");
    forgetDirty();

    // An entry that the union reaches only through a later entry of the pass stays apart.
    add(Rect(0, 20, 15, 30)); // X
    add(Rect(10, 0, 45, 10)); // Y, merged first
    add(Rect(50, 0, 60, 30)); // F, merged in the pass: the union now overlaps X
    // With Y it makes 10,0,55,10, and F extends that to 10,0,60,30. This overlaps X in 10..15 by
    // 20..30, but the pass does not go back to X.
    add(Rect(44, 5, 55, 8));
    EXPECT_EQ(dirtyList(), "0,20,15,30@2 10,0,60,30@2");
}

TEST_F(DirtyRects, AreDrawnInFullAgeRendersThenForgotten) {
    new TProbeSprite(root(), "a", log, Rect(0, 0, 10, 10));
    add(Rect(0, 0, 5, 5));
    // The full age is 2, so the first two renders draw the sprite and the third finds no entry
    // left.
    for (uint32_t time : {10u, 20u, 30u}) {
        engine->Move(time); // as the frame does
        engine->Render(time);
    }
    EXPECT_THAT(log, ElementsAre("a move 10", "a move 10", "a draw 0", "a move 20", "a move 20",
                                 "a draw 0", "a move 30", "a move 30"))
        << "Render moves the tree a second time with the same time";
    EXPECT_EQ(dirtyList(), "");
}

TEST_F(DirtyRects, FullAgeFollowsTheBufferingAtEveryInitialization) {
    EXPECT_EQ(engine->FullAge(), 2);
    screen->SetTripleBuffering(true); // re-initializes
    EXPECT_EQ(engine->FullAge(), 3);
    EXPECT_EQ(dirtyList(), "0,0,640,480@3");
}

TEST_F(DirtyRects, AnEngineThatWasNeverLoadedForgetsItsEntries) {
    TSpriteEngine spare(nullptr);
    spare.AddDirtyRect(Rect(0, 0, 5, 5));
    ASSERT_EQ(spare.FullAge(), 0);
    // Full age is 0 before Loaded, so the entry has no renders to wait for and is dropped by the
    // first one.
    spare.Render(1);
    EXPECT_TRUE(spare.DirtyRects().empty());
}

TEST_F(DirtyRects, DeletingOutsideTheListRaisesAndKeepsIt) {
    add(Rect(0, 0, 5, 5));
    EXPECT_THROW(engine->DeleteDirtyRect(1), EListError);
    EXPECT_THROW(engine->DeleteDirtyRect(-1), EListError);
    EXPECT_EQ(dirtyList(), "0,0,5,5@2");
}

TEST_F(DirtyRects, FollowTheScreensLife) {
    // The target goes away, but its last size stays in the engine and in the root until the screen
    // is initialized again.
    screen->Finalize();
    EXPECT_EQ(engine->Target(), nullptr);
    EXPECT_EQ(RectText(engine->TargetRect()), "0,0,640,480");
    EXPECT_EQ(engine->Root()->Width(), 640);
    new TProbeSprite(root(), "a", log);
    engine->Render(1);
    EXPECT_THAT(log, ElementsAre()) << "nothing while the screen is not initialized";
    screen->Display()->SetWidth(800);
    screen->Display()->SetHeight(600);
    screen->Initialize();
    EXPECT_EQ(engine->Target(), screen->BackBuffer());
    EXPECT_EQ(RectText(engine->TargetRect()), "0,0,800,600");
    EXPECT_EQ(engine->Root()->Width(), 800);
    EXPECT_EQ(engine->Root()->Height(), 600);
    EXPECT_EQ(dirtyList(), "0,0,800,600@2");

    forgetDirty();
    // Restored surfaces have lost their contents, so everything is marked again.
    screen->RestoreSurfaces();
    EXPECT_EQ(dirtyList(), "0,0,800,600@2");
}

TEST_F(DirtyRects, ASmartRefreshChangeRedrawsEverything) {
    engine->SetSmartRefresh(false);
    EXPECT_EQ(dirtyList(), "0,0,640,480@2");
    // While SmartRefresh is off, neither this rectangle nor the render changes the list.
    add(Rect(0, 0, 5, 5));
    engine->Render(1);
    EXPECT_EQ(dirtyList(), "0,0,640,480@2") << "nothing is added or aged";
    forgetDirty();
    engine->SetSmartRefresh(true);
    EXPECT_EQ(dirtyList(), "0,0,640,480@2");
}

TEST_F(DirtyRects, ATimeOfZeroIsTheClock) {
    auto* sprite = new TCustomSprite(root());
    // Moves the clock well away from 0, so that a time taken from it differs from the 0 that was
    // passed.
    machine->clock().advanceUs(123'000'000);
    engine->Render(0);
    EXPECT_EQ(sprite->LastMoveTime(), timeGetTime());
    EXPECT_NE(sprite->LastMoveTime(), 0u);
}

TEST_F(DirtyRects, VisibleSpritesCountByTheirOwnFlag) {
    auto* hiddenBox = new TContainerSprite(root());
    hiddenBox->SetVisible(false);
    new TCustomSprite(hiddenBox);
    (new TCustomSprite(root()))->SetVisible(false);
    // The container, its child and the hidden sprite make 3; the root is not counted. The child
    // alone has its own flag set.
    EXPECT_EQ(engine->GetSpriteCount(), 3);
    EXPECT_EQ(engine->GetVisibleSpriteCount(), 1) << "the child of a hidden container counts";
    EXPECT_THROW(engine->GetSprite(3), EListError);
}

// Has no SetUp of its own, as each test chooses what is started and in which order it is
// destroyed.
class SpriteEngineLife : public SpriteEngineTest {};

TEST_F(SpriteEngineLife, AnEngineDestroyedBeforeTheScreenLeavesIt) {
    startWithEngine();
    // The newest engine takes over SpriteEngineInstance, so deleting the older one must leave it
    // alone.
    auto* second = new TSpriteEngine(nullptr);
    EXPECT_EQ(SpriteEngineInstance, second);
    delete engine;
    EXPECT_EQ(SpriteEngineInstance, second) << "only the engine it names clears it";
    delete second;
    EXPECT_EQ(SpriteEngineInstance, nullptr);
    screen->Initialize(); // notifies its listeners: none of them freed
    delete form;          // and snDestroy
    form = nullptr;
}

TEST_F(SpriteEngineLife, AScreenDestroyedFirstIsForgotten) {
    start(ScreenSetup().Depth(16));
    auto* alone = new TSpriteEngine(nullptr);
    // Finds the started screen although the engine has no owner, and becomes one of its listeners.
    alone->Loaded();
    delete form;
    form = nullptr;
    EXPECT_EQ(alone->Target(), nullptr);
    delete alone; // does not reach the freed screen
}

TEST_F(SpriteEngineLife, LoadingWithoutAScreenRaises) {
    TSpriteEngine alone(nullptr);
    EXPECT_THROW(alone.Loaded(), Exception);
}

} // namespace
