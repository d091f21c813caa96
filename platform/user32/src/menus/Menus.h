#pragma once
// Menus: bars and pop-ups with their items, kept by handle for the current machine.
#include <windows.h>

#include <string>
#include <vector>

namespace standin::user32 {

struct MenuItem {
    std::string text; // '&' before the mnemonic, '\t' before the key's name
    UINT id = 0;
    UINT state = 0; // MF_CHECKED, MF_GRAYED, MF_DISABLED
    bool separator = false;
    HMENU popup = nullptr;
};

struct Menu {
    std::vector<MenuItem> items;
    bool popup = false;
};

Menu* menuOf(HMENU menu);
// An item by command (looked for in the pop-ups too) or, with MF_BYPOSITION, by position.
MenuItem* itemOf(HMENU menu, UINT item, UINT flags);

// The item can be chosen: not a separator, neither grayed nor disabled.
bool choosable(const MenuItem& item);

// The script's step on menus (user32's start-up).
void registerMenuSteps();

} // namespace standin::user32
