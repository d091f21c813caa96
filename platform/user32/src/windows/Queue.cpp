// The message queue of the program's one thread: posted and input messages first in, first
// out, then WM_QUIT, then WM_PAINT while a window has an update region, then WM_TIMER of due
// timers. Sent messages call the window procedure at once.
#include "WindowManager.h"
#include "Start.h"

#include <machine/Keys.h>

#include <algorithm>

namespace standin::user32 {
namespace {

// Shorter periods are raised to this, so a timer set with 0 cannot be due again at the very moment
// it is taken.
constexpr uint32_t kMinimumTimerMs = 10;

bool inRange(UINT message, UINT low, UINT high) {
    // Both limits 0 means no filter; otherwise both ends are included.
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

bool isKeyMessage(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

bool isMouseMessage(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}

// Searches depth first, a parent before its children, so that a child paints over what its parent
// has drawn. A hidden or minimised window cuts off everything below it.
Window* paintable(WindowManager& wm, Window* w, HWND filter) {
    if (!(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) return nullptr;
    if (!w->isDesktop && !w->update.empty() && (!filter || w->handle == filter)) return w;
    for (Window* c : w->children)
        if (Window* found = paintable(wm, c, filter)) return found;
    return nullptr;
}

// The key code tells the left key from the right one. Anything other than the right key's code, 0
// included, counts as left, and keys that have no sides give 0.
uint8_t sideKey(uint8_t vk, uint8_t dik) {
    switch (vk) {
    case VK_SHIFT:
        return dik == machine::dik::RShift ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return dik == machine::dik::RControl ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return dik == machine::dik::RMenu ? VK_RMENU : VK_LMENU;
    default:
        return 0;
    }
}

} // namespace

// The filter has three forms: null takes messages for any window, HWND(-1) only those without a
// window, and a window handle those of that window and its descendants. A handle that names no
// window finds nothing. With remove false the queue, the timers and the key state stay untouched.
bool WindowManager::takeMessage(MSG* out, HWND filter, UINT low, UINT high, bool remove) {
    Window* filterWindow = filter && filter != HWND(-1) ? find(filter) : nullptr;
    if (filter && filter != HWND(-1) && !filterWindow) return false;
    auto forWindow = [&](HWND h) {
        if (!filter) return true;
        if (filter == HWND(-1)) return h == nullptr;
        if (h == filter) return true;
        const Window* w = find(h);
        return w && isAncestor(filterWindow, w);
    };
    // The oldest posted message that passes both filters is taken, even if others that fail them
    // stand before it.
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!inRange(it->message, low, high) || !forWindow(it->hwnd)) continue;
        *out = *it;
        if (remove) {
            posted_.erase(it);
            // The key state changes when a message is taken, not when it is posted, so the program
            // sees the keys as they were at that point of the queue. Looking without removing must
            // not change it.
            noteInputTaken(*out);
        }
        return true;
    }
    const machine::Input& input = machine_.input();
    // Quit, paint and timer messages are not stored but made on request, so they carry the present
    // time and mouse position.
    const MSG stamp{nullptr, 0, 0, 0, machine_.ms(), {input.x(), input.y()}};
    // WM_QUIT is a flag, not a queue entry, so posted messages that match the filter go first,
    // even those posted after PostQuitMessage. It disregards the window filter but obeys the
    // message range.
    if (quitPosted_ && inRange(WM_QUIT, low, high)) {
        *out = stamp;
        out->message = WM_QUIT;
        out->wParam = WPARAM(quitCode_);
        if (remove) quitPosted_ = false;
        return true;
    }
    if (inRange(WM_PAINT, low, high)) {
        Window* root = filterWindow ? filterWindow : desktop_;
        // The search looks only at root and below, so shown checks the windows above a filter
        // window. The desktop is let through without that check.
        if (Window* w =
                shown(root) || root == desktop_ ? paintable(*this, root, nullptr) : nullptr) {
            // With the filter HWND(-1) the search still starts at the desktop and may find a
            // window; this test rejects it.
            if (forWindow(w->handle)) {
                *out = stamp;
                out->hwnd = w->handle;
                out->message = WM_PAINT;
                // The update region is left alone even when remove is set. The same window is
                // offered again until BeginPaint or a validation empties its region.
                return true;
            }
        }
    }
    if (inRange(WM_TIMER, low, high)) {
        const uint64_t now = machine_.clock().nowUs();
        Timer* due = nullptr;
        // Among the due timers the one waiting longest goes first; on a tie it is the one earlier
        // in the list.
        for (Timer& t : timers_)
            if (t.dueUs <= now && forWindow(t.hwnd) && (!due || t.dueUs < due->dueUs)) due = &t;
        if (due) {
            *out = stamp;
            out->hwnd = due->hwnd;
            out->message = WM_TIMER;
            out->wParam = due->id;
            out->lParam = reinterpret_cast<LPARAM>(due->proc);
            // The next due time counts from now, not from the missed one, so late periods do not
            // pile up. A 20 ms timer due at 50 ms and taken at 95 ms gives one message and is next
            // due at 115 ms.
            if (remove) due->dueUs = now + uint64_t(due->periodMs) * 1000;
            return true;
        }
    }
    return false;
}

// 0 means that there is no timer at all. A timer already overdue yields a time in the past.
uint64_t WindowManager::nextTimerDueUs() const {
    uint64_t next = 0;
    for (const Timer& t : timers_)
        if (next == 0 || t.dueUs < next) next = t.dueUs;
    return next;
}

bool WindowManager::idle() {
    MSG m;
    return !takeMessage(&m, nullptr, 0, 0, false);
}

// Time and mouse position are recorded on posting, so a message that waits keeps the values of its
// own moment.
void WindowManager::post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const machine::Input& input = machine_.input();
    posted_.push_back({hwnd, msg, wParam, lParam, machine_.ms(), {input.x(), input.y()}});
}

void WindowManager::noteInputTaken(const MSG& msg) {
    // Character messages fall within the key range but press or release nothing, so they must not
    // touch the key state.
    if (isKeyMessage(msg.message) && msg.message != WM_CHAR && msg.message != WM_SYSCHAR &&
        msg.message != WM_DEADCHAR && msg.message != WM_SYSDEADCHAR) {
        const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        // Bits 16 to 22 hold the scan code, and the extended bit 24 moves down to bit 7. For an
        // lParam of 0x011D0000 the parts are 0x1D and 0x80, giving 0x9D, the right Control key.
        const uint8_t dik = uint8_t(((msg.lParam >> 16) & 0x7F) | ((msg.lParam >> 17) & 0x80));
        auto set = [&](uint8_t vk) {
            // Bit 0x80 means held and bit 1 is the toggle. The toggle flips only when the key was
            // up before, so auto-repeat of a held Caps Lock does not switch it back and forth.
            if (down && !(keyState_[vk] & 0x80)) keyState_[vk] ^= 1; // toggles on each press
            keyState_[vk] = uint8_t((keyState_[vk] & 1) | (down ? 0x80 : 0));
        };
        const uint8_t vk = uint8_t(msg.wParam);
        if (const uint8_t side = sideKey(vk, dik)) {
            set(side);
            // The right-hand virtual key codes directly follow the left-hand ones, hence the + 1.
            // The plain key counts as held while either side is, so releasing one Shift with the
            // other still down keeps VK_SHIFT down.
            const uint8_t left = sideKey(vk, 0), right = uint8_t(left + 1);
            const bool either = (keyState_[left] | keyState_[right]) & 0x80;
            keyState_[vk] = uint8_t((keyState_[vk] & 1) | (either ? 0x80 : 0));
        } else {
            set(vk);
        }
    } else if (isMouseMessage(msg.message) && msg.message != WM_MOUSEWHEEL) {
        // Mouse messages carry the state of all three buttons in wParam, so the state is copied
        // from there instead of being worked out from up and down messages.
        auto button = [&](uint8_t vk, WPARAM flag) {
            keyState_[vk] = uint8_t((keyState_[vk] & 1) | ((msg.wParam & flag) ? 0x80 : 0));
        };
        button(VK_LBUTTON, MK_LBUTTON);
        button(VK_RBUTTON, MK_RBUTTON);
        button(VK_MBUTTON, MK_MBUTTON);
    }
}

namespace {

// wait idle: no message waits, no window needs painting, no timer is due.
constexpr machine::Step g_waitIdle("wait idle", [](machine::Machine&, const machine::ScriptLine&,
                                                   machine::StepState&) {
    return WindowManager::get().idle() ? machine::StepResult::Done : machine::StepResult::Wait;
});

// query-end-session: the session is to end. Every top-level window is asked; when all agree
// they hear that it ends and the run ends with 0, else that it goes on.
constexpr machine::Step g_queryEndSession("query-end-session", [](machine::Machine& m,
                                                                  const machine::ScriptLine&,
                                                                  machine::StepState&) {
    WindowManager& wm = WindowManager::get();
    const auto windows = wm.topLevelWindows();
    bool agreed = true;
    // The first refusal ends the asking, so the windows after it never get the question. All of
    // them still receive WM_ENDSESSION below.
    for (Window* w : windows)
        if (wm.send(w, WM_QUERYENDSESSION, 0, 0) == 0) {
            agreed = false;
            wm.record("query-end-session refused by " + wm.describe(w));
            break;
        }
    for (Window* w : windows) wm.send(w, WM_ENDSESSION, agreed ? TRUE : FALSE, 0);
    // The run ends only after every window has been told, so their WM_ENDSESSION handlers can
    // still do their work.
    if (agreed) m.automation().terminate(0, "the session ended");
    return machine::StepResult::Done;
});

} // namespace

void registerQueueSteps() {
    machine::registerProgramWindowSteps({g_waitIdle, g_queryEndSession});
}

} // namespace standin::user32

using standin::user32::Timer;
using standin::user32::Window;
using standin::user32::WindowManager;

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax,
                         UINT wRemoveMsg) {
    WindowManager& wm = WindowManager::get();
    standin::machine::Machine& m = wm.machine();
    m.chargeLoopTurn();
    m.poll();
    // The message goes into a local first, so lpMsg may be null; with PM_REMOVE the message is
    // then taken and dropped.
    MSG msg;
    if (!wm.takeMessage(&msg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0))
        return FALSE;
    if (lpMsg) *lpMsg = msg;
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    WindowManager& wm = WindowManager::get();
    standin::machine::Machine& m = wm.machine();
    m.chargeLoopTurn();
    for (;;) {
        m.poll();
        MSG msg;
        if (wm.takeMessage(&msg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) {
            if (lpMsg) *lpMsg = msg;
            // The result is FALSE for WM_QUIT alone, which is what ends the usual message loop.
            return msg.message != WM_QUIT;
        }
        // The wait is given the time the next timer falls due, 0 for none. When idle returns
        // false, the automation is told which call is stuck.
        if (!m.idle(wm.nextTimerDueUs())) m.automation().stall("GetMessageA");
    }
}

BOOL WINAPI WaitMessage() {
    WindowManager& wm = WindowManager::get();
    standin::machine::Machine& m = wm.machine();
    for (;;) {
        m.poll();
        // The message is only looked at and stays in place for the next PeekMessageA or
        // GetMessageA.
        if (!wm.idle()) return TRUE;
        if (!m.idle(wm.nextTimerDueUs())) m.automation().stall("WaitMessage");
    }
}

// Key releases and character messages return TRUE without producing anything, as do key presses
// that have no character.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    if (!lpMsg || lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) return FALSE;
    if (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) return TRUE;
    WindowManager& wm = WindowManager::get();
    const uint8_t dik = uint8_t(((lpMsg->lParam >> 16) & 0x7F) | ((lpMsg->lParam >> 17) & 0x80));
    const standin::machine::Key* key = standin::machine::keyByDik(dik);
    // The virtual key is the fallback when lParam carries no known key code, as in a message the
    // program made up itself.
    if (!key) key = standin::machine::keyByVirtualKey(uint8_t(lpMsg->wParam));
    if (!key) return TRUE;
    const bool shift = wm.keyState(VK_SHIFT) & 0x80;
    const bool control = wm.keyState(VK_CONTROL) & 0x80;
    const bool capsLock = wm.keyState(VK_CAPITAL) & 1;
    const bool alt = lpMsg->message == WM_SYSKEYDOWN;
    const bool letter = key->vk >= 'A' && key->vk <= 'Z';
    int c = 0;
    if (control && !alt) {
        if (letter)
            c = key->vk - 'A' + 1;
        else if (key->vk == VK_RETURN)
            c = '\n';
        else if (key->vk == VK_BACK)
            c = 0x7F;
        else if (key->vk == VK_ESCAPE)
            c = 0x1B;
    } else {
        // Shift and Caps Lock cancel each other out, but Caps Lock counts for letters only. With
        // Caps Lock on, the A key gives its shifted character, Shift+A the plain one, and the 1
        // key still the plain one.
        c = uint8_t(shift != (letter && capsLock) ? key->shifted : key->plain);
    }
    if (c == 0) return TRUE;
    // Printable characters come from the host's text input when it gives them.
    if (c >= 0x20 && c != 0x7F && wm.machine().input().charactersFromText()) return TRUE;
    const standin::machine::Input& input = wm.machine().input();
    // The character goes to the front of the queue, so it is the next posted message after its key
    // press, ahead of keys already waiting. At the back, fast typing would separate the two.
    wm.posted().push_front({lpMsg->hwnd,
                            UINT(alt ? WM_SYSCHAR : WM_CHAR),
                            WPARAM(c),
                            lpMsg->lParam,
                            wm.machine().ms(),
                            {input.x(), input.y()}});
    return TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg) return 0;
    WindowManager& wm = WindowManager::get();
    // takeMessage puts the timer's callback into lParam. When there is one, it is called directly
    // and the window procedure does not see the message.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam,
                                                   wm.machine().ms());
        return 0;
    }
    return wm.send(wm.find(lpMsg->hwnd), lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                               LPARAM lParam) {
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    WindowManager& wm = WindowManager::get();
    if (hWnd == HWND_BROADCAST) {
        for (Window* w : wm.topLevelWindows()) wm.post(w->handle, Msg, wParam, lParam);
        return TRUE;
    }
    // A null window is accepted: such a message belongs to the thread and is what the filter
    // HWND(-1) looks for.
    if (hWnd && !wm.find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    wm.post(hWnd, Msg, wParam, lParam);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    WindowManager& wm = WindowManager::get();
    if (hWnd == HWND_BROADCAST) {
        // The windows are listed before the first send, since the procedures called may open or
        // close windows. A broadcast has no single result, so it returns 0.
        const auto windows = wm.topLevelWindows();
        for (Window* w : windows) wm.send(w, Msg, wParam, lParam);
        return 0;
    }
    Window* w = wm.find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return wm.send(w, Msg, wParam, lParam);
}

void WINAPI PostQuitMessage(int nExitCode) {
    WindowManager::get().postQuit(nExitCode);
}

LONG WINAPI GetMessageTime() {
    return LONG(WindowManager::get().machine().ms());
}

DWORD WINAPI GetMessagePos() {
    const standin::machine::Input& input = WindowManager::get().machine().input();
    return DWORD(MAKELONG(input.x(), input.y()));
}

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    WindowManager& wm = WindowManager::get();
    if (hWnd && !wm.find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto& timers = wm.timers();
    if (!hWnd) {
        // A thread timer gets an identifier of its own.
        nIDEvent = 0x7FF0;
        while (std::any_of(timers.begin(), timers.end(),
                           [&](const Timer& t) { return !t.hwnd && t.id == nIDEvent; }))
            ++nIDEvent;
    }
    const uint32_t period = std::max<uint32_t>(uElapse, standin::user32::kMinimumTimerMs);
    const uint64_t due = wm.machine().clock().nowUs() + uint64_t(period) * 1000;
    // A window and id name one timer. Setting it again replaces period, callback and due time, so
    // the wait starts afresh and no second timer appears.
    auto it = std::find_if(timers.begin(), timers.end(),
                           [&](const Timer& t) { return t.hwnd == hWnd && t.id == nIDEvent; });
    if (it != timers.end())
        *it = Timer{hWnd, nIDEvent, period, due, lpTimerFunc};
    else
        timers.push_back(Timer{hWnd, nIDEvent, period, due, lpTimerFunc});
    wm.machine().record("timer", "set " + std::to_string(uintptr_t(hWnd)) + " " +
                                     std::to_string(nIDEvent) + " " + std::to_string(period));
    // 0 is the sign of failure, so a window's timer with id 0 reports 1. It is still stored, sent
    // and killed under 0.
    return nIDEvent ? nIDEvent : 1;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    WindowManager& wm = WindowManager::get();
    auto& timers = wm.timers();
    const auto before = timers.size();
    std::erase_if(timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
    // An unchanged count means that no timer had this window and id.
    if (timers.size() == before) {
        SetLastError(ERROR_TIMER_NOT_FOUND);
        return FALSE;
    }
    wm.machine().record("timer",
                        "kill " + std::to_string(uintptr_t(hWnd)) + " " + std::to_string(uIDEvent));
    return TRUE;
}
