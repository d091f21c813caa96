// Menus and accelerators: item states, the menu loop with its messages driven by the mouse, the
// keyboard and the script, and accelerator keys turned into commands.
#include <testing/UiTest.h>

#include <machine/Script.h>

namespace {

class Menus : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        main = mainWindow();
        menu = GetMenu(main);
        forget();
    }

    // Runs the program's message loop until the script has ended and nothing waits.
    void runScript(const std::string& text) {
        script(text);
        MSG m;
        for (;;) {
            if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            } else if (machine->automation().script().finished() || !machine->idle(0)) {
                break;
            }
        }
    }

    std::vector<UINT> loopMessages() const {
        return received(
            main, {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND});
    }

    HWND main = nullptr;
    HMENU menu = nullptr;
};

TEST_F(Menus, ItemStatesChangeByCommandAndTheChangesReturnThePreviousState) {
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    const HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(GetMenuItemID(file, 3), kSaveAs);
    EXPECT_EQ(GetMenuState(file, 4, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), UINT(MF_POPUP | 6 << 8));
    char text[32];
    EXPECT_EQ(GetMenuStringA(menu, kSaveAs, text, int(sizeof text), MF_BYCOMMAND), 11);
    EXPECT_STREQ(text, "S&ave As...");

    // Found by command through the pop-ups; the resource's check mark is there.
    EXPECT_EQ(GetMenuState(menu, kWireframe, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, kWireframe, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    EXPECT_EQ(CheckMenuItem(menu, kWireframe, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, kSolid, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(menu, kSolid, MF_BYCOMMAND), UINT(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(menu, kSave, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, kSave, MF_ENABLED), MF_GRAYED);
    // No such item.
    EXPECT_EQ(CheckMenuItem(menu, 12345, MF_CHECKED), DWORD(-1));
    EXPECT_EQ(EnableMenuItem(menu, 12345, MF_GRAYED), -1);
    EXPECT_EQ(GetMenuState(menu, 9, MF_BYPOSITION), UINT(-1));
    EXPECT_FALSE(LoadMenuA(module(), MAKEINTRESOURCE(999)));
    EXPECT_TRUE(DrawMenuBar(main));
}

TEST_F(Menus, TheMenuStepRunsTheMenuLoopAndTheCommandIsPostedAfterIt) {
    runScript("menu \"file > save as...\"\n");
    EXPECT_EQ(loopMessages(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP,
                                                 WM_EXITMENULOOP, WM_COMMAND}));
    EXPECT_EQ(last(main, WM_INITMENU)->wParam, WPARAM(menu));
    const Delivered* popup = last(main, WM_INITMENUPOPUP);
    EXPECT_EQ(popup->wParam, WPARAM(GetSubMenu(menu, 0)));
    EXPECT_EQ(popup->lParam, MAKELPARAM(0, FALSE));
    const Delivered* command = last(main, WM_COMMAND);
    EXPECT_EQ(command->wParam, MAKEWPARAM(kSaveAs, 0));
    EXPECT_EQ(command->lParam, 0);
    EXPECT_FALSE(GetCapture());
}

TEST_F(Menus, AGrayedItemCannotBeChosen) {
    EnableMenuItem(menu, kSave, MF_GRAYED);
    // Not by Enter on it: New, Open, Save.
    runScript("press Alt+F\npress Down\npress Down\npress Enter\npress Escape\npress Escape\n");
    EXPECT_TRUE(commands(main).empty());
    EXPECT_EQ(received(main, {WM_EXITMENULOOP}).size(), 1u);
    // Not by its mnemonic, and the script fails the step.
    forget();
    runScript("press Alt+F\npress S\npress Escape\n");
    EXPECT_TRUE(commands(main).empty());
    EXPECT_THROW(runScript("menu \"File>Save\"\n"), standin::machine::ScriptError);
}

TEST_F(Menus, TheKeyboardOpensWalksAndChooses) {
    // Alt alone marks the bar; Right, then Down opens Render at its first item.
    runScript("press Alt\npress Right\npress Down\npress Down\npress Enter\n");
    EXPECT_EQ(commands(main), std::vector<WPARAM>{kWireframe});
    // Alt with a mnemonic opens that menu; a mnemonic in it chooses.
    forget();
    runScript("press Alt+O\npress C\n");
    EXPECT_EQ(commands(main), std::vector<WPARAM>{kChangeDevice});
    // F10 and Escape out: the loop ends without a command.
    forget();
    runScript("press F10\npress Down\npress Escape\npress Escape\n");
    EXPECT_EQ(loopMessages(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP,
                                                 WM_EXITMENULOOP}));
}

TEST_F(Menus, AClickOnTheBarOpensAPopUpAndAClickElsewhereClosesIt) {
    RECT window;
    GetWindowRect(main, &window);
    POINT client{0, 0};
    ClientToScreen(main, &client);
    // "&File" is the first item of the bar, right above the client area.
    runScript("click " + std::to_string(client.x + 12) + " " + std::to_string(client.y - 8) +
              "\nclick " + std::to_string(window.right - 30) + " " +
              std::to_string(window.bottom - 30) + "\n");
    EXPECT_EQ(loopMessages(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP,
                                                 WM_EXITMENULOOP}));
}

TEST_F(Menus, AcceleratorsSendTheirCommandsAtOnceWithoutAMenuLoop) {
    const HACCEL table = LoadAcceleratorsA(module(), MAKEINTRESOURCE(kAcceleratorsId));
    ASSERT_TRUE(table);
    EXPECT_FALSE(LoadAcceleratorsA(module(), MAKEINTRESOURCE(12)));
    // The keys pressed, then each message taken as the program's loop takes it: what an
    // accelerator sent, it sent before TranslateAcceleratorA returned.
    auto translate = [&](std::initializer_list<const char*> keys, bool alt) {
        forget();
        const uint8_t altKey = standin::machine::keyByName("Alt")->dik;
        if (alt) machine->input().key(altKey, true);
        for (const char* k : keys) {
            machine->input().key(standin::machine::keyByName(k)->dik, true);
            machine->input().key(standin::machine::keyByName(k)->dik, false);
        }
        if (alt) machine->input().key(altKey, false);
        std::vector<WPARAM> sent;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            const size_t before = commands(main).size();
            if (TranslateAcceleratorA(main, table, &m)) {
                const auto now = commands(main);
                sent.insert(sent.end(), now.begin() + ptrdiff_t(before), now.end());
                continue;
            }
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        EXPECT_EQ(commands(main), sent);
        EXPECT_TRUE(received(main, {WM_ENTERMENULOOP}).empty());
        return sent;
    };
    struct Case {
        std::initializer_list<const char*> keys;
        bool alt;
        std::vector<WPARAM> commands;
    };
    const Case cases[] = {
        {{"F1"}, false, {MAKEWPARAM(kAbout, 1)}},
        {{"F2"}, false, {MAKEWPARAM(kChangeDevice, 1)}},
        {{"Enter"}, true, {MAKEWPARAM(kToggleFullScreen, 1)}},
        {{"X"}, true, {MAKEWPARAM(kExit, 1)}},
        {{"Enter", "X"}, false, {}},
        {{"F1"}, true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translate(c.keys, c.alt), c.commands)
            << *c.keys.begin() << (c.alt ? " with Alt" : "");
    }
    // A grayed item's command is not sent; an accelerator starts no menu loop.
    EnableMenuItem(menu, kChangeDevice, MF_GRAYED);
    EXPECT_TRUE(translate({"F2"}, false).empty());
    EXPECT_TRUE(received(main, {WM_INITMENU}).empty());
    EXPECT_TRUE(DestroyAcceleratorTable(table));
}

} // namespace
