/*
 * Checks the tree of sprites below the engine's root: positions, depth order, dirty marks,
 * drawing, moving, collisions and destruction. Most tests build a few probe sprites, let the
 * engine render or move, and compare the shared log or the text of the dirty list. Parents own
 * their children, so sprites are rarely deleted by hand. The dirty list is emptied wherever the
 * marks of the set-up would hide those of the step under test.
 */
#include "SpriteFixture.h"

#include <ddraw/DirectDraw.h>
#include <vcl/Exceptions.h>

#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>

using namespace standin::vcl;
using ::testing::ElementsAre;

namespace {

class SpriteTree : public SpriteEngineTest {
protected:
    void SetUp() override {
        SpriteEngineTest::SetUp();
        startWithEngine();
        forgetDirty();
    }
    // Adds a sprite below the given container, or below the root if there is none. The parent
    // destroys it.
    TProbeSprite* probe(const std::string& Name, const TRect& Bounds = Rect(0, 0, 10, 10),
                        TContainerSprite* Parent = nullptr) {
        return new TProbeSprite(Parent ? Parent : root(), Name, log, Bounds);
    }
    uint32_t backPixel(int X, int Y) { return screen->BackBuffer()->GetPixel(X, Y); }
};

// Collects OnDestroy in order, by the names the sprites were given (the sender is only a
// TCustomSprite by then).
struct TDestroyLog : TObject {
    // Filled while the sprites are alive; afterwards the address serves as a key only.
    std::map<TObject*, std::string> nameOf;
    std::vector<std::string> names;
    void Destroyed(TObject* Sender) { names.push_back(nameOf[Sender]); }
};

TEST(RectsOverlap, IsStrict) {
    const TRect a = Rect(0, 0, 10, 10);
    const struct {
        TRect b;
        bool overlap;
    } cases[] = {
        {Rect(10, 0, 20, 10), false},  // edge on the right
        {Rect(0, 10, 10, 20), false},  // edge below
        {Rect(10, 10, 20, 20), false}, // corner
        {Rect(-5, -5, 0, 0), false},   // corner above left
        {Rect(9, 9, 20, 20), true},
        {Rect(2, 2, 3, 3), true},      // inside
    };
    // Both orders are tried, since the answer must not depend on which rectangle comes first.
    for (const auto& c : cases) {
        EXPECT_EQ(RectsOverlap(a, c.b), c.overlap) << RectText(c.b);
        EXPECT_EQ(RectsOverlap(c.b, a), c.overlap) << RectText(c.b);
    }
}

// Converting a double outside the range of int is undefined in C++, so the limits and NaN need
// answers of their own.
TEST(TruncPixel, RoundsTowardsZeroAndSaturates) {
    const struct {
        double value;
        int pixel;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {std::nan(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncPixel(c.value), c.pixel) << c.value;
}

TEST_F(SpriteTree, BoundsComeFromTruncatedAbsolutePositionsLessTheHotSpot) {
    auto* container = new TContainerSprite(root());
    container->SetX(100.7);
    container->SetY(-50.2);
    TProbeSprite* sprite = probe("a", Rect(0, 0, 16, 8), container);
    sprite->SetX(-0.9);
    sprite->SetY(20.5);
    sprite->SetHotSpotX(3);
    sprite->SetHotSpotY(-2);
    // The positions are added before they are cut: 100.7 - 0.9 = 99.8 gives 99, less the hot spot
    // 3 is 96. Cutting each first would give 97. Down the screen, -50.2 + 20.5 = -29.7 gives -29,
    // and less -2 is -27.
    EXPECT_DOUBLE_EQ(sprite->GetAbsoluteX(), 99.8);
    EXPECT_EQ(RectText(sprite->GetBoundsRect()), "96,-27,112,-19");

    // Far off positions saturate instead of overflowing.
    sprite->SetX(1e300);
    // The left edge is already INT_MAX, so taking off -10 and adding the width of 16 would both
    // overflow a plain int.
    sprite->SetHotSpotX(-10);
    EXPECT_EQ(sprite->GetBoundsRect().left, INT_MAX);
    EXPECT_EQ(sprite->GetBoundsRect().right, INT_MAX);
}

TEST_F(SpriteTree, EqualDepthsGoBeforeOlderSiblings) {
    TProbeSprite* first = probe("first");
    first->SetZ(5);
    TProbeSprite* second = probe("second");
    second->SetZ(5);
    TProbeSprite* third = probe("third");
    third->SetZ(3);
    ASSERT_EQ(root()->GetChildCount(), 3);
    // Depth order is ascending: 3 first, then the two at 5 with the newer one in front. GetChild
    // keeps the order of creation.
    EXPECT_EQ(root()->GetZChild(0), third);
    EXPECT_EQ(root()->GetZChild(1), second);
    EXPECT_EQ(root()->GetZChild(2), first);
    EXPECT_EQ(root()->GetChild(0), first);

    // A new depth re-sorts among the siblings only; the same depth changes nothing.
    first->SetZ(1);
    EXPECT_EQ(root()->GetZChild(0), first);
    forgetDirty();
    first->SetZ(1);
    EXPECT_EQ(dirtyList(), "");
    EXPECT_EQ(root()->GetZChild(1), third);
}

TEST_F(SpriteTree, ChildIndexesOutsideAListRaise) {
    auto* empty = new TContainerSprite(root());
    // A container that has had no child answers null for whatever index is asked here. With one
    // child, the same kind of index raises.
    EXPECT_EQ(empty->GetChild(0), nullptr);
    EXPECT_EQ(empty->GetZChild(3), nullptr);
    probe("a", Rect(0, 0, 10, 10), empty);
    EXPECT_THROW(empty->GetChild(1), EListError);
    EXPECT_THROW(empty->GetZChild(-1), EListError);
}

TEST_F(SpriteTree, MovesMarkTheDrawnAreaOnceAndEveryNewArea) {
    TProbeSprite* sprite = probe("a");
    EXPECT_EQ(dirtyList(), "") << "construction marks nothing";
    // The first change marks the old area 0..10 and the new 20..30. The second marks only 40..50,
    // because the old area is already marked and nothing was drawn at 20.
    sprite->SetX(20);
    sprite->SetX(40);
    EXPECT_EQ(dirtyList(), "0,0,10,10@2 20,0,30,10@2 40,0,50,10@2");

    // Drawing clears Invalidated(), so the next change has to mark the old area again.
    engine->Render(1000);
    EXPECT_FALSE(sprite->Invalidated());
    forgetDirty();
    sprite->SetX(60);
    EXPECT_EQ(dirtyList(), "40,0,50,10@2 60,0,70,10@2") << "after a draw, the drawn area again";
    // The wider area 60..90 swallows the entry 60..70, while the one at 40 does not overlap it and
    // stays.
    sprite->SetWidth(30);
    EXPECT_EQ(dirtyList(), "40,0,50,10@2 60,0,90,10@2") << "merged at full age";
}

TEST_F(SpriteTree, HidingMarksTheAreaOnceAndHidesTheSubtree) {
    auto* container = new TProbeContainer(root(), "box", log);
    container->SetWidth(100);
    container->SetHeight(100);
    probe("child", Rect(5, 5, 15, 15), container);
    // Setting the size left marks, which would mix with the one made by hiding.
    forgetDirty();
    container->SetVisible(false);
    EXPECT_EQ(dirtyList(), "0,0,100,100@2");
    engine->Render(1000);
    // Hidden sprites still move, but neither the box nor its child is drawn, although their area
    // is dirty.
    EXPECT_THAT(log, ElementsAre("box move 1000", "child move 1000"));
}

TEST_F(SpriteTree, FrozenSpritesAndTheirSubtreesDoNotMove) {
    auto* frozen = new TProbeContainer(root(), "frozen", log);
    probe("inFrozen", Rect(0, 0, 10, 10), frozen);
    auto* moving = new TProbeContainer(root(), "moving", log);
    probe("frozenChild", Rect(0, 0, 10, 10), moving)->SetFrozen(true);
    probe("movingChild", Rect(0, 0, 10, 10), moving);
    // Freezing the container stops its child as well, though the child is not frozen itself. In
    // the other container the frozen child is skipped and its sibling moves on.
    frozen->SetFrozen(true);
    engine->Move(7);
    EXPECT_THAT(log, ElementsAre("moving move 7", "movingChild move 7"));
}

TEST_F(SpriteTree, WithoutSmartRefreshEveryVisibleSpriteIsDrawnWithIndexZero) {
    engine->SetSmartRefresh(false);
    // Reaches past the target but is partly visible, so it is drawn. The sprite at 640 starts just
    // outside and is not. All three move, whether drawn or not.
    probe("a", Rect(600, 400, 700, 500));
    probe("hidden")->SetVisible(false);
    probe("off", Rect(640, 0, 650, 10));
    engine->Render(5);
    engine->Render(6);
    EXPECT_THAT(log, ElementsAre("a move 5", "hidden move 5", "off move 5", "a draw 0",
                                 "a move 6", "hidden move 6", "off move 6", "a draw 0"));
}

TEST_F(SpriteTree, WithSmartRefreshASpriteIsDrawnForTheFirstOverlappingRectangle) {
    probe("a", Rect(100, 100, 120, 120));
    probe("b", Rect(300, 300, 310, 310));
    engine->AddDirtyRect(Rect(0, 0, 50, 50));
    engine->AddDirtyRect(Rect(110, 110, 200, 200));
    engine->AddDirtyRect(Rect(90, 90, 105, 105));
    engine->Render(1);
    // The first entry misses the sprite and the second hits it, hence index 1. The third overlaps
    // it too, but does not cause another draw. No entry reaches b, so it only moves.
    EXPECT_THAT(log, ElementsAre("a move 1", "b move 1", "a draw 1"));
    // The base draw grew that rectangle over the sprite's bounds.
    EXPECT_EQ(dirtyList(), "0,0,50,50@1 100,100,200,200@1 90,90,105,105@1");
}

TEST_F(SpriteTree, AnErasingContainerClearsTheDirtyRectanglesItOverlaps) {
    // A value other than 0, so that erased pixels can be told from untouched ones.
    screen->BackBuffer()->Fill(0x1234);
    auto* box = new TContainerSprite(root());
    box->SetWidth(640);
    box->SetHeight(480);
    box->SetEraseBackground(true);
    forgetDirty();
    engine->AddDirtyRect(Rect(10, 10, 20, 20));
    // Cut to 600,400,640,480 by the target, which is why the pixel 639,479 is erased and 599,400
    // is not. Right and bottom edges are exclusive, so 20,20 lies outside the first rectangle.
    engine->AddDirtyRect(Rect(600, 400, 700, 500));
    engine->Render(1);
    EXPECT_EQ(backPixel(10, 10), 0u);
    EXPECT_EQ(backPixel(19, 19), 0u);
    EXPECT_EQ(backPixel(639, 479), 0u);
    EXPECT_EQ(backPixel(20, 20), 0x1234u) << "only dirty areas are erased";
    EXPECT_EQ(backPixel(599, 400), 0x1234u);

    engine->SetSmartRefresh(false);
    engine->Render(2);
    EXPECT_EQ(backPixel(20, 20), 0u) << "without SmartRefresh the whole target";
}

TEST_F(SpriteTree, AMovedContainerMarksTheAreaItWasDrawnIn) {
    auto* box = new TContainerSprite(root());
    box->SetWidth(10);
    box->SetHeight(10);
    box->SetX(20);
    // The marks made by the setters are kept for this render, so there is an area in which to draw
    // the box.
    engine->Render(1);
    EXPECT_FALSE(box->Invalidated());
    forgetDirty();
    box->SetX(40);
    EXPECT_EQ(dirtyList(), "20,0,30,10@2 40,0,50,10@2");
}

TEST_F(SpriteTree, ACollisionPassNeverCountsAContainer) {
    TProbeSprite* tested = probe("tested");
    probe("other", Rect(5, 5, 15, 15));
    probe("apart", Rect(50, 50, 60, 60));
    int hits = 0;
    bool stop = false;
    // The pass starts at the root and skips the tested sprite itself. The tested sprite is
    // collidable here, so its first hit also sets stop.
    root()->CheckCollision(tested, tested->GetBoundsRect(), hits, stop);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(stop);
    EXPECT_THAT(log, ElementsAre("tested hits other"));
}

TEST_F(SpriteTree, AHitStopsTheDescentIntoLaterContainersOnly) {
    const struct {
        bool collidable, stopOnHit;
        int hits;
    } cases[] = {
        {true, false, 2},  // the first hit stops: the sibling counts, the later container not
        {false, true, 2},  // so does StopOnHit
        {false, false, 3}, // otherwise every hit counts
    };
    // The group holds one, two and a sprite that is not collidable, plus a container with three.
    // All of them lie within the tested sprite. After one is hit, two still counts as its sibling,
    // but the container is not entered: 2 hits. Without a stop, three is added: 3 hits. The sprite
    // that is not collidable is left out in each case.
    for (const auto& c : cases) {
        log.clear();
        TProbeSprite* tested = probe("tested", Rect(0, 0, 100, 100));
        tested->SetCollidable(c.collidable);
        tested->SetStopOnHit(c.stopOnHit);
        auto* group = new TContainerSprite(root());
        probe("one", Rect(10, 10, 20, 20), group);
        probe("two", Rect(30, 30, 40, 40), group);
        auto* later = new TContainerSprite(group);
        probe("three", Rect(50, 50, 60, 60), later);
        probe("notCollidable", Rect(0, 0, 10, 10), group)->SetCollidable(false);
        int hits = 0;
        bool stop = false;
        root()->CheckCollision(tested, tested->GetBoundsRect(), hits, stop);
        EXPECT_EQ(hits, c.hits) << c.collidable << c.stopOnHit;
        EXPECT_EQ(stop, c.collidable || c.stopOnHit);
        // Destroys this case's sprites, so that they are not counted in the next one.
        root()->Clear();
    }
}

TEST_F(SpriteTree, AContainerDestroysItsChildrenLastAddedFirst) {
    TDestroyLog destroyed;
    auto* box = new TContainerSprite(root());
    for (const char* name : {"one", "two", "three"}) {
        TProbeSprite* child = probe(name, Rect(0, 0, 1, 1), box);
        // The names are collected through the event because the probes' own part is gone by the
        // time it is sent.
        child->SetOnDestroy(Bind<&TDestroyLog::Destroyed>(&destroyed));
        destroyed.nameOf[child] = name;
    }
    auto* outer = probe("outer");
    EXPECT_EQ(engine->GetSpriteCount(), 5);
    delete box;
    EXPECT_THAT(destroyed.names, ElementsAre("three", "two", "one"));
    EXPECT_EQ(engine->GetSpriteCount(), 1);
    EXPECT_EQ(engine->GetSprite(0), outer);
    // The box has index 0, its children 1 to 3 and this sprite 4. It moves to the front of the
    // list but keeps its index, so an index is not a position to pass to GetSprite.
    EXPECT_EQ(outer->Index(), 4) << "indexes are never renumbered";
    EXPECT_EQ(dirtyList(), "") << "destruction marks nothing";
}

// Clears its reference to a sprite when the engine says the sprite goes; removes itself when
// asked to while it is called.
struct TReference : TObject {
    TCustomSprite* sprite = nullptr;
    TSpriteEngine* engine = nullptr;
    bool leaveWhenCalled = false;
    int calls = 0;
    void SpriteGone(TCustomSprite* Sprite) {
        ++calls;
        // Compares addresses only and reads nothing from the sprite, which is being destroyed.
        if (Sprite == sprite) sprite = nullptr;
        // The handler list changes while the engine is going through it, which must not disturb
        // the other handlers. An equal binding made anew is enough to find the entry.
        if (leaveWhenCalled) engine->RemoveDestroyHandler(Bind<&TReference::SpriteGone>(this));
    }
};

TEST_F(SpriteTree, TheEngineTellsOfEverySpriteThatGoes) {
    TReference kept, leaving;
    kept.sprite = probe("a");
    leaving.engine = engine;
    leaving.leaveWhenCalled = true;
    engine->AddDestroyHandler(Bind<&TReference::SpriteGone>(&kept));
    engine->AddDestroyHandler(Bind<&TReference::SpriteGone>(&kept));
    engine->AddDestroyHandler(Bind<&TReference::SpriteGone>(&leaving));
    probe("b");
    // Both handlers are called for this sprite, and the second removes itself during the call.
    delete kept.sprite;
    EXPECT_EQ(kept.sprite, nullptr);
    EXPECT_EQ(kept.calls, 1) << "a handler is kept once";
    EXPECT_EQ(leaving.calls, 1);

    kept.sprite = probe("c");
    // b, c and the root add three calls to the one before, which makes 4. The handlers point to
    // locals of this test, and here the engine goes before they do.
    delete engine; // the tree goes with it: b, c and the root
    engine = nullptr;
    EXPECT_EQ(kept.sprite, nullptr);
    EXPECT_EQ(kept.calls, 4);
    EXPECT_EQ(leaving.calls, 1);
}

} // namespace
