#pragma once
// The window tests' fixture with the resources of a small viewer: menu 143, accelerators 113,
// an About box (142) and a device dialog with three combo boxes (147), and helpers that act
// as the user: clicks and keys through the machine's input.
#include <testing/WindowTest.h>

#include <string>

constexpr int kMenuId = 143;
constexpr int kAcceleratorsId = 113;
constexpr int kAboutId = 142;
constexpr int kDeviceDialogId = 147;

enum Command : UINT {
    kExit = 40001,
    kChangeDevice = 40010,
    kToggleFullScreen = 40011,
    kAbout = 40012,
    kNew = 40028,
    kSave = 40029,
    kOpen = 40030,
    kSaveAs = 40031,
    kPoint = 40032,
    kSolid = 40033,
    kWireframe = 40034,
};

class UiTest : public WindowTest {
protected:
    void SetUp() override;

    static HINSTANCE module() { return GetModuleHandleA(nullptr); }
    // A shown top-level window with menu 143.
    HWND mainWindow(const char* caption = "kD tree demo");
    void script(const std::string& text);

    void clickAt(POINT screen);
    void click(HWND hwnd); // in the middle of the window
    void press(const char* key);
    void type(const std::string& text);
    static POINT centreOf(HWND hwnd);

    // The commands hwnd received (WM_COMMAND), as wParam values, in order.
    std::vector<WPARAM> commands(HWND hwnd) const;
};
