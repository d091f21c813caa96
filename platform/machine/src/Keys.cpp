/*
 * Describes the keys of a US keyboard in one table and finds them by name, by DirectInput code, by
 * virtual key or by the character they type. The searches go through the table from the top and
 * return the first match, so the order of rows decides between keys that share a value. Results
 * point into that constant table, so they stay valid for the whole run and nobody frees them.
 */
#include "machine/Keys.h"

#include <cctype>

namespace standin::machine {
namespace {

// Each row holds the name, the DirectInput code, the virtual key, and the characters typed without
// and with Shift; 0 means the key types none. Keys with an extended scan code have 0x80 added:
// Enter is 0x1C and NumpadEnter 0x9C. Left and right modifiers share a virtual key, so the left
// one must stay above the right one for keyByVirtualKey to keep finding it.
constexpr Key kKeys[] = {
    {"Escape", 0x01, 0x1B, 0x1B, 0x1B},
    {"1", 0x02, '1', '1', '!'},
    {"2", 0x03, '2', '2', '@'},
    {"3", 0x04, '3', '3', '#'},
    {"4", 0x05, '4', '4', '$'},
    {"5", 0x06, '5', '5', '%'},
    {"6", 0x07, '6', '6', '^'},
    {"7", 0x08, '7', '7', '&'},
    {"8", 0x09, '8', '8', '*'},
    {"9", 0x0A, '9', '9', '('},
    {"0", 0x0B, '0', '0', ')'},
    {"Minus", 0x0C, 0xBD, '-', '_'},
    {"Equals", 0x0D, 0xBB, '=', '+'},
    {"Backspace", 0x0E, 0x08, 0x08, 0x08},
    {"Tab", 0x0F, 0x09, '\t', '\t'},
    {"Q", 0x10, 'Q', 'q', 'Q'},
    {"W", 0x11, 'W', 'w', 'W'},
    {"E", 0x12, 'E', 'e', 'E'},
    {"R", 0x13, 'R', 'r', 'R'},
    {"T", 0x14, 'T', 't', 'T'},
    {"Y", 0x15, 'Y', 'y', 'Y'},
    {"U", 0x16, 'U', 'u', 'U'},
    {"I", 0x17, 'I', 'i', 'I'},
    {"O", 0x18, 'O', 'o', 'O'},
    {"P", 0x19, 'P', 'p', 'P'},
    {"LeftBracket", 0x1A, 0xDB, '[', '{'},
    {"RightBracket", 0x1B, 0xDD, ']', '}'},
    {"Enter", 0x1C, 0x0D, '\r', '\r'},
    {"Ctrl", 0x1D, 0x11, 0, 0},
    {"A", 0x1E, 'A', 'a', 'A'},
    {"S", 0x1F, 'S', 's', 'S'},
    {"D", 0x20, 'D', 'd', 'D'},
    {"F", 0x21, 'F', 'f', 'F'},
    {"G", 0x22, 'G', 'g', 'G'},
    {"H", 0x23, 'H', 'h', 'H'},
    {"J", 0x24, 'J', 'j', 'J'},
    {"K", 0x25, 'K', 'k', 'K'},
    {"L", 0x26, 'L', 'l', 'L'},
    {"Semicolon", 0x27, 0xBA, ';', ':'},
    {"Apostrophe", 0x28, 0xDE, '\'', '"'},
    {"Grave", 0x29, 0xC0, '`', '~'},
    {"Shift", 0x2A, 0x10, 0, 0},
    {"Backslash", 0x2B, 0xDC, '\\', '|'},
    {"Z", 0x2C, 'Z', 'z', 'Z'},
    {"X", 0x2D, 'X', 'x', 'X'},
    {"C", 0x2E, 'C', 'c', 'C'},
    {"V", 0x2F, 'V', 'v', 'V'},
    {"B", 0x30, 'B', 'b', 'B'},
    {"N", 0x31, 'N', 'n', 'N'},
    {"M", 0x32, 'M', 'm', 'M'},
    {"Comma", 0x33, 0xBC, ',', '<'},
    {"Period", 0x34, 0xBE, '.', '>'},
    {"Slash", 0x35, 0xBF, '/', '?'},
    {"RightShift", 0x36, 0x10, 0, 0},
    {"NumpadMultiply", 0x37, 0x6A, '*', '*'},
    {"Alt", 0x38, 0x12, 0, 0},
    {"Space", 0x39, 0x20, ' ', ' '},
    {"CapsLock", 0x3A, 0x14, 0, 0},
    {"F1", 0x3B, 0x70, 0, 0},
    {"F2", 0x3C, 0x71, 0, 0},
    {"F3", 0x3D, 0x72, 0, 0},
    {"F4", 0x3E, 0x73, 0, 0},
    {"F5", 0x3F, 0x74, 0, 0},
    {"F6", 0x40, 0x75, 0, 0},
    {"F7", 0x41, 0x76, 0, 0},
    {"F8", 0x42, 0x77, 0, 0},
    {"F9", 0x43, 0x78, 0, 0},
    {"F10", 0x44, 0x79, 0, 0},
    {"NumLock", 0x45, 0x90, 0, 0},
    {"ScrollLock", 0x46, 0x91, 0, 0},
    {"Numpad7", 0x47, 0x67, '7', '7'},
    {"Numpad8", 0x48, 0x68, '8', '8'},
    {"Numpad9", 0x49, 0x69, '9', '9'},
    {"NumpadMinus", 0x4A, 0x6D, '-', '-'},
    {"Numpad4", 0x4B, 0x64, '4', '4'},
    {"Numpad5", 0x4C, 0x65, '5', '5'},
    {"Numpad6", 0x4D, 0x66, '6', '6'},
    {"NumpadPlus", 0x4E, 0x6B, '+', '+'},
    {"Numpad1", 0x4F, 0x61, '1', '1'},
    {"Numpad2", 0x50, 0x62, '2', '2'},
    {"Numpad3", 0x51, 0x63, '3', '3'},
    {"Numpad0", 0x52, 0x60, '0', '0'},
    {"NumpadPeriod", 0x53, 0x6E, '.', '.'},
    {"F11", 0x57, 0x7A, 0, 0},
    {"F12", 0x58, 0x7B, 0, 0},
    {"NumpadEnter", 0x9C, 0x0D, '\r', '\r'},
    {"RightCtrl", 0x9D, 0x11, 0, 0},
    {"NumpadDivide", 0xB5, 0x6F, '/', '/'},
    {"PrintScreen", 0xB7, 0x2C, 0, 0},
    {"RightAlt", 0xB8, 0x12, 0, 0},
    {"Pause", 0xC5, 0x13, 0, 0},
    {"Home", 0xC7, 0x24, 0, 0},
    {"Up", 0xC8, 0x26, 0, 0},
    {"PageUp", 0xC9, 0x21, 0, 0},
    {"Left", 0xCB, 0x25, 0, 0},
    {"Right", 0xCD, 0x27, 0, 0},
    {"End", 0xCF, 0x23, 0, 0},
    {"Down", 0xD0, 0x28, 0, 0},
    {"PageDown", 0xD1, 0x22, 0, 0},
    {"Insert", 0xD2, 0x2D, 0, 0},
    {"Delete", 0xD3, 0x2E, 0, 0},
    {"LeftWindows", 0xDB, 0x5B, 0, 0},
    {"RightWindows", 0xDC, 0x5C, 0, 0},
    {"Apps", 0xDD, 0x5D, 0, 0},
};

// Other names scripts may use for the same keys.
constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
    {"Esc", "Escape"},        {"Return", "Enter"},      {"Control", "Ctrl"},
    {"LeftCtrl", "Ctrl"},     {"LeftShift", "Shift"},   {"LeftAlt", "Alt"},
    {"Menu", "Alt"},          {"Del", "Delete"},        {"Ins", "Insert"},
    {"PgUp", "PageUp"},       {"PgDn", "PageDown"},     {"Prior", "PageUp"},
    {"Next", "PageDown"},     {"SysRq", "PrintScreen"}, {"Snapshot", "PrintScreen"},
    {"PrtSc", "PrintScreen"}, {"Back", "Backspace"},
};

// Compares without regard to case. The casts matter because std::tolower is undefined for negative
// values, which a plain char above 0x7F may have.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

} // namespace

const Key* keyByName(std::string_view name) {
    // An alias is replaced by the real name and the search goes on with that: "pgup" becomes
    // "PageUp". No real name in the list is itself an alias, so one name is never replaced twice;
    // a new entry should keep it so.
    for (const auto& [alias, real] : kAliases)
        if (sameName(alias, name)) name = real;
    for (const Key& k : kKeys)
        if (sameName(k.name, name)) return &k;
    return nullptr;
}

const Key* keyByDik(uint8_t dik) {
    for (const Key& k : kKeys)
        if (k.dik == dik) return &k;
    return nullptr;
}

// Returns the first of several keys with the same code: 0x0D gives Enter, not NumpadEnter, and
// 0x10 gives Shift, not RightShift.
const Key* keyByVirtualKey(uint8_t vk) {
    for (const Key& k : kKeys)
        if (k.vk == vk) return &k;
    return nullptr;
}

// Finds the main key for a character and whether it needs Shift: 'a' is A without, 'A' is A with,
// and '*' is 8 with. A character that no row types gives no result, and the caller must handle
// that.
std::optional<Keystroke> keystrokeFor(char c) {
    // The Enter row types a carriage return, so a line feed is turned into one to find it.
    if (c == '\n') c = '\r';
    for (const Key& k : kKeys) {
        if (k.dik >= 0x47 && k.dik <= 0x53) continue; // the number pad types what the main keys do
        // Multiply, Enter and divide on the number pad have codes outside the range above, so they
        // are named one by one.
        if (k.dik == 0x37 || k.dik == 0x9C || k.dik == 0xB5) continue;
        // Plain is tested before shifted, so Space, which types the same either way, is pressed
        // without Shift. The test against 0 keeps a null character from matching keys that type
        // nothing, such as Ctrl.
        if (k.plain == c && c != 0) return Keystroke{&k, false};
        if (k.shifted == c && c != 0) return Keystroke{&k, true};
    }
    return std::nullopt;
}

} // namespace standin::machine
