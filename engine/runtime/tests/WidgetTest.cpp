// Scenes and sprite widgets: where their sprites go, what a re-initialization keeps, what reaches
// the sprites later, keys, the scene check at design time, and lives that end in any order.
#include "DemoForms.h"
#include "EngineFormFixture.h"
#include "GamePicture.h"

#include <vcl/Exceptions.h>

#include <vector>

using namespace standin::vcl;

namespace {

// Drives scenes and sprite widgets through a form built the way a resource loader would build it,
// then reads the sprites that result. A test calls makeEngine when the screen should initialize
// later and startEngine when it should already be up. makeScene then fills scene, widgets and
// images, which the checks use. The engine objects belong to the fixture below, so a test that
// deletes one early also clears its pointer.
class WidgetTest : public GameEngineTest {
protected:
    void TearDown() override {
        // The form goes before the fixture's own teardown, while the engine objects the test left
        // alive still exist. A test that has already deleted the form leaves null here, and
        // deleting null does nothing.
        delete sceneForm;
        sceneForm = nullptr;
        GameEngineTest::TearDown();
    }

    // A form read from its resource: a scene at (Left, Top) of 300 x 200 with a 32 x 32 sprite
    // widget at each of the places, each widget's picture holding an image of that size.
    void makeScene(int Left, int Top, const std::vector<TPoint>& Places) {
        sceneForm = new TForm(Application);
        TFormResource resource(sceneForm);
        scene = resource.Add<TDxScene>("DxScene1", sceneForm);
        scene->SetBounds(Left, Top, 300, 200);
        for (const TPoint& place : Places) {
            // The number in the name is the count before this widget is added, so the names run
            // Widget0, Widget1 and so on.
            auto* widget =
                resource.Add<TDxSpriteWidget>("Widget" + std::to_string(widgets.size()), scene);
            widget->SetBounds(place.x, place.y, 32, 32);
            // The vector keeps ownership and the picture is handed only a raw pointer. Members are
            // destroyed after TearDown, so these bitmaps outlive the form that uses them.
            images.push_back(BlockBitmap(32, 32, 8, uint32_t(widgets.size())));
            GiveImage(widget->Picture(), images.back().get());
            widget->SetOnInitialize(Bind<&WidgetTest::Initialized>(this));
            widgets.push_back(widget);
        }
        // Pictures and handlers are in place before loading ends. With the screen already up, the
        // first initialization is therefore counted too.
        resource.Finish();
    }

    void Initialized(TObject*) { ++initializations; }

    TForm* sceneForm = nullptr;
    TDxScene* scene = nullptr;
    std::vector<TDxSpriteWidget*> widgets;
    std::vector<std::unique_ptr<TBitmap>> images;
    int initializations = 0;
};

TEST_F(WidgetTest, SpritesTakeTheirPlacesInTheSceneByControlOrder) {
    makeEngine();
    makeScene(100, 50, {{10, 20}, {0, 0}, {5, 5}});
    EXPECT_EQ(scene->Sprite(), nullptr) << "nothing before the screen initializes";
    // Showing the form is what initializes the screen here; the sprites checked below exist only
    // from this point.
    engineForm->Show();
    ASSERT_NE(scene->Sprite(), nullptr);
    EXPECT_EQ(scene->Sprite()->Parent(), sprites->Root());
    EXPECT_EQ(scene->Sprite()->Width(), 300);
    ASSERT_NE(widgets[0]->Sprite(), nullptr);
    EXPECT_EQ(widgets[0]->Sprite()->Parent(), scene->Sprite());
    // Absolute places add the scene's corner to the widget's own: 100 + 10 = 110 across and 50 +
    // 20 = 70 down.
    EXPECT_EQ(widgets[0]->Sprite()->GetAbsoluteX(), 110);
    EXPECT_EQ(widgets[0]->Sprite()->GetAbsoluteY(), 70);
    // Z follows the order in which makeScene added the widgets: 0, 1, 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(widgets[size_t(i)]->Sprite()->Z(), i);
    EXPECT_EQ(scene->Sprite()->GetZChild(0), widgets[0]->Sprite()) << "the first is drawn first";
    EXPECT_EQ(initializations, 3);
}

TEST_F(WidgetTest, ReinitializationKeepsOneContainerAndOneSpritePerWidget) {
    startEngine();
    makeScene(0, 0, {{0, 0}, {40, 0}}); // the screen is up: the scene starts at once
    TContainerSprite* container = scene->Sprite();
    TSprite* first = widgets[0]->Sprite();
    // Taken after the first initialization, so a sprite created twice by the second one would show
    // as a higher count.
    const int count = sprites->GetSpriteCount();
    screen->Initialize();
    EXPECT_EQ(scene->Sprite(), container);
    EXPECT_EQ(widgets[0]->Sprite(), first);
    EXPECT_EQ(sprites->GetSpriteCount(), count);
    EXPECT_EQ(container->GetChildCount(), 2);
    // Two widgets are initialized once when the scene loads and once more by the explicit call,
    // which makes 4.
    EXPECT_EQ(initializations, 4) << "each widget's OnInitialize again";
}

TEST_F(WidgetTest, AutoSizeTakesThePicturesSize) {
    startEngine();
    makeScene(0, 0, {{10, 10}});
    TDxSpriteWidget* widget = widgets[0];
    // AutoSize is switched on while the picture still holds the 32 x 32 image. The size must
    // therefore follow the later image change, from picture to widget and from widget to sprite.
    widget->SetAutoSize(true);
    auto image = BlockBitmap(64, 48, 16, 7);
    GiveImage(widget->Picture(), image.get());
    EXPECT_EQ(widget->Width(), 64);
    EXPECT_EQ(widget->Height(), 48);
    EXPECT_EQ(widget->Sprite()->Width(), 64);
    EXPECT_EQ(widget->Sprite()->Height(), 48);
}

TEST_F(WidgetTest, ControlChangesReachTheSprites) {
    startEngine();
    makeScene(0, 0, {{10, 10}, {60, 10}});
    TDxSpriteWidget* widget = widgets[0];
    widget->SetClip(true);
    EXPECT_FALSE(widget->Sprite()->Clip()) << "Clip waits for the next update";
    // Moving the widget is such an update: it carries the new X and the waiting Clip to the sprite
    // together.
    widget->SetLeft(30);
    EXPECT_EQ(widget->Sprite()->X(), 30);
    EXPECT_TRUE(widget->Sprite()->Clip());
    widget->SetTile(true);
    EXPECT_TRUE(widget->Sprite()->Tile());
    widget->Hide();
    EXPECT_FALSE(widget->Sprite()->Visible());
    EXPECT_TRUE(widgets[1]->Sprite()->Visible()) << "hiding one widget hides only its sprite";
    // The scene stays hidden from here on, yet its order, place and size must still reach its
    // sprite.
    scene->Hide();
    EXPECT_FALSE(scene->Sprite()->Visible());
    scene->SetZOrder(3);
    EXPECT_EQ(scene->Sprite()->Z(), 3);
    scene->SetBounds(5, 6, 200, 100);
    EXPECT_EQ(scene->Sprite()->X(), 5);
    EXPECT_EQ(scene->Sprite()->Height(), 100);
}

TEST_F(WidgetTest, PictureWriteCopiesIntoTheWidgetsOwnPicture) {
    startEngine();
    makeScene(0, 0, {{0, 0}});
    // This picture lives on the stack and ends before TearDown frees the widget, so a widget that
    // kept the pointer instead of the contents would be left with a dangling one.
    TGamePicture other;
    auto image = BlockBitmap(20, 10, 5, 9);
    GiveImage(&other, image.get());
    widgets[0]->SetPicture(&other);
    EXPECT_NE(widgets[0]->Picture(), &other);
    EXPECT_EQ(widgets[0]->Picture()->Width(), 20);
    // The sprite must draw from the widget's own picture, so a later write to that picture needs
    // no new link.
    EXPECT_EQ(widgets[0]->Sprite()->Picture(), widgets[0]->Picture());
}

// The sprite stays in the tree without picture; the tree's end later calls nothing of the widget.
TEST_F(WidgetTest, DestroyedWidgetLeavesItsSpriteWithoutPicture) {
    startEngine();
    makeScene(0, 0, {{0, 0}});
    // Saved first, because the widget can't be asked for its sprite once it is deleted.
    TSprite* sprite = widgets[0]->Sprite();
    // From here widgets[0] dangles, so the checks go through the scene and the saved pointer.
    delete widgets[0];
    EXPECT_EQ(scene->Sprite()->GetChild(0), sprite);
    EXPECT_EQ(sprite->Picture(), nullptr);
    delete sprites;
    sprites = nullptr;
}

// Logs each handler call with its key as a decimal code, so one list shows both the order of the
// handlers and the key each of them received.
class KeyLog : public TObject {
public:
    void FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
        entries.push_back("form " + std::to_string(Key));
        // The key is passed by reference. Changing it to 'B' (66) shows whether the widget's
        // handler gets the form's altered key or the original.
        Key = 'B';
    }
    void WidgetKeyDown(TObject*, uint16_t& Key, TShiftState) {
        entries.push_back("widget " + std::to_string(Key));
    }
    void WidgetKeyPress(TObject*, char& Key) { entries.push_back(std::string("press ") + Key); }
    void WidgetKeyUp(TObject*, uint16_t& Key, TShiftState) {
        entries.push_back("up " + std::to_string(Key));
    }
    std::vector<std::string> entries;
};

TEST_F(WidgetTest, KeyPreviewRunsTheFormsHandlerFirst) {
    startEngine();
    makeScene(0, 0, {{0, 0}});
    KeyLog log;
    sceneForm->SetOnKeyDown(Bind<&KeyLog::FormKeyDown>(&log));
    widgets[0]->SetOnKeyDown(Bind<&KeyLog::WidgetKeyDown>(&log));
    // Without preview only the widget's handler runs and logs 65. With preview the form logs 65
    // first and changes the key, so the widget logs 66.
    widgets[0]->Perform(WM_KEYDOWN, 'A', 0);
    sceneForm->SetKeyPreview(true);
    widgets[0]->Perform(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"widget 65", "form 65", "widget 66"}));

    widgets[0]->SetOnKeyPress(Bind<&KeyLog::WidgetKeyPress>(&log));
    widgets[0]->SetOnKeyUp(Bind<&KeyLog::WidgetKeyUp>(&log));
    // The low byte of 0x141 is 0x41, which is 'A'. The form still previews keys but has a handler
    // for key down only, so press and release arrive unchanged as entries 3 and 4.
    widgets[0]->Perform(WM_CHAR, 0x141, 0); // the character is the low byte
    widgets[0]->Perform(WM_KEYUP, 'A', 0);
    EXPECT_EQ(log.entries[3], "press A");
    EXPECT_EQ(log.entries[4], "up 65");

    auto* formless = new TDxWidget(nullptr); // no form to preview anything
    formless->SetOnKeyDown(Bind<&KeyLog::WidgetKeyDown>(&log));
    formless->Perform(WM_KEYDOWN, 'C', 0);
    EXPECT_EQ(log.entries.back(), "widget 67");
    delete formless;
}

TEST_F(WidgetTest, OnlyADesignedWidgetIsRefusedOutsideAScene) {
    makeEngine();
    auto* designed = new TForm(Application);
    designed->SetDesigning(true);
    auto* widget = new TDxWidget(designed); // accepted by its designed owner
    EXPECT_TRUE(widget->ComponentState().Contains(csDesigning));
    try {
        // The refusal comes as an exception out of SetParent, so the line after it runs only if
        // the parent was accepted.
        widget->SetParent(designed);
        ADD_FAILURE() << "a form took a designed widget";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "DirectX widgets must be inserted in a TDxScene.");
    }
    auto* designedScene = new TDxScene(designed);
    designedScene->SetParent(designed);
    // The same widget is used again, which also shows that the refused call left it able to take a
    // proper parent.
    widget->SetParent(designedScene);
    EXPECT_EQ(widget->Scene(), designedScene);
    // The widget and the scene were constructed with this form as owner and go with it.
    delete designed;

    auto* running = new TDxWidget(engineForm);
    EXPECT_NO_THROW(running->SetParent(engineForm));
    EXPECT_EQ(running->Scene(), nullptr);
}

// The engine, the sprite engine and the scene go before the screen: nothing of theirs is called
// later, and what still holds a sprite of the freed tree knows it is gone.
TEST_F(WidgetTest, EnginesAndSceneDestroyedBeforeTheScreen) {
    startEngine();
    makeScene(0, 0, {{0, 0}});
    // The order is the point of this test: engine, sprite engine, form, then the form that was
    // shown with the engine. Each fixture pointer is cleared at once so that teardown doesn't
    // delete it again.
    delete engine;
    engine = nullptr;
    delete sprites;
    sprites = nullptr;
    EXPECT_EQ(scene->Sprite(), nullptr);
    EXPECT_EQ(widgets[0]->Sprite(), nullptr);
    // Without a sprite these changes must stay within the control and not touch the freed tree.
    widgets[0]->SetLeft(20);
    widgets[0]->Hide();
    delete sceneForm;
    sceneForm = nullptr;
    // Another initialization after all three are gone would call into freed objects if any of them
    // were still registered with the screen.
    screen->Initialize();
    delete engineForm;
    engineForm = nullptr;
}

} // namespace
