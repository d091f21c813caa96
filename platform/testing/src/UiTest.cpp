/*
 * Lets tests drive windows the way a user does, on top of WindowTest. SetUp registers a menu, an
 * accelerator table and two dialogs, and mainWindow opens a window with that menu. The click and
 * key helpers feed the machine's input and then pump the queue, so the window's handlers have run
 * by the time they return. After that, commands picks the WM_COMMAND messages out of the recorded
 * trace.
 */
#include <testing/UiTest.h>

#include <user32/Resources.h>

namespace {

void registerResources() {
    using standin::user32::DialogItemTemplate;
    using standin::user32::MenuItemTemplate;
    const HINSTANCE m = GetModuleHandleA(nullptr);
    standin::user32::registerMenu(
        m, MAKEINTRESOURCE(kMenuId),
        {{"&File",
          {{"&New...", kNew},
           {"&Open...", kOpen},
           {"&Save", kSave},
           {"S&ave As...", kSaveAs},
           MenuItemTemplate::separator(),
           {"E&xit", kExit}}},
         {"&Render",
          {{"&Point", kPoint}, {"&Wireframe", kWireframe, MF_CHECKED}, {"&Solid", kSolid}}},
         {"&Options", {{"&Change device...\tF2", kChangeDevice}}},
         {"&Help", {{"&About kD tree demo...\tF1", kAbout}}}});
    // The key names after '\t' in the menu are only text; these entries are what turns the keys
    // into commands. With FVIRTKEY a letter is given by its capital, so 'X' stands for the X key
    // whatever the state of Caps Lock.
    standin::user32::registerAccelerators(
        m, MAKEINTRESOURCE(kAcceleratorsId),
        {{FVIRTKEY | FNOINVERT, VK_F1, kAbout},
         {FVIRTKEY | FNOINVERT, VK_F2, kChangeDevice},
         {FVIRTKEY | FALT | FNOINVERT, VK_RETURN, kToggleFullScreen},
         {FVIRTKEY | FALT | FNOINVERT, 'X', kExit}});
    // The templates add WS_CHILD but not WS_VISIBLE, so a control without this style would stay
    // hidden.
    const DWORD child = WS_VISIBLE;
    standin::user32::registerDialog(
        m, MAKEINTRESOURCE(kAboutId),
        {"About kD tree demo",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
         0,
         0,
         0,
         195,
         111,
         "Sans Serif",
         8,
         {{"STATIC", "kD tree demo", -1, child | SS_CENTER, 10, 6, 175, 10},
          {"STATIC", "Usage shown here", -1, child | SS_CENTER, 10, 18, 175, 10},
          {"BUTTON", "Usage", -1, child | BS_GROUPBOX, 7, 32, 181, 52},
          {"STATIC", "<F1>", -1, child, 14, 44, 50, 8},
          {"STATIC", "About", -1, child, 70, 44, 110, 8},
          {"STATIC", "<F2>", -1, child, 14, 56, 50, 8},
          {"STATIC", "Select Driver / Device / Mode", -1, child, 70, 56, 110, 8},
          {"STATIC", "<Alt+Enter>", -1, child, 14, 68, 50, 8},
          {"STATIC", "Toggle Fullscreen / Windowed", -1, child, 70, 68, 110, 8},
          {"BUTTON", "OK", IDOK, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 72, 90, 50, 14}}});
    // The combo boxes' height of 60 includes the dropped list, which is why it reaches past the
    // next row, only 18 units further down.
    const DWORD combo = child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    standin::user32::registerDialog(
        m, MAKEINTRESOURCE(kDeviceDialogId),
        {"Set Driver/Device/Mode",
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
         0,
         0,
         0,
         182,
         86,
         "Sans Serif",
         8,
         {{"STATIC", "Driver:", 1012, child, 5, 8, 34, 8},
          {"COMBOBOX", "", 1015, combo, 42, 6, 135, 60},
          {"STATIC", "Device:", 1013, child, 5, 26, 34, 8},
          {"COMBOBOX", "", 1016, combo, 42, 24, 135, 60},
          {"STATIC", "Mode:", 1014, child, 5, 44, 34, 8},
          {"COMBOBOX", "", 1017, combo, 42, 42, 135, 60},
          {"BUTTON", "OK", IDOK, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 66, 50, 14},
          {"BUTTON", "Cancel", IDCANCEL, child | WS_TABSTOP, 127, 66, 50, 14}}});
}

} // namespace

void UiTest::SetUp() {
    WindowTest::SetUp();
    // The initialiser of a static runs once, so later tests in the same process skip the
    // registration. The comma expression gives the void call a value to store.
    static const bool registered = (registerResources(), true);
    (void)registered;
}

HWND UiTest::mainWindow(const char* caption) {
    const HWND w = create(caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 520, 400, nullptr, 0,
                          LoadMenuA(module(), MAKEINTRESOURCE(kMenuId)));
    // Dispatches what creating the window left in the queue, so that it does not arrive in the
    // middle of the test's first action.
    pump();
    return w;
}

void UiTest::script(const std::string& text) {
    machine->automation().script().loadText(text);
}

void UiTest::clickAt(POINT p) {
    machine->input().moveTo(p.x, p.y);
    // The release is given before pumping. If the press started a message loop of its own, pump
    // would not return, and a release sent after it would never come.
    machine->input().button(standin::machine::MouseButton::Left, true);
    machine->input().button(standin::machine::MouseButton::Left, false);
    pump();
}

void UiTest::click(HWND hwnd) {
    clickAt(centreOf(hwnd));
}

void UiTest::press(const char* key) {
    const standin::machine::Key* k = standin::machine::keyByName(key);
    // A failed ASSERT_TRUE leaves only this function: the key is not pressed, the failure is
    // recorded and the calling test runs on.
    ASSERT_TRUE(k) << key;
    machine->input().key(k->dik, true);
    machine->input().key(k->dik, false);
    pump();
}

void UiTest::type(const std::string& text) {
    for (char c : text) {
        const auto stroke = standin::machine::keystrokeFor(c);
        ASSERT_TRUE(stroke) << c;
        // Shift is held around the single stroke, so a shifted character makes four key events:
        // Shift down, key down, key up, Shift up.
        if (stroke->shift) machine->input().key(standin::machine::dik::LShift, true);
        machine->input().key(stroke->key->dik, true);
        machine->input().key(stroke->key->dik, false);
        if (stroke->shift) machine->input().key(standin::machine::dik::LShift, false);
    }
    pump();
}

// The result is in screen coordinates, as clickAt expects. A window at (40, 40) of 520 x 400 has
// the edges 560 and 440, which gives (300, 240).
POINT UiTest::centreOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The values are whole wParams, with the notification code in the high word. A menu choice gives
// the plain id, but an accelerator sets the high word to 1, so F1 arrives as kAbout + 0x10000.
std::vector<WPARAM> UiTest::commands(HWND hwnd) const {
    std::vector<WPARAM> out;
    for (const Delivered& d : all(hwnd))
        if (d.msg == WM_COMMAND) out.push_back(d.wParam);
    return out;
}
