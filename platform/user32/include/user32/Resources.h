#pragma once
// The resources of a program's modules: menus, accelerator tables, dialog templates and icons,
// defined by the program in C++ and registered under its module instance and the resource's
// number (MAKEINTRESOURCE) or name. LoadMenuA, LoadAcceleratorsA, DialogBoxParamA and LoadIconA
// find them there; names compare without regard to case.
#include <machine/Image.h>
#include <winuser.h>

#include <string>
#include <vector>

namespace standin::user32 {

// A menu item: a command (id), a separator (MF_SEPARATOR in flags) or, when items is not empty,
// a pop-up menu. text marks the mnemonic with '&' and starts the key's name with '\t'; flags may
// hold MF_CHECKED, MF_GRAYED and MF_DISABLED.
struct MenuItemTemplate {
    // A command.
    MenuItemTemplate(std::string label, UINT command, UINT itemFlags = 0)
        : text(std::move(label)), id(command), flags(itemFlags) {}
    // A pop-up menu.
    MenuItemTemplate(std::string label, std::vector<MenuItemTemplate> popup)
        : text(std::move(label)), items(std::move(popup)) {}
    static MenuItemTemplate separator() { return {"", 0, MF_SEPARATOR}; }

    std::string text;
    UINT id = 0;
    UINT flags = 0;
    std::vector<MenuItemTemplate> items;
};
// A menu bar: its items, left to right.
using MenuTemplate = std::vector<MenuItemTemplate>;

// A control of a dialog, placed in dialog units. WS_CHILD is implied; WS_VISIBLE is not.
struct DialogItemTemplate {
    DialogItemTemplate(std::string windowClass, std::string caption, int controlId,
                       DWORD windowStyle, int left, int top, int width, int height,
                       DWORD extendedStyle = 0)
        : className(std::move(windowClass)), text(std::move(caption)), id(controlId),
          style(windowStyle), x(left), y(top), cx(width), cy(height), exStyle(extendedStyle) {}

    std::string className; // "BUTTON", "STATIC", "EDIT", "LISTBOX", "COMBOBOX", ...
    std::string text;
    int id = -1;
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD exStyle = 0;
};

// A dialog: its window (the size is the client area's, in dialog units), the font its units
// come from, and its controls in tab order.
struct DialogTemplate {
    std::string caption;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string fontName;
    int pointSize = 8;
    std::vector<DialogItemTemplate> items;
};

void registerMenu(HINSTANCE module, LPCSTR name, MenuTemplate menu);
void registerAccelerators(HINSTANCE module, LPCSTR name, std::vector<ACCEL> table);
void registerDialog(HINSTANCE module, LPCSTR name, DialogTemplate dialog);
// An icon picture (any size; shown scaled to 32 x 32 where an icon goes).
void registerIcon(HINSTANCE module, LPCSTR name, machine::Image image);

// The registered resource, or null.
const MenuTemplate* findMenu(HINSTANCE module, LPCSTR name);
const std::vector<ACCEL>* findAccelerators(HINSTANCE module, LPCSTR name);
const DialogTemplate* findDialog(HINSTANCE module, LPCSTR name);
const machine::Image* findIcon(HINSTANCE module, LPCSTR name);

// How a resource is named in records: "#143" for a number, else the name.
std::string resourceName(LPCSTR name);

} // namespace standin::user32
