#pragma once
#include "machine/Keys.h"

#include <array>
#include <cstdint>

namespace standin::machine {

class Machine;

enum class MouseButton { Left, Right, Middle };

// Where input goes above the machine: the window system turns it into messages.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void keyChanged(const Key& key, bool down, bool wasDown) = 0;
    // A character of the host's text input (Windows-1252).
    virtual void characterTyped(uint8_t c) = 0;
    virtual void pointerMoved() = 0;
    virtual void buttonChanged(MouseButton button, bool down) = 0;
    // Wheel turn in 1/120 notches, positive away from the user.
    virtual void wheelTurned(int delta) = 0;
    // The program shows a window, so input can reach it.
    virtual bool programShowsWindow() const = 0;
};

// The pointer shape the host shows.
enum class CursorShape { Hidden, Arrow, Cross, IBeam, Wait, SizeAll, SizeNS, SizeWE, Hand, No };

// Keyboard and mouse as the host and the script feed them. Keys are kept by DirectInput code;
// the mouse has a position on the display, buttons, and relative counts (one count a pixel)
// that the DirectInput mouse reads.
class Input {
public:
    explicit Input(Machine& machine) : machine_(machine) {}

    void setSink(InputSink* sink) { sink_ = sink; }
    // The program shows a window (no window system: none).
    bool programShowsWindow() const { return sink_ && sink_->programShowsWindow(); }

    void key(uint8_t dik, bool down);
    bool isDown(uint8_t dik) const { return keys_[dik] != 0; }
    // 0x80 for each pressed key, by DirectInput code.
    const std::array<uint8_t, 256>& keyboardState() const { return keys_; }
    // Host text input. With charactersFromText set the window system makes no characters of
    // printable keys itself: they come from here.
    void character(uint8_t c);
    bool charactersFromText() const { return charactersFromText_; }
    void setCharactersFromText(bool on) { charactersFromText_ = on; }

    int x() const { return x_; }
    int y() const { return y_; }
    // The hand moved the mouse: relative counts grow; the pointer follows (kept on the display)
    // unless an exclusive mouse holds it.
    void moveTo(int x, int y);
    void moveBy(int dx, int dy);
    // The program placed the pointer (no counts); the host moves its own pointer there.
    void placePointer(int x, int y);
    uint64_t placements() const { return placements_; }
    void button(MouseButton button, bool down);
    bool isDown(MouseButton button) const { return buttons_[int(button)]; }
    void wheel(int delta);

    struct Motion {
        int dx = 0;
        int dy = 0;
        int dz = 0;
    };
    // The counts since the last call, cleared.
    Motion takeMotion();

    // An exclusive DirectInput mouse is acquired: the pointer stays and makes no messages; the
    // host grabs its pointer.
    void setMouseExclusive(bool on) { mouseExclusive_ = on; }
    bool mouseExclusive() const { return mouseExclusive_; }

    CursorShape cursor() const { return cursor_; }
    void setCursor(CursorShape shape) { cursor_ = shape; }

private:
    void clampToDisplay();

    Machine& machine_;
    InputSink* sink_ = nullptr;
    std::array<uint8_t, 256> keys_{};
    bool charactersFromText_ = false;
    int x_ = 0;
    int y_ = 0;
    bool buttons_[3] = {false, false, false};
    Motion motion_;
    bool mouseExclusive_ = false;
    uint64_t placements_ = 0;
    CursorShape cursor_ = CursorShape::Arrow;
};

} // namespace standin::machine
