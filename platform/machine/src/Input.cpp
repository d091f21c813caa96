/*
 * Holds the state of keyboard and mouse and offers the script steps that drive them. Steps look up
 * keys and buttons by name, then call Input, which updates its state first and then tells the
 * sink, if there is one. Mouse movement is kept twice: as a pointer position held inside the
 * display, and as raw motion that adds up until takeMotion collects it. While the mouse is
 * exclusive, raw motion and button state still change, but the sink hears no mouse events.
 */
#include "machine/Input.h"

#include "machine/CodePage.h"
#include "machine/Machine.h"
#include "machine/Startup.h"

#include <algorithm>
#include <cstdio>

namespace standin::machine {

// A code without a key in the table is ignored. Repeated downs do reach the sink, with wasDown
// telling a repeat from a first press.
void Input::key(uint8_t dik, bool down) {
    const Key* k = keyByDik(dik);
    if (!k) return;
    const bool wasDown = keys_[dik] != 0;
    keys_[dik] = down ? 0x80 : 0;
    if (sink_) sink_->keyChanged(*k, down, wasDown);
}

void Input::character(uint8_t c) {
    if (sink_) sink_->characterTyped(c);
}

void Input::moveTo(int x, int y) {
    moveBy(x - x_, y - y_);
}

// Raw motion is added before the exclusive test and is not clamped. On a display 640 wide, a
// pointer at 635 moved by 20 stops at 639, while motion_.dx grows by the full 20.
void Input::moveBy(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    motion_.dx += dx;
    motion_.dy += dy;
    if (mouseExclusive_) return;
    x_ += dx;
    y_ += dy;
    clampToDisplay();
    if (sink_) sink_->pointerMoved();
}

// Sets the position without adding to motion_, unlike moveTo, and works while the mouse is
// exclusive.
void Input::placePointer(int x, int y) {
    x_ = x;
    y_ = y;
    clampToDisplay();
    ++placements_;
    if (!mouseExclusive_ && sink_) sink_->pointerMoved();
}

void Input::button(MouseButton button, bool down) {
    // Unlike a key, a button already in the wanted state produces no event.
    if (buttons_[int(button)] == down) return;
    buttons_[int(button)] = down;
    if (!mouseExclusive_ && sink_) sink_->buttonChanged(button, down);
}

void Input::wheel(int delta) {
    motion_.dz += delta;
    if (!mouseExclusive_ && sink_) sink_->wheelTurned(delta);
}

// Reading empties the sum, so each movement is handed out once.
Input::Motion Input::takeMotion() {
    const Motion m = motion_;
    motion_ = {};
    return m;
}

void Input::clampToDisplay() {
    const DisplayMode& mode = machine_.display().mode();
    // The last pixel is width - 1; the mode must be at least 1 by 1, since std::clamp needs its
    // bounds in order.
    x_ = std::clamp(x_, 0, mode.width - 1);
    y_ = std::clamp(y_, 0, mode.height - 1);
}

namespace {

const Key& namedKey(const std::string& name) {
    const Key* k = keyByName(name);
    if (!k) throw ScriptError("there is no key '" + name + "'");
    return *k;
}

std::vector<const Key*> combo(const std::string& text) {
    std::vector<const Key*> keys;
    size_t pos = 0;
    // The <= lets a trailing plus, as in "Ctrl+", yield an empty last name, which namedKey
    // rejects. Empty text fails the same way.
    while (pos <= text.size()) {
        size_t end = text.find('+', pos);
        if (end == pos) end = text.find('+', pos + 1); // "Ctrl++" presses the plus key
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(pos, end - pos);
        keys.push_back(part == "+" ? &namedKey("Equals") : &namedKey(part));
        pos = end + 1;
    }
    return keys;
}

MouseButton buttonNamed(const std::string& name) {
    if (name == "left") return MouseButton::Left;
    if (name == "right") return MouseButton::Right;
    if (name == "middle") return MouseButton::Middle;
    throw ScriptError("a mouse button is left, right or middle, not '" + name + "'");
}

// key <name> down|up
constexpr Step g_key("key", [](Machine& m, const ScriptLine& line, StepState&) {
    line.expectWords(3, "key <name> down|up");
    const Key& k = namedKey(line.words[1]);
    if (line.words[2] != "down" && line.words[2] != "up")
        throw ScriptError("a key goes down or up");
    m.input().key(k.dik, line.words[2] == "down");
    return StepResult::Done;
});

// press <combo>: the keys go down in order and come up in reverse ("Alt+Enter").
constexpr Step g_press("press", [](Machine& m, const ScriptLine& line, StepState&) {
    line.expectWords(2, "press <key>[+<key>...]");
    // All names are resolved before the first key goes down, so a misspelt one leaves nothing
    // pressed.
    const auto keys = combo(line.words[1]);
    for (const Key* k : keys) m.input().key(k->dik, true);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) m.input().key((*it)->dik, false);
    return StepResult::Done;
});

// The script's text (UTF-8) in Windows-1252; a character the code page lacks fails the step.
std::string windows1252Text(std::string_view utf8) {
    std::string text;
    size_t pos = 0;
    while (pos < utf8.size()) {
        // nextUtf8CodePoint moves pos on, so start is kept for the error messages.
        const size_t start = pos;
        const auto cp = nextUtf8CodePoint(utf8, pos);
        if (!cp) throw ScriptError("the text is not UTF-8 at byte " + std::to_string(start + 1));
        const int byte = unicodeToWindows1252(*cp);
        if (byte < 0) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(*cp));
            throw ScriptError("'" + std::string(utf8.substr(start, pos - start)) + "' (" + code +
                              ") is not in Windows-1252");
        }
        text += char(byte);
    }
    return text;
}

// type "<text>": each character as the keys that type it, Shift where needed.
constexpr Step g_type("type", [](Machine& m, const ScriptLine& line, StepState&) {
    line.expectWords(2, "type \"<text>\"");
    Input& in = m.input();
    // The whole text is converted first, so a character outside the code page fails the step
    // before anything is typed.
    for (char c : windows1252Text(line.words[1])) {
        const auto stroke = keystrokeFor(c);
        if (!stroke) {
            in.character(uint8_t(c)); // no key types it on this layout
            continue;
        }
        // A left Shift the script already holds is left alone; otherwise the release below would
        // end that hold.
        const bool shiftFirst = stroke->shift && !in.isDown(dik::LShift);
        if (shiftFirst) in.key(dik::LShift, true);
        in.key(stroke->key->dik, true);
        // The character goes between key down and key up. Control codes such as Enter and Tab are
        // sent as keys alone.
        if (in.charactersFromText() && uint8_t(c) >= 0x20) in.character(uint8_t(c));
        in.key(stroke->key->dik, false);
        if (shiftFirst) in.key(dik::LShift, false);
    }
    return StepResult::Done;
});

// hold <key> <frames>: down now, up after that many presents.
constexpr Step g_hold("hold", [](Machine& m, const ScriptLine& line, StepState& state) {
    line.expectWords(3, "hold <key> <frames>");
    const Key& k = namedKey(line.words[1]);
    // The first call presses the key and stores the present count; later calls just compare.
    // Pressed at 100 with 3 frames, the key comes up once the count reaches 103.
    if (!state.data.has_value()) {
        m.input().key(k.dik, true);
        state.data = m.display().presentCount();
    }
    if (m.display().presentCount() < std::any_cast<uint64_t>(state.data) + int(line.numberAt(2)))
        return StepResult::Wait;
    m.input().key(k.dik, false);
    return StepResult::Done;
});

// mouse rel <dx> <dy>: the hand moves the mouse by counts.
constexpr Step g_mouseRel("mouse rel", [](Machine& m, const ScriptLine& line, StepState&) {
    line.expectWords(4, "mouse rel <dx> <dy>");
    // The step's name takes up words 0 and 1, so the counts start at word 2.
    m.input().moveBy(int(line.numberAt(2)), int(line.numberAt(3)));
    return StepResult::Done;
});

constexpr Step g_mouseDown("mouse down", [](Machine& m, const ScriptLine& line, StepState&) {
    line.expectWords(3, "mouse down left|right|middle");
    m.input().button(buttonNamed(line.words[2]), true);
    return StepResult::Done;
});

constexpr Step g_mouseUp("mouse up", [](Machine& m, const ScriptLine& line, StepState&) {
    line.expectWords(3, "mouse up left|right|middle");
    m.input().button(buttonNamed(line.words[2]), false);
    return StepResult::Done;
});

// wheel <notches>
constexpr Step g_wheel("wheel", [](Machine& m, const ScriptLine& line, StepState&) {
    line.expectWords(2, "wheel <notches>");
    // Windows counts 120 per wheel notch: -2 becomes -240.
    m.input().wheel(int(line.numberAt(1)) * 120);
    return StepResult::Done;
});

} // namespace

void start() {
    registerProgramWindowSteps(
        {g_key, g_press, g_type, g_hold, g_mouseRel, g_mouseDown, g_mouseUp, g_wheel});
}

} // namespace standin::machine
