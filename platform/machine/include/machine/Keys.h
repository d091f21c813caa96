#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace standin::machine {

// One key of the US keyboard: its DirectInput code (scan-code set 1; codes from 0x80 are the
// extended keys), its virtual key, and the characters it types without and with Shift (0: none).
struct Key {
    std::string_view name;
    uint8_t dik;
    uint8_t vk;
    char plain;
    char shifted;
};

const Key* keyByName(std::string_view name); // "A", "F2", "Enter", "Alt", "PrintScreen", ...
const Key* keyByDik(uint8_t dik);
const Key* keyByVirtualKey(uint8_t vk); // the left-hand key where two share a virtual key

// The key that types c on the US layout, and whether Shift is needed.
struct Keystroke {
    const Key* key;
    bool shift;
};
std::optional<Keystroke> keystrokeFor(char c);

// Virtual keys the layers above need by name.
namespace vk {
constexpr uint8_t LButton = 0x01, RButton = 0x02, MButton = 0x04, Back = 0x08, Tab = 0x09,
                  Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12, Capital = 0x14,
                  Escape = 0x1B, Space = 0x20, F10 = 0x79, LShift = 0xA0, RShift = 0xA1,
                  LControl = 0xA2, RControl = 0xA3, LMenu = 0xA4, RMenu = 0xA5;
}

// DirectInput codes of the modifier keys.
namespace dik {
constexpr uint8_t LShift = 0x2A, RShift = 0x36, LControl = 0x1D, RControl = 0x9D, LMenu = 0x38,
                  RMenu = 0xB8, SysRq = 0xB7;
}

} // namespace standin::machine
