// The standard controls as a program and its user drive them: messages from the program,
// clicks and keys from the user, and the notifications the parent gets.
#include <testing/UiTest.h>

#include <commctrl.h>
#include <user32/Toolbars.h>
#include <user32/WindowTree.h>

#include <cstring>

namespace {

// Fixture for tests of single controls. The notification checks read the messages recorded for
// main, so forget() separates what the set-up caused from what a test counts.
class Controls : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        main = mainWindow();
        forget();
    }

    // Creates a visible child of main. r holds edges in main's client area, not a size: {10, 10,
    // 90, 35} gives a control of 80 x 25. For a child window the menu argument carries the id,
    // which comes back in the low word of WM_COMMAND.
    HWND control(const char* cls, const char* text, DWORD style, RECT r, int id) {
        const HWND c = CreateWindowExA(0, cls, text, style | WS_CHILD | WS_VISIBLE, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, main,
                                       reinterpret_cast<HMENU>(INT_PTR(id)), module(), nullptr);
        pump();
        return c;
    }

    // The notification codes (high word) main got from the control, in order.
    std::vector<WORD> notifications(HWND from) const {
        std::vector<WORD> out;
        // Matches on the control's handle in lParam, so other controls' messages drop out whatever
        // their ids. A button's click shows up here as 0.
        for (const Delivered& d : all(main))
            if (d.msg == WM_COMMAND && HWND(d.lParam) == from) out.push_back(HIWORD(d.wParam));
        return out;
    }

    // Copies at most 1023 characters and the terminator; longer text is cut. If nothing is copied,
    // the result is the empty string.
    std::string textOf(HWND hwnd) {
        char buffer[1024] = "";
        GetWindowTextA(hwnd, buffer, int(sizeof buffer));
        return buffer;
    }

    // Sends one edge of a key, so each call with true needs a later one with false or the key
    // stays held. The name must be one keyByName knows, as its result is dereferenced at once.
    void keyDown(const char* name, bool down) {
        machine->input().key(standin::machine::keyByName(name)->dik, down);
    }

    // Presses key while modifier is held.
    void pressWith(const char* modifier, const char* key) {
        // The modifier goes down before the key and comes up after it, so the control sees it held
        // when the key arrives. The final pump delivers the release before the caller checks
        // anything.
        keyDown(modifier, true);
        press(key);
        keyDown(modifier, false);
        pump();
    }

    // Parent of every control made here, and therefore the window that gets their notifications.
    HWND main = nullptr;
};

TEST_F(Controls, APushButtonClicksWhenReleasedOverItAndTheWholeWParamIsItsId) {
    const HWND b = control("BUTTON", "Go", BS_PUSHBUTTON, {10, 10, 90, 35}, 7);
    click(b);
    ASSERT_EQ(commands(main), std::vector<WPARAM>{7}); // BN_CLICKED is 0
    EXPECT_EQ(HWND(last(main, WM_COMMAND)->lParam), b);
    // The click also moved the focus to the button, which the Space key further down depends on.
    EXPECT_EQ(GetFocus(), b);

    // Pressed over it, released elsewhere: nothing.
    forget();
    const POINT c = centreOf(b);
    machine->input().moveTo(c.x, c.y);
    machine->input().button(standin::machine::MouseButton::Left, true);
    pump();
    EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // The button is 80 x 25, so 200 right and 100 down of its centre is well outside. The release
    // there must still reach the button, or it would stay pushed.
    machine->input().moveTo(c.x + 200, c.y + 100);
    machine->input().button(standin::machine::MouseButton::Left, false);
    pump();
    EXPECT_TRUE(commands(main).empty());
    EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);

    // Space, BM_CLICK; a disabled button does not click.
    press("Space");
    SendMessageA(b, BM_CLICK, 0, 0);
    // One 7 comes from Space, which went to the button because it still had the focus, and one
    // from BM_CLICK, which needs neither mouse nor focus.
    EXPECT_EQ(commands(main), (std::vector<WPARAM>{7, 7}));
    EnableWindow(b, FALSE);
    // Clears the two clicks just counted, so that an empty list below proves that neither the
    // mouse nor BM_CLICK gets through to a disabled button.
    forget();
    click(b);
    SendMessageA(b, BM_CLICK, 0, 0);
    EXPECT_TRUE(commands(main).empty());
}

TEST_F(Controls, AnAutomaticCheckBoxTogglesItselfAPlainOneOnlyReports) {
    const HWND automatic = control("BUTTON", "Auto", BS_AUTOCHECKBOX, {10, 10, 120, 30}, 8);
    const HWND plain = control("BUTTON", "Plain", BS_CHECKBOX, {10, 40, 120, 60}, 9);
    click(automatic);
    EXPECT_EQ(SendMessageA(automatic, BM_GETCHECK, 0, 0), BST_CHECKED);
    click(automatic);
    EXPECT_EQ(SendMessageA(automatic, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    click(plain);
    // A plain check box leaves its state to the parent: the click is reported, but the mark does
    // not change until someone sends BM_SETCHECK.
    EXPECT_EQ(SendMessageA(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(commands(main), (std::vector<WPARAM>{8, 8, 9}));
    // Set by the program: no notification.
    forget();
    SendMessageA(plain, BM_SETCHECK, BST_CHECKED, 0);
    // Looks the box up by its id under main, so this also checks that the id given at creation
    // finds the right child.
    EXPECT_EQ(IsDlgButtonChecked(main, 9), BST_CHECKED);
    EXPECT_TRUE(commands(main).empty());
}

TEST_F(Controls, AMultiLineEditTakesTypingBackspaceAndEnter) {
    const HWND e = control("EDIT", "", ES_MULTILINE | WS_BORDER, {10, 10, 300, 120}, 20);
    click(e);
    type("ab");
    press("Enter");
    type("cd");
    press("Backspace");
    // Enter puts in a carriage return and a line feed, and Backspace takes the d, which leaves two
    // lines.
    EXPECT_EQ(textOf(e), "ab\r\nc");
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(e, EM_GETMODIFY, 0, 0), TRUE);
    // Every change by the user notified, the set-focus first.
    const auto codes = notifications(e);
    // Six keys changed the text: a, b, Enter, c, d and Backspace. Enter counts once although it
    // adds two characters.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), WORD(EN_CHANGE)), 6);
    EXPECT_EQ(codes.front(), EN_SETFOCUS);
    // Backspace over a line end takes both of its characters.
    press("Backspace");
    // The first Backspace took the c and left "ab\r\n"; this one has to remove both remaining
    // characters, or a lone carriage return would stay behind.
    press("Backspace");
    EXPECT_EQ(textOf(e), "ab");
}

TEST_F(Controls, ArrowsMoveTheCaretShiftSelectsAndTypingReplacesTheSelection) {
    const HWND e = control("EDIT", "hello", WS_BORDER | ES_AUTOHSCROLL, {10, 10, 200, 32}, 21);
    click(e);
    // The click may leave the caret anywhere in the text, so Home fixes the start at 0 before the
    // selection is built.
    press("Home");
    pressWith("Shift", "Right");
    pressWith("Shift", "Right");
    DWORD from = 0, to = 0;
    // The edit writes both ends through the pointers. The end is exclusive: 0 and 2 select "he",
    // which the J then replaces to give "Jllo".
    SendMessageA(e, EM_GETSEL, WPARAM(&from), LPARAM(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 2u);
    type("J");
    EXPECT_EQ(textOf(e), "Jllo");
    press("End");
    // From the end, Left puts the caret before the o, so Delete, which takes the character after
    // the caret, has something to remove.
    press("Left");
    press("Delete");
    EXPECT_EQ(textOf(e), "Jll");
    // Enter is no character of a single-line edit.
    press("Enter");
    EXPECT_EQ(textOf(e), "Jll");
}

TEST_F(Controls, EditTextMessagesSeeLinesEndedByCarriageReturnAndLineFeed) {
    const HWND e = control("EDIT", "", ES_MULTILINE, {10, 10, 300, 120}, 22);
    SetWindowTextA(e, "one\ntwo\r\nthree");
    EXPECT_EQ(textOf(e), "one\r\ntwo\r\nthree");
    // The lone line feed was widened to a pair, so the length is 3 + 2 + 3 + 2 + 5 = 15, one more
    // than the string passed in.
    EXPECT_EQ(GetWindowTextLengthA(e), 15);
    EXPECT_EQ(SendMessageA(e, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 2, 0), 10);
    EXPECT_EQ(SendMessageA(e, EM_LINEINDEX, 3, 0), -1);
    // EM_LINELENGTH takes a character index, not a line number: character 10 is the t of "three",
    // whose line has 5 characters.
    EXPECT_EQ(SendMessageA(e, EM_LINELENGTH, 10, 0), 5);
    EXPECT_EQ(SendMessageA(e, EM_LINEFROMCHAR, 6, 0), 1);
    char line[16] = {};
    *reinterpret_cast<WORD*>(line) = 3; // room for three characters
    // EM_GETLINE reads the buffer's size from its first word, which the copied text then
    // overwrites. It adds no terminator, hence the explicit length of 3 in the next check.
    EXPECT_EQ(SendMessageA(e, EM_GETLINE, 2, LPARAM(line)), 3);
    EXPECT_EQ(std::string(line, 3), "thr");
    char small[5];
    // A buffer of 5 holds 4 characters and the terminator. The cut may fall between the two
    // characters of a line end, as it does here.
    EXPECT_EQ(GetWindowTextA(e, small, 5), 4);
    EXPECT_STREQ(small, "one\r");
    // The program's text is no change by the user.
    EXPECT_EQ(SendMessageA(e, EM_GETMODIFY, 0, 0), FALSE);
    // The range 0 to -1 selects the whole text, so the replacement leaves nothing but the x.
    SendMessageA(e, EM_SETSEL, 0, -1);
    SendMessageA(e, EM_REPLACESEL, 0, LPARAM("x"));
    EXPECT_EQ(textOf(e), "x");
}

TEST_F(Controls, TheCaretStaysInViewAndTheScrollBarScrollsTheLines) {
    const HWND e =
        control("EDIT", "", ES_MULTILINE | WS_VSCROLL | WS_BORDER, {10, 10, 300, 90}, 23);
    std::string text;
    // Every line ends in a line break, so the text has a 31st, empty line. Ctrl+End puts the caret
    // there, at index text.size().
    for (int i = 0; i < 30; ++i) text += "line " + std::to_string(i) + "\r\n";
    SetWindowTextA(e, text.c_str());
    click(e);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    pressWith("Ctrl", "End");
    const LRESULT bottom = SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0);
    // The edit is only 80 pixels high and shows a few of the 31 lines, so the first visible one
    // must be far down. The exact number depends on the font, which is why later checks compare
    // with bottom.
    EXPECT_GT(bottom, 20);
    // The up arrow of the bar: one line up; the caret stays where it was.
    RECT r;
    GetWindowRect(e, &r);
    // GetWindowRect gives screen coordinates, as clickAt needs. Eight pixels in from the top right
    // corner lies on the bar's up arrow.
    clickAt({r.right - 8, r.top + 8});
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), bottom - 1);
    DWORD caret = 0;
    // A null first pointer asks for the end of the selection alone. With nothing selected, that is
    // the caret.
    SendMessageA(e, EM_GETSEL, 0, LPARAM(&caret));
    EXPECT_EQ(caret, text.size());
    // Typing brings the caret back into view.
    type("z");
    // The z goes into the last line and adds no new one, so bringing the caret into view scrolls
    // back to exactly the same first line.
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), bottom);
    SendMessageA(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageA(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(Controls, AReadOnlyEditMovesButDoesNotChange) {
    const HWND e = control("EDIT", "fixed", ES_READONLY, {10, 10, 200, 32}, 24);
    click(e);
    press("End");
    type("x");
    press("Backspace");
    EXPECT_EQ(textOf(e), "fixed");
    DWORD caret = 0;
    SendMessageA(e, EM_GETSEL, 0, LPARAM(&caret));
    // End moved the caret behind the five letters although the text is locked. The "!" typed after
    // unlocking goes in at that place.
    EXPECT_EQ(caret, 5u);
    SendMessageA(e, EM_SETREADONLY, FALSE, 0);
    type("!");
    EXPECT_EQ(textOf(e), "fixed!");
}

TEST_F(Controls, ListBoxMessagesAndTheUsersSelection) {
    const HWND l =
        control("LISTBOX", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER, {10, 10, 200, 80}, 30);
    // The style has no LBS_SORT, so strings stay in the order they are added. With "first"
    // inserted at 1 the list reads zeta, first, alpha, mid.
    for (const char* s : {"zeta", "alpha", "mid"}) SendMessageA(l, LB_ADDSTRING, 0, LPARAM(s));
    EXPECT_EQ(SendMessageA(l, LB_INSERTSTRING, 1, LPARAM("first")), 1);
    EXPECT_EQ(SendMessageA(l, LB_GETCOUNT, 0, 0), 4);
    char text[16];
    EXPECT_EQ(SendMessageA(l, LB_GETTEXT, 2, LPARAM(text)), 5);
    EXPECT_STREQ(text, "alpha");
    // A start of -1 searches from the top. The whole string must match, but case does not count,
    // so "MID" finds item 3.
    EXPECT_EQ(SendMessageA(l, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("MID")), 3);
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), LB_ERR);
    // The value needs more than 32 bits, so it would come back changed if item data were kept in
    // an int.
    EXPECT_EQ(SendMessageA(l, LB_SETITEMDATA, 3, LPARAM(0x123456789A)), LB_OKAY);
    EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 3, 0), LPARAM(0x123456789A));
    EXPECT_EQ(SendMessageA(l, LB_GETITEMDATA, 9, 0), LB_ERR);

    // The first row clicked, then Down: two changes, each notified.
    RECT r;
    GetWindowRect(l, &r);
    // Six pixels below the top edge is past the border and inside the first row, so the click
    // selects item 0 and Down then moves to 1.
    clickAt({r.left + 20, r.top + 6});
    press("Down");
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(notifications(l), (std::vector<WORD>{LBN_SELCHANGE, LBN_SELCHANGE}));
    // Set by the program: no notification; deleting the selected item clears the selection.
    forget();
    SendMessageA(l, LB_SETCURSEL, 3, 0);
    EXPECT_TRUE(notifications(l).empty());
    // LB_DELETESTRING returns how many items are left: 3 of 4. The deleted item was the selected
    // one, and no neighbour takes over its selection.
    EXPECT_EQ(SendMessageA(l, LB_DELETESTRING, 3, 0), 3);
    EXPECT_EQ(SendMessageA(l, LB_GETCURSEL, 0, 0), LB_ERR);
}

// Adds a drop-down list with three items and nothing selected. Its messages from the set-up are
// forgotten, so each test starts with an empty record.
class Combos : public Controls {
protected:
    void SetUp() override {
        Controls::SetUp();
        // The height of 120 includes the room for the dropped list; the closed box itself is only
        // one row high.
        combo = control("COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                        {20, 20, 220, 140}, 1015);
        for (const char* s : {"Primary", "Secondary", "Third"})
            SendMessageA(combo, CB_ADDSTRING, 0, LPARAM(s));
        forget();
    }

    // The dropped list is a window of its own, so it is looked up by class in the whole window
    // tree. Hidden lists are skipped, and null means that none is open.
    HWND droppedList() const {
        for (const standin::user32::WindowInfo& w : standin::user32::windowTree())
            if (w.className == "ComboLBox" && w.visible) return w.hwnd;
        return nullptr;
    }

    // Drops the list with a click and clicks the row of item index.
    void chooseByMouse(int index) {
        click(combo);
        const HWND list = droppedList();
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(list);
        RECT r;
        GetWindowRect(list, &r);
        const int row = int(SendMessageA(combo, CB_GETCOUNT, 0, 0));
        // Takes off a one-pixel border at top and bottom and shares the rest among the items. With
        // three items in a window 50 high a row is 16, and index 1 is clicked at top + 1 + 16 + 8
        // = top + 25, its middle. The box must have items and the list must show all of them.
        const int height = (r.bottom - r.top - 2) / row;
        clickAt({r.left + 20, r.top + 1 + height * index + height / 2});
    }

    HWND combo = nullptr;
};

TEST_F(Combos, ItemsKeepTheirOrderAndPointerSizedDataAndTheProgramsSelectionIsSilent) {
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, LPARAM("Another")), 3);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 4);
    char text[16];
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, LPARAM(text)), 9);
    EXPECT_STREQ(text, "Secondary");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 7, LPARAM(text)), CB_ERR);
    int payload = 0;
    EXPECT_EQ(SendMessageA(combo, CB_SETITEMDATA, 2, LPARAM(&payload)), CB_OKAY);
    // A stack address makes a realistic pointer-sized value. It is only compared and never
    // followed.
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), LPARAM(&payload));
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 0, 0), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    // An index past the end fails and also clears the selection that was there: item 2 is no
    // longer selected afterwards.
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 9, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(notifications(combo).empty());
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    // The control shows one row; the list drops below it.
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 40);
}

TEST_F(Combos, EveryCommitByTheUserEndsOkAlsoForTheItemAlreadySelected) {
    chooseByMouse(1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(notifications(combo),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    // SELENDOK is the third notification. Its low word carries the box's id, as the parent needs
    // to tell several boxes apart.
    EXPECT_EQ(commands(main)[2], MAKEWPARAM(1015, CBN_SELENDOK));
    forget();
    chooseByMouse(1);
    // Choosing the selected item again leaves out CBN_SELCHANGE but still sends CBN_SELENDOK, so a
    // parent that must see every commit has to listen for the latter.
    EXPECT_EQ(notifications(combo), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP}));
    // Keys on the dropped list: Down, Enter.
    forget();
    // The box still has the focus from the mouse choice, so F4 opens its list with item 1 marked,
    // and Down moves to item 2.
    press("F4");
    press("Down");
    press("Enter");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(notifications(combo),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(Combos, EscapeOrAClickElsewhereCancelsTheDroppedList) {
    // Starts from a real selection, so that the checks can tell a restored item 0 from a cleared
    // selection.
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    click(combo);
    press("Down");
    press("Escape");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    click(combo);
    clickAt({500, 300});
    EXPECT_FALSE(droppedList());
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    // Down on the open list sends no CBN_SELCHANGE by itself; the change is reported only with a
    // commit. A cancelled list therefore ends with CBN_SELENDCANCEL and CBN_CLOSEUP alone.
    EXPECT_EQ(notifications(combo),
              (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_DROPDOWN,
                                 CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(Combos, ArrowsAndLettersOnAClosedBoxCommitAtOnce) {
    // The click gives the box the focus and Escape closes the list again, so the keys below reach
    // a closed box with nothing selected.
    click(combo);
    press("Escape");
    forget();
    press("Down");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    // The letter jumps to the next item that starts with it, "Third", in either case.
    type("t");
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    press("Down"); // already at the end: nothing to commit
    EXPECT_EQ(notifications(combo),
              (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_SELCHANGE, CBN_SELENDOK}));
}

TEST_F(Combos, TheParentMayRefillTheBoxFromInsideItsNotification) {
    // Answers only main's CBN_SELENDOK; for all else it returns nullopt and takes no part. It runs
    // while the box is still in the middle of its commit.
    handler = [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (hwnd != main || msg != WM_COMMAND || HIWORD(wParam) != CBN_SELENDOK)
            return std::nullopt;
        const HWND box = HWND(lParam);
        // The choice must be read before the reset, which clears the selection along with the
        // items.
        const LRESULT chosen = SendMessageA(box, CB_GETCURSEL, 0, 0);
        SendMessageA(box, CB_RESETCONTENT, 0, 0);
        for (const char* s : {"New A", "New B"}) SendMessageA(box, CB_ADDSTRING, 0, LPARAM(s));
        // The remainder keeps the index within the two new items: 2 becomes 0, 1 stays 1. Setting
        // it from the program sends no notification, so the handler does not call itself again.
        SendMessageA(box, CB_SETCURSEL, WPARAM(chosen % 2), 0);
        return 0;
    };
    chooseByMouse(2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0);
    chooseByMouse(1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    char text[16];
    SendMessageA(combo, CB_GETLBTEXT, 1, LPARAM(text));
    EXPECT_STREQ(text, "New B");
}

// A 32-bit bitmap of three 16 x 16 images: red, green and blue squares on magenta, which
// AddMasked makes transparent.
HBITMAP glyphStrip() {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 48;
    // A negative height stores the top row first, so pixel (x, y) is at y * 48 + x.
    bi.bmiHeader.biHeight = -16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    // The pixels belong to the bitmap and go away with it. The caller has to delete the returned
    // handle.
    const HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<uint32_t*>(bits);
    // Pixels in memory are 0xRRGGBB while RGB() puts red lowest. Magenta reads the same both ways,
    // so it matches the mask colour the tests pass.
    const uint32_t colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    // x / 16 chooses the image and x % 16 the column in it. Pixel (20, 5) is column 4 of image 1,
    // inside the 8 x 8 square, so it is green; (19, 5) is magenta.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x)
            pixels[y * 48 + x] =
                (x % 16 >= 4 && x % 16 < 12 && y >= 4 && y < 12) ? colours[x / 16] : 0xFF00FF;
    return b;
}

TEST_F(Controls, ImageListsKeepTheirImagesWithTransparency) {
    const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
    const HBITMAP strip = glyphStrip();
    // The return value is the index of the first image added. The strip is 48 wide and the list's
    // images 16, so one call adds three.
    EXPECT_EQ(ImageList_AddMasked(images, strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(ImageList_GetImageCount(images), 3);
    // Drawn onto white: the square in its colour, the magenta left alone.
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP target = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Fills every byte, so all pixels start white and any one that the draw skips can be
    // recognised.
    std::memset(bits, 0xFF, 16 * 16 * 4);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, target);
    EXPECT_TRUE(ImageList_Draw(images, 2, dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_FALSE(ImageList_Draw(images, 3, dc, 0, 0, ILD_TRANSPARENT));
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // Pixel (8, 8) is inside image 2's blue square and (1, 1) outside it. The mask drops the top
    // byte, which is no part of the colour.
    EXPECT_EQ(pixels[8 * 16 + 8] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(pixels[1 * 16 + 1] & 0xFFFFFF, 0xFFFFFFu);
    // A bitmap should not be deleted while it is selected into a device context, so the old one
    // goes back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    DeleteObject(strip);
    EXPECT_TRUE(ImageList_Destroy(images));
    // The first call ended the handle's life; a second one must report failure.
    EXPECT_FALSE(ImageList_Destroy(images));
}

TEST_F(Controls, ToolButtonsSendTheirCommandsAndSeparatorsAndDisabledButtonsNothing) {
    const HWND bar = control(TOOLBARCLASSNAME, "", 0, {0, 0, 400, 29}, 40);
    const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0);
    const HBITMAP strip = glyphStrip();
    ImageList_AddMasked(images, strip, RGB(255, 0, 255));
    SendMessageA(bar, TB_SETIMAGELIST, 0, LPARAM(images));
    // The first field is the image index, but for a separator it is the width, here 8. The last
    // one points to the button's text.
    const TBBUTTON buttons[] = {
        {0, 101, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, INT_PTR("SaveBtn")},
        {1, 102, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, INT_PTR("AboutBtn")},
        {8, 0, 0, TBSTYLE_SEP, {}, 0, 0},
        {2, 103, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, INT_PTR("Quit")},
    };
    // Tells the bar the size of the structure the program was built with, and so has to come
    // before any buttons are added.
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(bar, TB_ADDBUTTONS, 4, LPARAM(buttons));
    EXPECT_EQ(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0), 4);
    pump();
    forget();
    auto clickButton = [&](int index) {
        RECT r;
        // The rectangle is in the bar's client coordinates, so its middle must be converted before
        // the mouse can go there.
        SendMessageA(bar, TB_GETITEMRECT, WPARAM(index), LPARAM(&r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(bar, &p);
        clickAt(p);
    };
    // Clicks all four, the separator at index 2 included; only the three real buttons may show up
    // in the commands.
    for (int i = 0; i < 4; ++i) clickButton(i);
    EXPECT_EQ(commands(main),
              (std::vector<WPARAM>{MAKEWPARAM(101, BN_CLICKED), MAKEWPARAM(102, BN_CLICKED),
                                   MAKEWPARAM(103, BN_CLICKED)}));
    EXPECT_EQ(HWND(last(main, WM_COMMAND)->lParam), bar);
    // The separator is 8 pixels wide: the button after it starts 8 pixels after the one before.
    RECT second, fourth;
    SendMessageA(bar, TB_GETITEMRECT, 1, LPARAM(&second));
    SendMessageA(bar, TB_GETITEMRECT, 3, LPARAM(&fourth));
    EXPECT_EQ(fourth.left, second.right + 8);

    // The script finds tool buttons by their text or command.
    const auto saveRect = standin::user32::toolButtonOnScreen("savebtn");
    ASSERT_TRUE(saveRect);
    // Buttons 101 and 102 touch, so the left edge of one is the right edge of the other. The
    // lower-case name above shows that case does not matter in the lookup.
    EXPECT_EQ(standin::user32::toolButtonOnScreen("#102")->left, saveRect->right);
    forget();
    // The enable messages name a button by its command, 101, while clickButton takes its index, 0.
    // Both mean the same button here.
    SendMessageA(bar, TB_ENABLEBUTTON, 101, FALSE);
    EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONENABLED, 101, 0));
    clickButton(0);
    EXPECT_TRUE(commands(main).empty());
    // A disabled button is not found at all, so a script cannot click it by mistake.
    EXPECT_FALSE(standin::user32::toolButtonOnScreen("SaveBtn"));
    // The bar uses the image list without owning it, so it goes first and the test destroys the
    // list itself.
    DestroyWindow(bar);
    ImageList_Destroy(images);
    DeleteObject(strip);
}

} // namespace
