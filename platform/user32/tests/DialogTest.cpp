// Dialogs from templates: their controls laid out in dialog units, the dialog procedure's
// protocol, the modal run with its owner disabled, the keys of the dialog manager, combo boxes
// driven by messages and by the script, and what happens when nobody answers.
#include <testing/UiTest.h>

#include <user32/WindowTree.h>

namespace {

// What the device dialog's procedure saw.
struct Seen {
    LPARAM initParam = 0;
    // Starts as true, so a dialog that ends without passing through the procedure's OK or Cancel
    // branch fails the check that the owner was disabled.
    bool ownerEnabledAtEnd = true;
    std::vector<std::pair<int, LRESULT>> commits; // control, chosen item's data
    HWND owner = nullptr;
};
// A dialog procedure is a plain function without access to the fixture, so the two share this
// global. SetUp resets it for each test.
Seen g_seen;

struct Record {
    const char* name;
};
// The boxes keep the addresses of these records as item data, so the records need to outlive every
// dialog.
const Record kDrivers[] = {{"Primary Display Driver"}, {"Secondary Driver"}};
const Record kDevices[] = {{"RGB Emulation"}, {"MMX Emulation"}, {"Hardware"}};

// Replaces a box's items, ties each to its record and selects one. Since a selection made by
// message is silent, deviceProc can call this while it handles a commit without starting another.
void fill(HWND dialog, int id, const Record* records, size_t count, int selected) {
    SendDlgItemMessageA(dialog, id, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < count; ++i) {
        const LRESULT at =
            SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, LPARAM(records[i].name));
        // Uses the index the box returned, not i, so text and data would stay together even in a
        // box that sorts.
        SendDlgItemMessageA(dialog, id, CB_SETITEMDATA, WPARAM(at), LPARAM(&records[i]));
    }
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, WPARAM(selected), 0);
}

// Like the viewer's device dialog: OK ends with 1, Cancel with 2; every commit refills the boxes.
INT_PTR CALLBACK deviceProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        g_seen.initParam = lParam;
        fill(hwnd, 1015, kDrivers, 2, 0);
        fill(hwnd, 1016, kDevices, 3, 0);
        // TRUE leaves the first focus to the dialog manager, which gives it to the first tab stop.
        return TRUE;
    case WM_COMMAND:
        // Compares the whole wParam, so only a high word of 0, a click or the dialog manager's own
        // command, ends the dialog.
        if (wParam == IDOK || wParam == IDCANCEL) {
            // Has to be read before EndDialog, which enables the owner again.
            g_seen.ownerEnabledAtEnd = IsWindowEnabled(g_seen.owner);
            EndDialog(hwnd, wParam == IDOK ? 1 : 2);
            return TRUE;
        }
        if (HIWORD(wParam) == CBN_SELENDOK) {
            const HWND box = HWND(lParam);
            const LRESULT at = SendMessageA(box, CB_GETCURSEL, 0, 0);
            if (at == CB_ERR) return TRUE;
            const LRESULT data = SendMessageA(box, CB_GETITEMDATA, WPARAM(at), 0);
            g_seen.commits.push_back({LOWORD(wParam), data});
            // The box that committed keeps its choice and the other goes back to item 0.
            // Committing 1016 at item 1 leaves 1015 at 0 and 1016 at 1.
            fill(hwnd, 1015, kDrivers, 2, LOWORD(wParam) == 1015 ? int(at) : 0);
            fill(hwnd, 1016, kDevices, 3, LOWORD(wParam) == 1016 ? int(at) : 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// Like the viewer's About box: OK and Cancel both end it with 1.
INT_PTR CALLBACK aboutProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return TRUE;
    // Looks only at the low word, so any notification from OK or Cancel would end this box, unlike
    // in deviceProc.
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hwnd, 1);
        return TRUE;
    }
    return FALSE;
}

class Dialogs : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        main = mainWindow();
        g_seen = Seen{};
        // The procedure needs the owner's handle to sample its state, so it must be stored after
        // the reset and before any dialog runs.
        g_seen.owner = main;
        forget();
    }

    // Does not return until the dialog has ended, so whatever is to answer it has to be arranged
    // before the call.
    INT_PTR run(int id, DLGPROC proc, LPARAM param = 0) {
        return DialogBoxParamA(module(), MAKEINTRESOURCE(id), main, proc, param);
    }

    HWND main = nullptr;
};

TEST_F(Dialogs, AnUnknownTemplateGivesMinusOne) {
    EXPECT_EQ(run(999, deviceProc), -1);
    EXPECT_EQ(machine->log().recordsOf("dialog").back().text, "missing #999");
    // A dialog that could not be made must not leave its owner disabled, or the program would take
    // no more input.
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(Dialogs, ControlsArePlacedInDialogUnitsOfTheTemplatesFont) {
    // Created modeless, so that the test gets the handle back at once and can measure the
    // controls.
    const HWND d =
        CreateDialogParamA(module(), MAKEINTRESOURCE(kDeviceDialogId), main, deviceProc, 5);
    ASSERT_TRUE(d);
    EXPECT_EQ(g_seen.initParam, 5);
    // A dialog unit is a quarter of the base width and an eighth of the base height, so mapping 4
    // x 8 units gives the two base units in pixels.
    RECT units{0, 0, 4, 8};
    MapDialogRect(d, &units);
    // The base units of an 8-point sans-serif face.
    EXPECT_GE(units.right, 5);
    EXPECT_LE(units.right, 8);
    EXPECT_GE(units.bottom, 12);
    EXPECT_LE(units.bottom, 15);
    RECT client, expected{0, 0, 182, 86};
    GetClientRect(d, &client);
    MapDialogRect(d, &expected);
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);
    // OK at (70, 66), 50 x 14 units.
    RECT ok, okUnits{70, 66, 120, 80};
    GetWindowRect(GetDlgItem(d, IDOK), &ok);
    // Converts the rectangle as two points from the screen to the dialog's client area, where the
    // mapped units are measured too.
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&ok), 2);
    MapDialogRect(d, &okUnits);
    EXPECT_EQ(ok.left, okUnits.left);
    EXPECT_EQ(ok.top, okUnits.top);
    EXPECT_EQ(ok.right, okUnits.right);
    for (int id : {1012, 1013, 1014, 1015, 1016, 1017, IDOK, IDCANCEL})
        EXPECT_TRUE(GetDlgItem(d, id)) << id;
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, 1016)), 1016);
    EXPECT_EQ(SendDlgItemMessageA(d, 1016, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    // Centred on the screen.
    RECT w;
    GetWindowRect(d, &w);
    // Halving odd sizes rounds, so the two centres may differ by one pixel.
    EXPECT_NEAR((w.left + w.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_FALSE(IsWindowVisible(d)); // the template has no WS_VISIBLE
    DestroyWindow(d);
}

TEST_F(Dialogs, AModalDialogEndsByOkCancelEnterEscapeAndItsCloseBox) {
    struct Case {
        int dialog;
        const char* steps;
        INT_PTR result;
    };
    const Case cases[] = {
        {kDeviceDialogId, "click control \"OK\"", 1},
        {kDeviceDialogId, "click control \"Cancel\"", 2},
        {kDeviceDialogId, "press Enter", 1},
        {kDeviceDialogId, "press Escape", 2},
        {kDeviceDialogId, "close \"Set Driver/Device/Mode\"", 2},
        {kAboutId, "press Enter", 1},
        {kAboutId, "press Escape", 1},
        {kAboutId, "close \"About kD tree demo\"", 1},
    };
    for (const Case& c : cases) {
        // The previous case left this false, which would let the next one pass without being
        // tested.
        g_seen.ownerEnabledAtEnd = true;
        // The steps are queued first because run() blocks; they are carried out from inside the
        // modal loop, once the dialog with that id is up.
        script("wait dialog " + std::to_string(c.dialog) + "\n" + c.steps + "\n");
        // The close box arrives as IDCANCEL, so it gives 2 from deviceProc and 1 from aboutProc,
        // the same as Escape.
        EXPECT_EQ(run(c.dialog, c.dialog == kAboutId ? aboutProc : deviceProc, 77), c.result)
            << c.steps;
        if (c.dialog == kDeviceDialogId) {
            EXPECT_EQ(g_seen.initParam, 77);
            EXPECT_FALSE(g_seen.ownerEnabledAtEnd) << c.steps;
        }
        // The owner has its input back and is active again; the dialog is gone.
        EXPECT_TRUE(IsWindowEnabled(main));
        EXPECT_EQ(GetActiveWindow(), main);
        EXPECT_FALSE(FindWindowA(nullptr, "Set Driver/Device/Mode"));
        pump();
    }
    const auto records = machine->log().recordsOf("dialog");
    EXPECT_EQ(records.back().text, "end #142 result=1");
}

TEST_F(Dialogs, TheScriptSelectsComboItemsAndEveryCommitReachesTheProcedure) {
    // A box can be named with or without the #, and the item's text in any case. The second step
    // refills 1016 back to item 0, so the third picks what is already selected.
    script("wait dialog 147\n"
           "select \"1016\" \"MMX Emulation\"\n"
           "select \"#1015\" \"secondary driver\"\n"
           "select \"1016\" \"RGB Emulation\"\n" // already selected after the refill
           "click control \"OK\"\n");
    EXPECT_EQ(run(kDeviceDialogId, deviceProc), 1);
    ASSERT_EQ(g_seen.commits.size(), 3u);
    // The data is the address of the chosen record, which shows that each refill tied the items to
    // the right records.
    EXPECT_EQ(g_seen.commits[0], std::make_pair(1016, LRESULT(&kDevices[1])));
    EXPECT_EQ(g_seen.commits[1], std::make_pair(1015, LRESULT(&kDrivers[1])));
    EXPECT_EQ(g_seen.commits[2], std::make_pair(1016, LRESULT(&kDevices[0])));
    // An item the box does not have fails the step.
    script("wait dialog 147\nselect \"1016\" \"Voodoo\"\n");
    // The error passes out through the modal call to the caller of run() instead of ending the
    // dialog with a result.
    EXPECT_THROW(run(kDeviceDialogId, deviceProc), standin::machine::ScriptError);
}

TEST_F(Dialogs, TabAndShiftTabWalkTheTabStopsAndArrowsStayInAComboBox) {
    const HWND d =
        CreateDialogParamA(module(), MAKEINTRESOURCE(kDeviceDialogId), main, deviceProc, 0);
    // The template leaves the dialog hidden, so it has to be shown before it can take the focus
    // and keys.
    ShowWindow(d, SW_SHOWNORMAL);
    // A modeless dialog's keys go through IsDialogMessageA in the program's loop.
    auto keys = [&](std::initializer_list<const char*> names, bool shift = false) {
        if (shift) machine->input().key(standin::machine::dik::LShift, true);
        for (const char* n : names) {
            machine->input().key(standin::machine::keyByName(n)->dik, true);
            machine->input().key(standin::machine::keyByName(n)->dik, false);
        }
        if (shift) machine->input().key(standin::machine::dik::LShift, false);
        MSG m;
        // A message that IsDialogMessageA has handled must not be dispatched as well, or the key
        // would act twice.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(d, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    };
    auto focusId = [] { return GetDlgCtrlID(GetFocus()); };
    EXPECT_EQ(focusId(), 1015);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        keys({"Tab"});
        order.push_back(focusId());
    }
    // Five tabs visit each stop once and wrap from Cancel to the first box, where Shift+Tab then
    // wraps the other way.
    EXPECT_EQ(order, (std::vector<int>{1016, 1017, IDOK, IDCANCEL, 1015}));
    keys({"Tab"}, true);
    EXPECT_EQ(focusId(), IDCANCEL);
    keys({"Tab"});
    keys({"Down"});
    EXPECT_EQ(focusId(), 1015);
    // Down on the closed box commits item 1 at once. The procedure refills both boxes on that and
    // keeps the committed index, so 1 is still selected.
    EXPECT_EQ(SendDlgItemMessageA(d, 1015, CB_GETCURSEL, 0, 0), 1);
    DestroyWindow(d);
}

TEST_F(Dialogs, NobodyToAnswerCancelsTheDialogOrFailsTheRun) {
    machine->profile().set("automation.unanswered", "default");
    // With the default answer an unattended dialog is cancelled, and deviceProc turns the cancel
    // into 2.
    EXPECT_EQ(run(kDeviceDialogId, deviceProc), 2);
    EXPECT_EQ(machine->log().recordsOf("dialog").at(1).text, "unanswered #147 cancel");
    machine->profile().set("automation.unanswered", "fail");
    EXPECT_THROW(run(kDeviceDialogId, deviceProc), standin::machine::ScriptError);
    pump();
    // Even when the run is ended by the error, the owner must get its input back.
    EXPECT_TRUE(IsWindowEnabled(main));
}

} // namespace
