/*
 * Builds the viewer's menu, accelerator table, two dialogs and icon in code and registers them
 * under their resource ids. RegisterViewerResources has to run before the program asks for one of
 * them by id. Menu items and accelerators carry the same command ids, so both end in the same
 * WM_COMMAND handling.
 */
#include "Resources.h"

#include "D3DEnum.h"
#include "ViewerIds.h"

#include <user32/Resources.h>

namespace {

using standin::user32::DialogItemTemplate;
using standin::user32::MenuItemTemplate;

// The items marked MF_CHECKED must agree with the starting values of g_FillModeItem and
// g_CullModeItem, because checkItem unchecks only the item named there. The key names after \t are
// mere text; accelerators() makes the keys work.
standin::user32::MenuTemplate mainMenu() {
    return {
        {"&File",
         {{"&New...", IDM_NEW},
          {"&Open...", IDM_OPEN},
          {"&Save", IDM_SAVE},
          {"S&ave As...", IDM_SAVEAS},
          MenuItemTemplate::separator(),
          {"E&xit", IDM_EXIT}}},
        {"&Render",
         {{"&Point", IDM_POINT},
          {"&Wireframe", IDM_WIREFRAME, MF_CHECKED},
          {"&Solid", IDM_SOLID},
          {"&Textured", IDM_TEXTURED},
          MenuItemTemplate::separator(),
          {"CW &Culling", IDM_CWCULLING},
          {"CCW C&ulling", IDM_CCWCULLING, MF_CHECKED},
          {"&No Culling", IDM_NOCULLING}}},
        {"&Options",
         {{"&Change device...\tF2", IDM_CHANGEDEVICE}, {"&Build kD tree", IDM_BUILDKDTREE}}},
        {"&Help", {{"&About kD tree demo...\tF1", IDM_ABOUT}}},
    };
}

// With FVIRTKEY the key is a virtual-key code, which for a letter is its capital, hence 'X'.
// Alt+Enter is the only route to full screen here, as the menu has no item for it.
std::vector<ACCEL> accelerators() {
    return {{FVIRTKEY | FNOINVERT, VK_F1, IDM_ABOUT},
            {FVIRTKEY | FNOINVERT, VK_F2, IDM_CHANGEDEVICE},
            {FVIRTKEY | FALT | FNOINVERT, VK_RETURN, IDM_TOGGLEFULLSCREEN},
            {FVIRTKEY | FALT | FNOINVERT, 'X', IDM_EXIT}};
}

// DS_SETFONT makes the template's font name and size count, and DS_CENTER places the box, so its
// position can stay 0, 0.
constexpr DWORD kDialogStyle =
    DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
// Child controls need WS_VISIBLE of their own; without it they exist but do not appear.
constexpr DWORD kVisible = WS_VISIBLE;

// Sizes are in dialog units, which scale with the font. The three usage rows start 12 apart at 46,
// 58 and 70 and must stay inside the group box, which runs from 34 to 34 + 50 = 84. Controls that
// no code addresses have the id -1.
standin::user32::DialogTemplate aboutBox() {
    return {"About kD tree demo",
            kDialogStyle,
            0,
            0,
            0,
            195,
            111,
            "Sans Serif",
            8,
            {
                {"STATIC", "kD tree demo", -1, SS_CENTER | kVisible, 10, 8, 175, 10},
                {"STATIC", "by Quillspring", -1, SS_CENTER | kVisible, 10, 20, 175, 10},
                {"BUTTON", "Usage", -1, BS_GROUPBOX | kVisible, 7, 34, 181, 50},
                {"STATIC", "<F1>", -1, SS_LEFT | kVisible, 14, 46, 50, 9},
                {"STATIC", "About", -1, SS_LEFT | kVisible, 70, 46, 112, 9},
                {"STATIC", "<F2>", -1, SS_LEFT | kVisible, 14, 58, 50, 9},
                {"STATIC", "Select Driver / Device / Mode", -1, SS_LEFT | kVisible, 70, 58, 112, 9},
                {"STATIC", "<Alt+Enter>", -1, SS_LEFT | kVisible, 14, 70, 50, 9},
                {"STATIC", "Toggle Fullscreen / Windowed", -1, SS_LEFT | kVisible, 70, 70, 112, 9},
                {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | kVisible, 72, 90, 50, 14},
            }};
}

standin::user32::DialogTemplate deviceDialog() {
    // CBS_DROPDOWNLIST allows a choice from the list but no typing. The height of 60 given to each
    // combo box includes its opened list, which is why it may overlap the rows below.
    constexpr DWORD combo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | kVisible;
    return {
        "Set Driver/Device/Mode",
        kDialogStyle,
        0,
        0,
        0,
        182,
        86,
        "Sans Serif",
        8,
        {
            {"STATIC", "Driver:", 1012, SS_LEFT | kVisible, 7, 9, 30, 8},
            {"COMBOBOX", "", IDC_DRIVERS, combo, 40, 7, 135, 60},
            {"STATIC", "Device:", 1013, SS_LEFT | kVisible, 7, 26, 30, 8},
            {"COMBOBOX", "", IDC_DEVICES, combo, 40, 24, 135, 60},
            {"STATIC", "Mode:", 1014, SS_LEFT | kVisible, 7, 43, 30, 8},
            {"COMBOBOX", "", IDC_MODES, combo, 40, 41, 135, 60},
            {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | kVisible, 40, 64, 50, 14},
            {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | kVisible, 100, 64, 50, 14},
        }};
}

// A grey cube on the viewer's background, with a yellow face: our own 32 x 32 picture.
standin::machine::Image icon() {
    standin::machine::Image image;
    image.allocate(standin::machine::PixelFormat::xrgb32(), 32, 32);
    for (int y = 0; y < 32; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.row(y));
        for (int x = 0; x < 32; ++x) {
            // The front is a 16 x 16 square. The top moves one pixel left with each row down,
            // covering x 12 to 27 at y = 4 and 7 to 22 at y = 9. The side rises one pixel with
            // each column, covering y 10 to 25 at x = 22 and 5 to 20 at x = 27. The three faces
            // meet without overlapping, so a change to one slant needs the same change in the
            // other.
            const bool front = x >= 6 && x < 22 && y >= 10 && y < 26;
            const bool top = y >= 4 && y < 10 && x >= 12 - (y - 4) && x < 28 - (y - 4);
            const bool side = x >= 22 && x < 28 && y >= 10 - (x - 22) && y < 26 - (x - 22);
            row[x] = front ? 0x00FFFF00u : top ? 0x00808080u : side ? 0x00404040u : 0x00555555u;
        }
    }
    return image;
}

} // namespace

// The module should be the instance that later loads the resources; about() takes its instance
// from the main window.
void RegisterViewerResources(HINSTANCE module) {
    standin::user32::registerMenu(module, MAKEINTRESOURCEA(IDR_MAINMENU), mainMenu());
    standin::user32::registerAccelerators(module, MAKEINTRESOURCEA(IDR_MAINACCEL), accelerators());
    standin::user32::registerDialog(module, MAKEINTRESOURCEA(IDD_ABOUT), aboutBox());
    standin::user32::registerDialog(module, MAKEINTRESOURCEA(IDD_DEVICEDIALOG), deviceDialog());
    standin::user32::registerIcon(module, MAKEINTRESOURCEA(IDI_MAIN), icon());
}
