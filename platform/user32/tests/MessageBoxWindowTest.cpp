// Message boxes as windows: modal over their owner, Enter and Escape, and the text's lines.
#include <testing/UiTest.h>

#include <user32/WindowTree.h>

namespace {

// MessageBoxA does not return while its box is up, so a test cannot look at the box itself. The
// script step "look" does it from inside the call and leaves a copy in seen, which the test checks
// afterwards.
class Boxes : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        main = mainWindow();
        // look: what the screen shows while the box is up.
        machine->automation().script().registerStep("look", [this](standin::machine::Machine&, const standin::machine::ScriptLine&,
                                                      standin::machine::StepState&) {
            // Starting afresh keeps buttons or text of an earlier box out of the next look.
            seen = {};
            // Controls are matched against seen.box, so the loop relies on the tree naming a box
            // before its children.
            for (const standin::user32::WindowInfo& w : standin::user32::windowTree()) {
                // "#32770" is the window class of Windows dialogs; the test for no parent passes
                // over dialogs that sit inside another window.
                if (w.className == "#32770" && !w.parent) {
                    seen.box = w.hwnd;
                    seen.boxRect = w.windowRect;
                }
                if (w.parent == seen.box && w.className == "BUTTON")
                    seen.buttons.insert(seen.buttons.begin(), w.caption); // the tree is front first
                // A static without a caption is skipped, so that it cannot replace the text found.
                if (w.parent == seen.box && w.className == "STATIC" && !w.caption.empty()) {
                    seen.text = w.caption;
                    seen.textHeight = w.windowRect.bottom - w.windowRect.top;
                }
            }
            seen.ownerEnabled = IsWindowEnabled(main);
            seen.active = GetActiveWindow();
            return standin::machine::StepResult::Done;
        });
    }

    struct Seen {
        HWND box = nullptr;
        RECT boxRect{};
        std::vector<std::string> buttons;
        std::string text;
        int textHeight = 0;
        // It starts as true, so a test that expects false passes only if look has run and found
        // the owner disabled.
        bool ownerEnabled = true;
        HWND active = nullptr;
    };

    HWND main = nullptr;
    Seen seen;
};

TEST_F(Boxes, ABoxIsAModalWindowCentredOnItsOwnerWithTheTextsLines) {
    // The script must be loaded before the call, and look must come before Enter, which destroys
    // the box.
    script("wait box\nlook\npress Enter\n");
    EXPECT_EQ(MessageBoxA(main, "first\nsecond\nthird", "Question", MB_YESNO | MB_ICONQUESTION),
              IDYES);
    ASSERT_TRUE(seen.box);
    EXPECT_EQ(seen.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(seen.text, "first\nsecond\nthird");
    // 39 pixels is more than one line needs, so the line breaks must have taken effect.
    EXPECT_GE(seen.textHeight, 3 * 13);
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_EQ(seen.active, seen.box);
    RECT owner;
    GetWindowRect(main, &owner);
    // Halving whole numbers drops a half, so with an odd sum on one side the two centres can
    // differ by one.
    EXPECT_NEAR((seen.boxRect.left + seen.boxRect.right) / 2, (owner.left + owner.right) / 2, 1);
    // Afterwards the owner has its input and the activation back.
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_FALSE(IsWindow(seen.box));
    EXPECT_NE(machine->log().recordsOf("box").back().text.find("answer=Yes pressed"),
              std::string::npos);

    // A box without an owner disables nothing and gives the activation back.
    script("wait box\nlook\npress Enter\n");
    // This look ran afresh, so ownerEnabled now tells of the main window beside a box that does
    // not own it.
    EXPECT_EQ(MessageBoxA(nullptr, "alone", nullptr, MB_OK), IDOK);
    EXPECT_TRUE(seen.ownerEnabled);
    EXPECT_EQ(seen.active, seen.box);
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(Boxes, EnterPressesTheDefaultOrFocusedButtonAndEscapeMeansCancelNoOrTheOnlyButton) {
    struct Case {
        UINT type;
        const char* steps;
        int answer;
    };
    // In the Tab case the default is still Yes, but the focus has moved to No and Enter follows
    // the focus. Escape picks Cancel where there is one, No in a box of Yes and No, and OK where
    // that is the only button.
    const Case cases[] = {
        {MB_OKCANCEL, "press Enter", IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, "press Enter", IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, "press Enter", IDCANCEL},
        {MB_YESNO, "press Tab\npress Enter", IDNO},
        {MB_YESNOCANCEL | MB_ICONERROR, "press Escape", IDCANCEL},
        {MB_YESNO | MB_ICONWARNING, "press Escape", IDNO},
        {MB_OK | MB_ICONINFORMATION, "press Escape", IDOK},
        {MB_YESNOCANCEL, "click control \"No\"", IDNO},
        {MB_RETRYCANCEL, "press Space", IDRETRY},
    };
    for (const Case& c : cases) {
        script(std::string("wait box\n") + c.steps + "\n");
        EXPECT_EQ(MessageBoxA(main, "text", "caption", c.type), c.answer) << c.steps;
        // Messages left over from closing one box are handled here, before the next case loads its
        // script.
        pump();
    }
}

} // namespace
