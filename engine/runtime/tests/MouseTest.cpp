// Mouse messages routed to the sprite under the point, and the cursor sprite.
#include "EngineFormFixture.h"
#include "GamePictureCollection.h"
#include "PeripheryTestSupport.h"

#include <string>
#include <vector>

using namespace standin::vcl;

namespace {

// Records each handler call as one line of text, so a test can compare the whole sequence of
// calls, with order, button and coordinates, against a list of strings.
class MouseCalls : public TObject {
public:
    void Down(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        add("down", Sender, int(Button), Shift, X, Y);
    }
    void Up(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
        add("up", Sender, int(Button), Shift, X, Y);
    }
    void Move(TObject* Sender, TShiftState Shift, int X, int Y) {
        add("move", Sender, -1, Shift, X, Y);
    }
    // The name is stored before the handlers are attached, and calls are matched to it by the
    // Sender pointer. A sender that was not registered here would appear as "?".
    void watch(TCustomSprite* Sprite, const std::string& Name) {
        names.emplace_back(Sprite, Name);
        Sprite->SetOnMouseDown(Bind<&MouseCalls::Down>(this));
        Sprite->SetOnMouseUp(Bind<&MouseCalls::Up>(this));
        Sprite->SetOnMouseMove(Bind<&MouseCalls::Move>(this));
    }
    std::vector<std::string> calls;

private:
    // Builds lines such as "s down b0 5,5". Move passes -1 as Button because a move has no button,
    // and a negative value leaves the "b" part out. The suffix " shifted" appears only when the
    // shift state is not empty, so the plain strings in the tests also check that no modifier was
    // reported.
    void add(const char* What, TObject* Sender, int Button, TShiftState Shift, int X, int Y) {
        std::string name = "?";
        for (const auto& [sprite, n] : names)
            if (sprite == Sender) name = n;
        calls.push_back(name + " " + What + (Button >= 0 ? " b" + std::to_string(Button) : "") +
                        " " + std::to_string(X) + "," + std::to_string(Y) +
                        (Shift == TShiftState() ? "" : " shifted"));
    }
    std::vector<std::pair<TObject*, std::string>> names;
};

class MouseTest : public GameEngineTest {
protected:
    void SetUp() override {
        GameEngineTest::SetUp();
        startEngine();
    }
    // X and Y are relative to Parent. Without one the sprite goes directly under the root, where
    // they are also its absolute position.
    TSprite* sprite(double X, double Y, int W, int H, int Z = 0,
                    TContainerSprite* Parent = nullptr) {
        TSprite* s = (Parent ? Parent : sprites->Root())->CreateSprite(nullptr);
        s->SetX(X);
        s->SetY(Y);
        s->SetWidth(W);
        s->SetHeight(H);
        s->SetZ(Z);
        return s;
    }
    // Sends one message through the engine and returns the sprite it found. The point travels in
    // lParam with x in the low word and y in the high word. The casts through uint16_t keep a
    // negative x from spilling into y: -15, -11 becomes 0xFFF5FFF1. The engine must leave the
    // message unhandled, since it only observes it.
    TCustomSprite* hitAt(int X, int Y, UINT Message = WM_MOUSEMOVE) {
        MSG msg{screen->Handle(),
                Message,
                0,
                LPARAM(uint32_t(uint16_t(X)) | uint32_t(uint16_t(Y)) << 16),
                0,
                {}};
        bool handled = false;
        engine->ApplicationMessage(msg, handled);
        EXPECT_FALSE(handled);
        return engine->MouseSprite();
    }
    MouseCalls calls;
};

TEST_F(MouseTest, TheSpriteWhoseTruncatedRectangleHoldsThePointIsHit) {
    // The position truncates to 100, 50, so the sprite covers x 100 to 109 and y 50 to 59. The
    // right and bottom edges are exclusive, hence the misses at 110 and 60.
    TSprite* s = sprite(100.7, 50.2, 10, 10);
    s->SetHotSpotX(4); // the hot spot does not shift the rectangle
    TSprite* offScreen = sprite(-20, -20, 10, 10);
    for (auto [x, y, hit] : {std::tuple{100, 50, true},
                             {109, 59, true},
                             {110, 50, false},
                             {100, 60, false},
                             {99, 55, false}})
        EXPECT_EQ(hitAt(x, y), hit ? s : nullptr) << x << "," << y;
    // The sprite covers -20 to -11 on both axes, so y = -11 is its last row. Coordinates read as
    // unsigned words would miss it.
    EXPECT_EQ(hitAt(-15, -11), offScreen) << "signed coordinates, used unchanged";

    calls.watch(s, "s");
    // Eleven messages give seven calls: the three double-click messages and the wheel reach no
    // handler. Handlers receive coordinates relative to the truncated position, 105 - 100 = 5;
    // with the untruncated 100.7 the result would be 4.3.
    for (UINT m :
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP,
          WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_MOUSEWHEEL, WM_MOUSEMOVE})
        hitAt(105, 55, m);
    EXPECT_EQ(calls.calls, (std::vector<std::string>{
                               "s down b0 5,5", "s up b0 5,5", "s down b1 5,5", "s up b1 5,5",
                               "s down b2 5,5", "s up b2 5,5", "s move 5,5"}));
}

TEST_F(MouseTest, TheHigherZWinsWhateverTheCreationOrder) {
    // Both assignments of Z are tried, so that neither creation order alone nor list order can
    // explain the result. Point 20,20 lies in both sprites, while 12,12 lies left of and above the
    // second, which starts at 15.
    for (bool higherFirst : {false, true}) {
        TSprite* first = sprite(10, 10, 20, 20, higherFirst ? 2 : 1);
        TSprite* second = sprite(15, 15, 20, 20, higherFirst ? 1 : 2);
        EXPECT_EQ(hitAt(20, 20), higherFirst ? first : second) << higherFirst;
        EXPECT_EQ(hitAt(12, 12), first) << "only the first holds the point";
        delete first;
        delete second;
    }
    TSprite* older = sprite(10, 10, 20, 20, 3);
    TSprite* newer = sprite(10, 10, 20, 20, 3);
    EXPECT_EQ(hitAt(20, 20), older) << "on equal Z the later one in Z order: the newer goes first";
    delete newer;
    delete older;
}

TEST_F(MouseTest, ContainersAreSearchedOnlyWhereTheirOwnRectangleHoldsThePoint) {
    auto* container = new TContainerSprite(sprites->Root());
    container->SetX(200);
    container->SetY(200);
    container->SetWidth(20);
    container->SetHeight(20);
    container->SetHitTestable(false);
    TSprite* child = sprite(10, 10, 20, 20, 0, container);
    // The child starts at 200 + 10 = 210, so 215 lies inside it and inside the container, which
    // ends at 219.
    EXPECT_EQ(hitAt(215, 215), child) << "absolute position of the child";
    // 225 is within the child's own range of 210 to 229, but the container's rectangle is tested
    // first and rules out its subtree.
    EXPECT_EQ(hitAt(225, 225), nullptr) << "outside the container";
    EXPECT_EQ(hitAt(205, 205), nullptr) << "a container that is not hit-testable is no hit";
    container->SetHitTestable(true);
    EXPECT_EQ(hitAt(205, 205), container);
    EXPECT_EQ(hitAt(215, 215), child);

    child->SetVisible(false);
    EXPECT_EQ(hitAt(215, 215), container);
    child->SetVisible(true);
    container->SetVisible(false);
    EXPECT_EQ(hitAt(215, 215), nullptr) << "an invisible container hides its subtree";
    container->SetVisible(true);

    // A sprite below the hit so far is skipped together with everything under it.
    TSprite* front = sprite(200, 200, 20, 20, 5);
    // Z adds up along the parents: inner is at 6 - 3 = 3 and deep at 3 + 10 = 13. Although 13
    // would beat front's 5, the search drops inner at 3 and never looks inside it.
    container->SetZ(6);
    container->SetHitTestable(false);
    auto* inner = new TContainerSprite(container);
    inner->SetWidth(20);
    inner->SetHeight(20);
    inner->SetZ(-3);
    TSprite* deep = sprite(0, 0, 20, 20, 10, inner);
    EXPECT_EQ(hitAt(205, 205), front) << "absolute Z 3 below 5: the deeper sprite is not reached";
    // Now inner is at 6 - 1 = 5, which is not below front's 5, so the search enters it and finds
    // deep at 15.
    inner->SetZ(-1);
    EXPECT_EQ(hitAt(205, 205), deep);
    delete front;
}

TEST_F(MouseTest, ADoubleClickGivesOneDownAndTwoUps) {
    // The script step finds its window by caption, so the caption must be set before the script
    // runs.
    engineForm->SetCaption("Mouse");
    TSprite* s = sprite(100, 50, 10, 10);
    calls.watch(s, "s");
    // Windows reports a double click as down, up, double-click, up. The third message calls no
    // handler, which leaves one down and two ups after the initial move.
    RunScriptSteps("dblclick 105 55 in \"Mouse\"\n");
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"s move 5,5", "s down b0 5,5", "s up b0 5,5",
                                                     "s up b0 5,5"}));
}

TEST_F(MouseTest, SetCursorShowsHidesOrKeepsTheCursorPicture) {
    TSprite* cursor = engine->CursorSprite();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(engine->CursorIndex(), -2) << "no cursor picture at the screen's initialization";
    TBitmap image;
    image.SetSize(16, 16);
    // Two pictures give the valid indexes 0 and 1, so that 2 below is the first index past the
    // end.
    for (int i = 0; i < 2; ++i) {
        TPicture picture;
        picture.SetGraphic(&image);
        engine->Cursors()->Add()->Picture()->SetPicture(&picture);
    }

    engine->SetCursor(1);
    EXPECT_EQ(engine->CursorIndex(), 1);
    EXPECT_TRUE(cursor->Visible());
    EXPECT_EQ(cursor->Picture(), engine->Cursors()->GetPicture(1));
    EXPECT_EQ(screen->Cursor(), crNone);

    engine->SetCursor(-1);
    EXPECT_EQ(engine->CursorIndex(), 1) << "-1 changes nothing";
    EXPECT_TRUE(cursor->Visible());

    for (int hiding : {-2, 2}) {
        // Showing picture 0 again in each round makes sure that the hiding value itself hides the
        // cursor; otherwise the second round would start with it already hidden.
        engine->SetCursor(0);
        engine->SetCursor(hiding);
        EXPECT_EQ(engine->CursorIndex(), -2) << hiding;
        EXPECT_FALSE(cursor->Visible()) << hiding;
        EXPECT_EQ(cursor->Picture(), nullptr) << hiding;
        EXPECT_EQ(screen->Cursor(), crNone) << "the pointer is not brought back";
    }
    // Unlike -2, the value -3 is kept as the index and selects the collection's default picture.
    engine->SetCursor(-3);
    EXPECT_EQ(engine->CursorIndex(), -3);
    EXPECT_EQ(cursor->Picture(), engine->Cursors()->DefaultPicture());
}

TEST_F(MouseTest, TheCursorSpriteFollowsTheMouseAndIsHitLikeAnyOther) {
    engineForm->SetCaption("Mouse");
    TBitmap image;
    image.SetSize(16, 16);
    TPicture picture;
    picture.SetGraphic(&image);
    engine->Cursors()->Add()->Picture()->SetPicture(&picture);
    engine->SetCursor(0);
    // With Z -1 the sprite lies below the cursor sprite, and its area of 300 to 349 by 200 to 249
    // holds the point the script moves to.
    TSprite* under = sprite(300, 200, 50, 50, -1);
    RunScriptSteps("mouse move 310 220 in \"Mouse\"\n");
    TSprite* cursor = engine->CursorSprite();
    EXPECT_EQ(cursor->X(), 310);
    EXPECT_EQ(cursor->Y(), 220);
    EXPECT_EQ(engine->MouseSprite(), cursor) << "the cursor lies over the sprite under it";
    // At Z -2 the cursor falls behind the sprite at -1. Its picture still covers the point, so
    // only the Z order decides the hit.
    cursor->SetZ(-2);
    EXPECT_EQ(hitAt(311, 221), under);
}

// Has no SetUp of its own because the test must start the engine itself, with a setup that leaves
// out the sprite engine.
class MouseWithoutSpritesTest : public GameEngineTest {};

TEST_F(MouseWithoutSpritesTest, MessagesAndSetCursorDoNothing) {
    startEngine(EngineSetup().WithoutSprites());
    // An entry at index 0 exists, so SetCursor(0) cannot fail merely for want of one.
    engine->Cursors()->Add();
    MSG move{screen->Handle(), WM_MOUSEMOVE, 0, 0, 0, {}};
    bool handled = false;
    engine->ApplicationMessage(move, handled);
    EXPECT_EQ(engine->MouseSprite(), nullptr);
    engine->SetCursor(0);
    EXPECT_EQ(engine->CursorIndex(), -2);
    // The system pointer stays visible, because without a cursor sprite nothing would replace it.
    EXPECT_NE(screen->Cursor(), crNone);

    // A sprite engine made after the engine was loaded: sprites are hit, there is no cursor sprite.
    auto* late = new TSpriteEngine(engineForm);
    // The sprite keeps its default position, so the same move message, whose zero lParam means
    // point 0,0, now hits it.
    TSprite* s = late->CreateSprite(nullptr);
    s->SetWidth(5);
    s->SetHeight(5);
    engine->ApplicationMessage(move, handled);
    EXPECT_EQ(engine->MouseSprite(), s);
    engine->SetCursor(0);
    EXPECT_EQ(engine->CursorIndex(), -2);
    delete late;
}

} // namespace
