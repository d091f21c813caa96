// Input messages: keys go to the focus window (to the active window as system keys when none
// has the focus), mouse messages to the capture window or the window under the pointer. All are
// posted, never sent. Also the script's pointer steps.
#include "UserInput.h"

#include "Geometry.h"
#include "Start.h"

#include <machine/Keys.h>
#include <user32/ControlNames.h>
#include <user32/WindowTree.h>

#include <cstdlib>

namespace standin::user32 {
namespace {

// Pixels allowed on each axis between two presses: after a press at x 100, 104 can still pair with
// it and 105 cannot.
constexpr int kDoubleClickDistance = 4;

// Turns device changes into messages, reading positions and held keys back from the machine's
// input at the time of the call. Keys, characters and the wheel choose their window with
// keyTarget, while moves and buttons go through mouse. The only state kept here is the frame drag;
// the memory of earlier clicks lives in the window manager.
class UserInput final : public machine::InputSink {
public:
    explicit UserInput(WindowManager& wm) : wm_(wm) {}

    void keyChanged(const machine::Key& key, bool down, bool wasDown) override {
        Window* target = keyTarget();
        if (!target) return;
        const machine::Input& in = wm_.machine().input();
        const bool alt = in.isDown(machine::dik::LMenu) || in.isDown(machine::dik::RMenu);
        const bool isAlt = key.vk == VK_MENU;
        // Alt itself, F10 and any key pressed while Alt is held are system keys. So is every key
        // when no live window has the focus, in which case keyTarget has fallen back to the active
        // window.
        const bool system = alt || isAlt || key.vk == VK_F10 || !wm_.find(wm_.focus());
        const UINT msg =
            down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        // Repeat count 1 in the low word and the scan code from bit 16. The high bit of the dik
        // code marks an extended key and moves to bit 24: code 0xC8 first pressed without Alt
        // gives 0x01480001.
        LPARAM lp = 1 | LPARAM(key.dik & 0x7F) << 16;
        if (key.dik & 0x80) lp |= LPARAM(1) << 24;
        if (alt) lp |= LPARAM(1) << 29;
        // Bit 30 says the key was down before, so it is set for auto-repeats and for releases; bit
        // 31 marks the release. Letting go of 0xC8 without Alt gives 0xC1480001.
        if (wasDown || !down) lp |= LPARAM(1) << 30;
        if (!down) lp |= LPARAM(1) << 31;
        // The cast through DWORD keeps the value to 32 bits, so bit 31 is not sign-extended where
        // LPARAM is wider.
        wm_.post(target->handle, msg, key.vk, LPARAM(DWORD(lp)));
    }

    void characterTyped(uint8_t c) override {
        if (Window* target = keyTarget()) wm_.post(target->handle, WM_CHAR, c, 1);
    }

    void pointerMoved() override { mouse(WM_MOUSEMOVE, -1); }

    // The tables are indexed by the button's enum value, so their order must match it. A release
    // passes -1, which keeps it from activating a window or counting as a click.
    void buttonChanged(machine::MouseButton button, bool down) override {
        static const UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        static const UINT ups[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        mouse(down ? downs[int(button)] : ups[int(button)], down ? int(button) : -1);
    }

    // Only WS_VISIBLE is tested, so a minimized window with that style counts as well.
    bool programShowsWindow() const override {
        for (const Window* w : wm_.topLevelWindows())
            if (w->style & WS_VISIBLE) return true;
        return false;
    }

    // The wheel follows the keyboard target rather than the pointer. The signed delta fills the
    // high word, so -120 travels as 0xFF88, and the position stays in screen coordinates.
    void wheelTurned(int delta) override {
        Window* target = keyTarget();
        if (!target) return;
        const machine::Input& in = wm_.machine().input();
        wm_.post(target->handle, WM_MOUSEWHEEL, MAKEWPARAM(keyFlags(), static_cast<WORD>(delta)),
                 pointParam(in.x(), in.y()));
    }

private:
    // The active window stands in for a missing focus only while the application is active;
    // otherwise there is no target and the input is dropped.
    Window* keyTarget() {
        if (Window* f = wm_.find(wm_.focus())) return f;
        return wm_.applicationActive() ? wm_.find(wm_.active()) : nullptr;
    }

    WPARAM keyFlags() {
        const machine::Input& in = wm_.machine().input();
        WPARAM flags = 0;
        if (in.isDown(machine::MouseButton::Left)) flags |= MK_LBUTTON;
        if (in.isDown(machine::MouseButton::Right)) flags |= MK_RBUTTON;
        if (in.isDown(machine::MouseButton::Middle)) flags |= MK_MBUTTON;
        if (in.isDown(machine::dik::LShift) || in.isDown(machine::dik::RShift)) flags |= MK_SHIFT;
        if (in.isDown(machine::dik::LControl) || in.isDown(machine::dik::RControl))
            flags |= MK_CONTROL;
        return flags;
    }

    // msg is the client-area message; pressed is the button that went down (-1: none).
    void mouse(UINT msg, int pressed) {
        // The target is chosen in order: capture window, window of a frame drag, window under the
        // pointer. Only the last is hit-tested, sent WM_SETCURSOR and possibly activated; a
        // captured mouse is reported as client input wherever the pointer is.
        const machine::Input& in = wm_.machine().input();
        const POINT p{in.x(), in.y()};
        Window* target = wm_.find(wm_.capture());
        LRESULT hit = HTCLIENT;
        if (!target && (target = wm_.find(frameDrag_))) {
            // A press on a window's frame holds the mouse until the button comes up, so that
            // the move and size loops see every position, as the system tracks such drags.
            hit = frameDragPart_;
        } else if (!target) {
            target = windowAt(wm_, p);
            if (!target) return;
            // These messages are sent, not posted, because their answers decide what happens next.
            // The window procedure runs inside the call and may destroy the target, hence the
            // checks of alive further down.
            hit = wm_.send(target, WM_NCHITTEST, 0, pointParam(p.x, p.y));
            if (hit == HTNOWHERE || hit == HTTRANSPARENT || hit == HTERROR) return;
            wm_.send(target, WM_SETCURSOR, WPARAM(target->handle), MAKELPARAM(hit, msg));
            if (!target->alive) return;
            Window* top = wm_.topLevelOf(target);
            // Tested after WM_SETCURSOR, so a disabled top-level window still gets to set the
            // cursor but no mouse message is posted to it or its children.
            if (top->style & WS_DISABLED) return;
            // Only a press can activate, and only if the top-level window is not already active in
            // an active application. The target's answer decides two things separately: whether to
            // activate, and whether the press is eaten.
            if (pressed >= 0 && (top->handle != wm_.active() || !wm_.applicationActive())) {
                const LRESULT r =
                    wm_.send(target, WM_MOUSEACTIVATE, WPARAM(top->handle), MAKELPARAM(hit, msg));
                if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) wm_.activate(top, WA_CLICKACTIVE);
                if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT || !target->alive) return;
            }
        }
        // Must come before the drag test and the posting, since it may replace the message. The
        // drag test looks at pressed instead of msg, so a double click on a frame starts a drag
        // too.
        if (pressed >= 0) msg = doubleClick(target, msg, pressed, hit == HTCLIENT);
        if (pressed == int(machine::MouseButton::Left) && hit != HTCLIENT) {
            // The hit code is kept with the window, so later messages of the drag report the part
            // first pressed, even with the pointer elsewhere.
            frameDrag_ = target->handle;
            frameDragPart_ = hit;
        } else if (msg == WM_LBUTTONUP) {
            frameDrag_ = nullptr;
        }
        if (hit == HTCLIENT) {
            const POINT o = wm_.clientOrigin(target);
            wm_.post(target->handle, msg, keyFlags(), pointParam(p.x - o.x, p.y - o.y));
        } else {
            // The non-client messages run in the same order as the client ones, so a constant
            // shift converts them: WM_LBUTTONDOWN 0x201 becomes WM_NCLBUTTONDOWN 0xA1. They carry
            // the hit code and screen coordinates, where client messages carry key flags and
            // client coordinates.
            wm_.post(target->handle, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, WPARAM(hit),
                     pointParam(p.x, p.y));
        }
    }

    // A second press soon enough and near enough becomes a double click: always in the
    // non-client area, in the client area only for classes with CS_DBLCLKS.
    UINT doubleClick(Window* target, UINT msg, int button, bool client) {
        ClickMemory& last = wm_.clicks[button];
        const machine::Input& in = wm_.machine().input();
        const uint32_t now = wm_.machine().ms();
        const uint32_t limit =
            uint32_t(wm_.machine().profile().number("input.double_click_ms", 500));
        const bool wanted = !client || (target->cls && (target->cls->style & CS_DBLCLKS));
        // The subtraction is unsigned, so it stays right when the millisecond counter wraps. With
        // a limit of 500, presses at 1000 and 1500 pair, while 1000 and 1501 do not.
        if (wanted && last.armed && last.hwnd == target->handle && now - last.ms <= limit &&
            std::abs(in.x() - last.at.x) <= kDoubleClickDistance &&
            std::abs(in.y() - last.at.y) <= kDoubleClickDistance) {
            // Disarmed so that a third quick press is a plain one; it is stored and armed again,
            // and a fourth can then complete another double click.
            last.armed = false;
            // The distance from press to double click is 2 for all three buttons: 0x201 to 0x203,
            // 0x204 to 0x206, 0x207 to 0x209.
            return msg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
        }
        last = {target->handle, now, {in.x(), in.y()}, true};
        return msg;
    }

    WindowManager& wm_;
    // Kept as a handle, not a pointer: find gives null once the window is gone, and the drag then
    // ends by itself.
    HWND frameDrag_ = nullptr;
    LRESULT frameDragPart_ = HTNOWHERE;
};

// A point from "<x> <y> [in "<window>"]": client coordinates of the window, else the screen's.
POINT scriptPoint(const machine::ScriptLine& line, size_t first) {
    POINT p{int(line.numberAt(first)), int(line.numberAt(first + 1))};
    if (line.words.size() > first + 3 && line.words[first + 2] == "in") {
        const HWND hwnd = findWindowNamed(line.words[first + 3]);
        if (!hwnd)
            throw machine::ScriptError("there is no window " +
                                       machine::quoted(line.words[first + 3]));
        ClientToScreen(hwnd, &p);
    }
    return p;
}

// A missing word means the left button; any other unknown word is a script error.
machine::MouseButton scriptButton(const machine::ScriptLine& line, size_t at) {
    if (line.words.size() <= at) return machine::MouseButton::Left;
    const std::string& b = line.words[at];
    if (b == "right") return machine::MouseButton::Right;
    if (b == "middle") return machine::MouseButton::Middle;
    if (b == "left") return machine::MouseButton::Left;
    throw machine::ScriptError("a mouse button is left, right or middle, not '" + b + "'");
}

// Skips the optional window part. In click 10 20 right the button is word 3; in click 10 20 in
// "Main" right it is word 5.
size_t buttonWordAt(const machine::ScriptLine& line, size_t first) {
    return line.words.size() > first + 3 && line.words[first + 2] == "in" ? first + 4 : first + 2;
}

// Moves first, so that the presses are hit-tested at p. Each press is released before the next,
// and two at the same point can pair into a double click in doubleClick.
void clickAt(machine::Machine& m, POINT p, machine::MouseButton button, int times) {
    m.input().moveTo(p.x, p.y);
    for (int i = 0; i < times; ++i) {
        m.input().button(button, true);
        m.input().button(button, false);
    }
}

// mouse move <x> <y> [in "<window>"]
constexpr machine::Step g_mouseMove("mouse move",
                                    [](machine::Machine& m, const machine::ScriptLine& line,
                                       machine::StepState&) {
                                        const POINT p = scriptPoint(line, 2);
                                        m.input().moveTo(p.x, p.y);
                                        return machine::StepResult::Done;
                                    });

// click <x> <y> [in "<window>"] [left|right|middle]
constexpr machine::Step g_click("click", [](machine::Machine& m, const machine::ScriptLine& line,
                                            machine::StepState&) {
    clickAt(m, scriptPoint(line, 1), scriptButton(line, buttonWordAt(line, 1)), 1);
    return machine::StepResult::Done;
});

// dblclick <x> <y> [in "<window>"] [left|right|middle]
constexpr machine::Step g_dblclick("dblclick", [](machine::Machine& m,
                                                  const machine::ScriptLine& line,
                                                  machine::StepState&) {
    clickAt(m, scriptPoint(line, 1), scriptButton(line, buttonWordAt(line, 1)), 2);
    return machine::StepResult::Done;
});

// click control "<caption|Name|id>": a click in the middle of the control.
constexpr machine::Step g_clickControl("click control", [](machine::Machine& m,
                                                           const machine::ScriptLine& line,
                                                           machine::StepState&) {
    line.expectWords(3, "click control \"<caption|Name|id>\"");
    WindowManager& wm = WindowManager::get();
    Window* w = findNamedWindow(wm, line.words[2]);
    RECT r;
    // A window counts only if some of it can be seen. Otherwise namedControlPlace may supply the
    // rectangle, and only when that fails too does the step end in an error.
    if (w && !wm.visibleRegion(w, false).empty())
        r = wm.screenRect(w);
    else if (!namedControlPlace(line.words[2], r))
        throw machine::ScriptError("no control " + machine::quoted(line.words[2]) +
                                   " is on the screen");
    clickAt(m, {(r.left + r.right) / 2, (r.top + r.bottom) / 2}, machine::MouseButton::Left, 1);
    return machine::StepResult::Done;
});

} // namespace

void registerPointerSteps() {
    machine::registerProgramWindowSteps({g_mouseMove, g_click, g_dblclick, g_clickControl});
}

// The sink keeps a reference to wm, so the manager must outlive it.
std::unique_ptr<machine::InputSink> makeInputSink(WindowManager& wm) {
    return std::make_unique<UserInput>(wm);
}

} // namespace standin::user32

using standin::user32::WindowManager;

// Bit 15 tells whether the key is down, which makes the result negative, and bit 0 is the toggle
// state: a state byte of 0x81 gives 0x8001.
SHORT WINAPI GetKeyState(int nVirtKey) {
    const uint8_t state = WindowManager::get().keyState(nVirtKey);
    return SHORT(((state & 0x80) ? 0x8000 : 0) | (state & 1));
}

// Reads the machine's input directly instead of the manager's key state. Only bit 15 is ever set
// in the result.
SHORT WINAPI GetAsyncKeyState(int vKey) {
    const standin::machine::Input& in = WindowManager::get().machine().input();
    bool down = false;
    switch (vKey) {
    case VK_LBUTTON:
        down = in.isDown(standin::machine::MouseButton::Left);
        break;
    case VK_RBUTTON:
        down = in.isDown(standin::machine::MouseButton::Right);
        break;
    case VK_MBUTTON:
        down = in.isDown(standin::machine::MouseButton::Middle);
        break;
    case VK_LSHIFT:
        down = in.isDown(standin::machine::dik::LShift);
        break;
    case VK_RSHIFT:
        down = in.isDown(standin::machine::dik::RShift);
        break;
    case VK_LCONTROL:
        down = in.isDown(standin::machine::dik::LControl);
        break;
    case VK_RCONTROL:
        down = in.isDown(standin::machine::dik::RControl);
        break;
    case VK_LMENU:
        down = in.isDown(standin::machine::dik::LMenu);
        break;
    case VK_RMENU:
        down = in.isDown(standin::machine::dik::RMenu);
        break;
    default:
        // Several physical keys may share one virtual key, so the scan goes on until one that is
        // held is found.
        for (int dik = 1; dik < 256 && !down; ++dik) {
            const standin::machine::Key* k = standin::machine::keyByDik(uint8_t(dik));
            down = k && k->vk == vKey && in.isDown(uint8_t(dik));
        }
    }
    return SHORT(down ? 0x8000 : 0);
}

UINT WINAPI GetDoubleClickTime() {
    // The same setting and default as in doubleClick; the two must stay equal, or programs would
    // be told a limit that is not applied.
    return UINT(WindowManager::get().machine().profile().number("input.double_click_ms", 500));
}
