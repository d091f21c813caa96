#pragma once
// Menus: bars and pop-ups with their items, kept by handle for the current machine.
#include <windows.h>

#include <string>
#include <string_view>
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
// The label before '\t', the key's name after it, the mnemonic (lower case, 0: none) and the
// text as a person reads it (no '&', no key's name).
std::string_view labelOf(const std::string& text);
std::string_view keyNameOf(const std::string& text);
char mnemonicOf(const std::string& text);
std::string plainText(const std::string& text);

} // namespace standin::user32
