// The menu loop: a click on the menu bar, Alt or F10 alone, or Alt with a mnemonic starts it.
// The window hears WM_ENTERMENULOOP and WM_INITMENU, and WM_INITMENUPOPUP before each pop-up
// opens. The arrows move along the bar and down the pop-up, Enter and the mnemonics choose,
// Escape steps back, a click chooses or (elsewhere) ends it; grayed items cannot be chosen.
// At the end the window hears WM_EXITMENULOOP, and then a chosen command arrives as a posted
// WM_COMMAND.
#include "controls/AreaDC.h"
#include "controls/Controls.h"
#include "controls/Draw.h"
#include "controls/LabelText.h"
#include "dialogs/ModalLoop.h"
#include "MenuBar.h"
#include "Menus.h"

#include <machine/Machine.h>
#include <user32/WindowRegion.h>
#include <user32/WindowTree.h>

#include <algorithm>
#include <strings.h>

namespace standin::user32 {
namespace {

// layoutPopup reserves these widths and paintPopup draws into them, so both must follow a change.
constexpr int kCheckColumn = 18;
constexpr int kRightMargin = 16;
constexpr int kKeyGap = 24;
constexpr int kSeparatorHeight = 8;

// The state of one menu loop, kept on trackMenuBar's stack. An index of -1 means that nothing is
// marked. popupRects runs parallel to the pop-up menu's items.
struct Tracking {
    HWND owner = nullptr;
    HMENU bar = nullptr;
    int barItem = -1;
    bool open = false;
    HWND popupWindow = nullptr;
    HMENU popup = nullptr;
    int popupItem = -1;
    std::vector<RECT> popupRects; // client coordinates of the pop-up window
    // done ends the loop; chosen says that it ended with a command, held in command.
    bool done = false;
    bool chosen = false;
    UINT command = 0;
};

// Set only while a loop runs, so it also tells that one is running. Painting, the pop-up's window
// procedure and the script step reach the loop's state through it.
Tracking* g_tracking = nullptr;
// Lets the script step notice that a loop has ended, even when it ended between two of the step's
// turns.
uint64_t g_loopsEnded = 0;

int itemHeight() {
    return lineHeight(nullptr) + 6;
}

const Menu* barMenu(const Tracking& t) {
    return menuOf(t.bar);
}

int barCount(const Tracking& t) {
    const Menu* m = barMenu(t);
    return m ? int(m->items.size()) : 0;
}

// The pop-up's items laid out top to bottom, and its size.
SIZE layoutPopup(Tracking& t) {
    // Cleared first, so a menu that no longer exists leaves no rectangles of an earlier pop-up.
    t.popupRects.clear();
    const Menu* m = menuOf(t.popup);
    if (!m) return {0, 0};
    const TextMeasure measure(nullptr);
    int labels = 0, keys = 0;
    for (const MenuItem& item : m->items) {
        labels = std::max(labels, measure.width(plainText(item.text)));
        keys = std::max(keys, measure.width(keyNameOf(item.text)));
    }
    // Labels 80 wide and key names 40 wide give 2 + 18 + 80 + 64 + 16 + 2 = 182. Without any key
    // names the gap goes too, leaving 118.
    const int width = 2 + kCheckColumn + labels + (keys ? kKeyGap + keys : 0) + kRightMargin + 2;
    int y = 2;
    for (const MenuItem& item : m->items) {
        const int h = item.separator ? kSeparatorHeight : itemHeight();
        t.popupRects.push_back({2, y, width - 2, y + h});
        y += h;
    }
    return {width, y + 2};
}

// Forgets the pop-up but keeps the bar item marked, and does not repaint the bar; callers do that
// where it is needed. Calling it with nothing open changes nothing.
void closePopup(Tracking& t) {
    if (t.popupWindow) DestroyWindow(t.popupWindow);
    t.popupWindow = nullptr;
    t.popup = nullptr;
    t.popupItem = -1;
    t.open = false;
}

// The next item of the pop-up (step +1 or -1) that is not a separator, wrapping.
int nextPopupItem(const Tracking& t, int from, int step) {
    const Menu* m = menuOf(t.popup);
    if (!m || m->items.empty()) return -1;
    const int n = int(m->items.size());
    int at = from;
    for (int i = 0; i < n; ++i) {
        // From -1 a step down starts at the first item and a step up at the last. With four items,
        // up from 0 gives (0 - 1 + 4) % 4 = 3. After n tries every item was looked at, so a menu
        // of separators alone gives -1. Grayed items are not skipped: they can be marked, just not
        // chosen.
        at = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
        if (!m->items[size_t(at)].separator) return at;
    }
    return -1;
}

// Only records the command and ends the loop; trackMenuBar posts it afterwards. An item that
// cannot be chosen leaves the loop running.
void choose(Tracking& t, const MenuItem& item) {
    if (!choosable(item)) return;
    t.chosen = true;
    t.command = item.id;
    t.done = true;
}

// The mark is stored before the repaint because the painting reads it back through barMarkOf.
void markBar(Tracking& t, int item) {
    t.barItem = item;
    repaintMenuBar(t.owner);
}

// Opens the pop-up of the marked bar item (a command on the bar itself is chosen instead).
void openPopup(Tracking& t, bool selectFirst) {
    closePopup(t);
    const Menu* m = barMenu(t);
    if (!m || t.barItem < 0 || t.barItem >= int(m->items.size())) return;
    const MenuItem& item = m->items[size_t(t.barItem)];
    // From the keyboard a command on the bar is chosen at once. The mouse passes selectFirst as
    // false, and mouse() chooses the command when the button is released.
    if (!item.popup) {
        if (selectFirst) choose(t, item);
        return;
    }
    if (item.state & (MF_GRAYED | MF_DISABLED)) return;
    // The handler of WM_INITMENUPOPUP may change the menu, so the handle is copied before the
    // message and item is not used after it.
    const HMENU popup = item.popup;
    SendMessageA(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                 MAKELPARAM(t.barItem, FALSE));
    // The handler may also have destroyed the window, and then there is nothing left to track.
    if (!IsWindow(t.owner)) {
        t.done = true;
        return;
    }
    t.popup = popup;
    t.open = true;
    // Measured only after WM_INITMENUPOPUP, so that items the program changed there are laid out
    // as they are now.
    const SIZE size = layoutPopup(t);
    const RECT bar = menuBarRect(t.owner);
    const auto rects = menuBarItems(t.bar, bar);
    const RECT at = rects[size_t(t.barItem)];
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Shifted left to stay on the screen: an item at 600 with a pop-up 100 wide on a screen of 640
    // gives 540.
    const int x = std::max(0, std::min<int>(at.left, screenWidth - size.cx));
    // Below the bar when it fits, else above it. With the item's bottom at 460, a height of 50 and
    // a screen of 480, the end would be 511, so it goes above.
    const int y = at.bottom + 1 + size.cy <= screenHeight ? at.bottom + 1
                                                          : std::max<int>(0, at.top - size.cy);
    // Created hidden and shown once popupWindow is set, because menuPopupProc paints only the
    // window stored there.
    t.popupWindow = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuPopupClass, "", WS_POPUP,
                                    x, y, size.cx, size.cy, t.owner, nullptr, nullptr, nullptr);
    if (t.popupWindow) {
        // SW_SHOWNA leaves the owner the active window.
        ShowWindow(t.popupWindow, SW_SHOWNA);
        UpdateWindow(t.popupWindow);
    }
    t.popupItem = selectFirst ? nextPopupItem(t, -1, 1) : -1;
    repaintMenuBar(t.owner);
}

void repaintPopup(const Tracking& t) {
    if (t.popupWindow) InvalidateRect(t.popupWindow, nullptr, FALSE);
}

void markPopupItem(Tracking& t, int item) {
    // Mouse moves within one item come here again and again; they cost no repaint.
    if (item == t.popupItem) return;
    t.popupItem = item;
    repaintPopup(t);
}

// The rectangles are in client coordinates, so the screen point is converted first. The pop-up's
// edge belongs to no item and gives -1.
int popupItemAt(const Tracking& t, POINT screen) {
    if (!t.popupWindow) return -1;
    POINT p = screen;
    ScreenToClient(t.popupWindow, &p);
    for (size_t i = 0; i < t.popupRects.size(); ++i)
        if (sdk::contains(t.popupRects[i], p)) return int(i);
    return -1;
}

// Tests the whole window with its edge, so that a press on the edge does not count as one outside
// the menu.
bool overPopup(const Tracking& t, POINT screen) {
    if (!t.popupWindow) return false;
    RECT r;
    GetWindowRect(t.popupWindow, &r);
    return sdk::contains(r, screen);
}

int barItemAt(const Tracking& t, POINT screen) {
    const auto rects = menuBarItems(t.bar, menuBarRect(t.owner));
    for (size_t i = 0; i < rects.size(); ++i)
        if (sdk::contains(rects[i], screen)) return int(i);
    return -1;
}

void pressKey(Tracking& t, WPARAM vk) {
    const int n = barCount(t);
    switch (vk) {
    case VK_MENU:
    case VK_F10:
        t.done = true;
        break;
    case VK_ESCAPE:
        // The first Escape closes the pop-up and leaves the bar item marked; the next one ends the
        // loop.
        if (t.open) {
            closePopup(t);
            repaintMenuBar(t.owner);
        } else {
            t.done = true;
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (n == 0) break;
        // Adding n - 1 is a step back without a negative remainder: with three items, left from 0
        // gives 2 and right from 2 gives 0. An unmarked bar counts as item 0.
        markBar(t, ((t.barItem < 0 ? 0 : t.barItem) + (vk == VK_LEFT ? n - 1 : 1)) % n);
        if (t.open) openPopup(t, true);
        break;
    case VK_DOWN:
        if (!t.open)
            openPopup(t, true);
        else
            markPopupItem(t, nextPopupItem(t, t.popupItem, 1));
        break;
    case VK_UP:
        if (t.open) markPopupItem(t, nextPopupItem(t, t.popupItem, -1));
        break;
    case VK_RETURN:
        // With the pop-up closed, Enter opens it or chooses a command that sits on the bar itself.
        // With it open and nothing marked, Enter does nothing.
        if (!t.open) {
            openPopup(t, true);
        } else if (const Menu* m = menuOf(t.popup); m && t.popupItem >= 0) {
            choose(t, m->items[size_t(t.popupItem)]);
        }
        break;
    default:
        break;
    }
}

void mnemonic(Tracking& t, char c) {
    c = char(std::tolower((unsigned char)c));
    // While a pop-up is open only its own items are searched, not the bar. The first match wins,
    // and a grayed one is marked but keeps the loop running.
    if (t.open) {
        const Menu* m = menuOf(t.popup);
        for (size_t i = 0; m && i < m->items.size(); ++i)
            if (!m->items[i].separator && mnemonicOf(m->items[i].text) == c) {
                markPopupItem(t, int(i));
                choose(t, m->items[i]);
                return;
            }
        return;
    }
    const Menu* bar = barMenu(t);
    for (size_t i = 0; bar && i < bar->items.size(); ++i)
        if (mnemonicOf(bar->items[i].text) == c) {
            markBar(t, int(i));
            openPopup(t, true);
            return;
        }
}

void mouse(Tracking& t, UINT msg, POINT screen) {
    // The bar lies outside the client area, so its presses come as non-client messages. A quick
    // second press arrives as a double click and must count as a press too.
    const bool down = msg == WM_LBUTTONDOWN || msg == WM_NCLBUTTONDOWN || msg == WM_RBUTTONDOWN ||
                      msg == WM_NCRBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
                      msg == WM_NCLBUTTONDBLCLK;
    const bool up = msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP;
    const int onBar = barItemAt(t, screen);
    if (onBar >= 0) {
        const Menu* bar = barMenu(t);
        const bool command = bar && !bar->items[size_t(onBar)].popup;
        // Pressing the bar item whose pop-up is open closes the menu.
        if (down && onBar == t.barItem && t.open) {
            t.done = true;
        } else if (down || (msg == WM_MOUSEMOVE && t.open && onBar != t.barItem)) {
            markBar(t, onBar);
            // A command on the bar needs the release on the item that the press marked.
            openPopup(t, false);
        } else if (up && command && onBar == t.barItem) {
            choose(t, bar->items[size_t(onBar)]);
        }
        return;
    }
    if (overPopup(t, screen)) {
        const int item = popupItemAt(t, screen);
        const Menu* m = menuOf(t.popup);
        const bool usable = m && item >= 0 && !m->items[size_t(item)].separator;
        // Over a separator or the edge the mark goes away.
        markPopupItem(t, usable ? item : -1);
        // Choosing on release lets the user press on the bar, drag down and let go on an item.
        if (up && usable) choose(t, m->items[size_t(item)]);
        return;
    }
    // Only a press outside ends the loop; letting go there after opening the menu leaves it open.
    if (down) t.done = true;
}

bool isMouse(UINT msg) {
    return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
           (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

void paintPopup(HWND hwnd, const Tracking& t) {
    PaintScope scope(hwnd, nullptr);
    HDC dc = scope.dc();
    if (!dc) return;
    fill(dc, scope.client(), COLOR_MENU);
    edge(dc, scope.client(), Edge::Raised);
    const Menu* m = menuOf(t.popup);
    if (!m) return;
    // Bounded by both lists, since the program may have changed the menu after it was laid out.
    for (size_t i = 0; i < m->items.size() && i < t.popupRects.size(); ++i) {
        const MenuItem& item = m->items[i];
        const RECT& r = t.popupRects[i];
        if (item.separator) {
            // A separator from 2 to 10 gets its etched line from 5 to 7.
            const int y = (r.top + r.bottom) / 2 - 1;
            edge(dc, {r.left + 1, y, r.right - 1, y + 2}, Edge::Etched);
            continue;
        }
        const bool marked = int(i) == t.popupItem;
        const bool grayed = item.state & (MF_GRAYED | MF_DISABLED);
        if (marked) fill(dc, r, COLOR_HIGHLIGHT);
        const int ink = marked ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
        if (item.state & MF_CHECKED)
            checkMark(dc, {r.left, r.top, r.left + kCheckColumn, r.bottom},
                      grayed ? COLOR_GRAYTEXT : ink);
        // Label and key name share this rectangle, one aligned left and one right; the width
        // chosen in layoutPopup keeps them apart.
        const RECT label{r.left + kCheckColumn, r.top, r.right - kRightMargin, r.bottom};
        const std::string name(labelOf(item.text)), keyName(keyNameOf(item.text));
        const UINT left = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
        const UINT right = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        if (grayed && !marked) {
            disabledText(dc, name, label, left);
            disabledText(dc, keyName, label, right);
        } else {
            const int colour = grayed ? COLOR_GRAYTEXT : ink;
            text(dc, name, label, left, colour);
            text(dc, keyName, label, right, colour);
        }
    }
}

// Runs the loop until it ends; the result tells the command chosen.
void runMenuLoop(Tracking& t, bool fromMouse, POINT at, WPARAM key) {
    // A click marks the item under it, a key goes to the mnemonics, and Alt or F10 alone marks the
    // first item without opening it.
    if (fromMouse)
        markBar(t, barItemAt(t, at));
    else if (key)
        mnemonic(t, char(key));
    else
        markBar(t, barCount(t) > 0 ? 0 : -1);
    // The click or key met no bar item, so no loop runs; trackMenuBar still sends its closing
    // messages.
    if (t.barItem < 0) return;
    if (fromMouse) openPopup(t, false);
    MSG msg;
    // A dispatched message may destroy the owner, so it is checked on each turn.
    while (!t.done && IsWindow(t.owner)) {
        const ModalTurn turn = nextModalTurn(msg);
        if (turn == ModalTurn::NobodyCanAnswer) return; // nobody can go on with the menu
        if (turn == ModalTurn::Waited) continue;
        // nextModalTurn has removed the message, so it is posted again for the program's own loop
        // to end on.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (isMouse(msg.message)) {
            // msg.pt is in screen coordinates for client and non-client messages alike, unlike
            // lParam.
            mouse(t, msg.message, msg.pt);
            continue;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // The character this makes comes in a later turn as WM_CHAR or WM_SYSCHAR and goes to
            // mnemonic().
            TranslateMessage(&msg);
            pressKey(t, msg.wParam);
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            mnemonic(t, char(msg.wParam));
            break;
        // Releases are dropped, so letting go of Alt does not reach the owner's window procedure.
        case WM_KEYUP:
        case WM_SYSKEYUP:
            break;
        default:
            // Painting, timers and the rest go on while the menu is open.
            DispatchMessageA(&msg);
        }
    }
}

} // namespace

BarMark barMarkOf(HWND hwnd) {
    if (!g_tracking || g_tracking->owner != hwnd) return {};
    return {g_tracking->barItem, g_tracking->open};
}

void trackMenuBar(HWND hwnd, HMENU menu, bool fromMouse, POINT at, WPARAM key) {
    // Messages dispatched by a running loop can lead here again; a second loop is not started.
    if (g_tracking || !menuOf(menu)) return;
    SendMessageA(hwnd, WM_ENTERMENULOOP, FALSE, 0);
    SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // Either handler may have destroyed the window.
    if (!IsWindow(hwnd)) return;
    Tracking t;
    t.owner = hwnd;
    t.bar = menu;
    {
        // The loop's state goes away with it, also when a failed script step ends the run.
        struct Scope {
            Tracking& t;
            explicit Scope(Tracking& tracking) : t(tracking) {
                g_tracking = &t;
                // The capture brings mouse messages to the owner while the pointer is outside it,
                // so a press elsewhere can end the loop.
                SetCapture(t.owner);
            }
            ~Scope() {
                ++g_loopsEnded;
                closePopup(t);
                t.barItem = -1;
                g_tracking = nullptr;
                // Released only if the owner still holds it; something else may have taken the
                // capture meanwhile.
                if (GetCapture() == t.owner) ReleaseCapture();
            }
        } scope(t);
        runMenuLoop(t, fromMouse, at, key);
    }
    if (!IsWindow(hwnd)) return;
    // By now g_tracking is null, so the bar is drawn without a mark.
    repaintMenuBar(hwnd);
    SendMessageA(hwnd, WM_EXITMENULOOP, FALSE, 0);
    if (t.chosen) {
        machine::Machine::current().record("menu", "command " + std::to_string(t.command));
        // Posted, not sent: the program gets the command from its own message loop, after
        // WM_EXITMENULOOP. High word 0 marks it as coming from a menu.
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(t.command, 0), 0);
    }
}

LRESULT CALLBACK menuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        // Other windows of this class, or one whose loop is over, have no items to draw and get
        // the default handling.
        if (g_tracking && g_tracking->popupWindow == hwnd) {
            paintPopup(hwnd, *g_tracking);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        // Reports the background as erased; paintPopup fills the whole client area itself, which
        // avoids flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        // A click on the pop-up must not take the activation from the owner.
        return MA_NOACTIVATE;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

namespace {

// Splits at '>' and trims spaces: "File > Save As..." gives "File" and "Save As...". The result
// has at least one part, which is empty for an empty path.
std::vector<std::string> menuPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = path.find('>', start);
        std::string part =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!part.empty() && part.front() == ' ') part.erase(part.begin());
        while (!part.empty() && part.back() == ' ') part.pop_back();
        parts.push_back(part);
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Gives the position of the first item whose shown text equals the name, skipping separators, or
// -1. The lengths are compared first because strncasecmp looks only at that many characters.
int itemNamed(HMENU menu, const std::string& name) {
    const Menu* m = menuOf(menu);
    for (size_t i = 0; m && i < m->items.size(); ++i) {
        const std::string text = plainText(m->items[i].text);
        if (!m->items[i].separator && text.size() == name.size() &&
            strncasecmp(text.data(), name.data(), name.size()) == 0)
            return int(i);
    }
    return -1;
}

// The window whose menu the script means: the active one, else the first shown one with a menu.
HWND windowWithMenu() {
    if (const HWND active = GetActiveWindow(); active && GetMenu(active)) return active;
    for (const WindowInfo& w : windowTree())
        if (!w.parent && w.visible && GetMenu(w.hwnd)) return w.hwnd;
    return nullptr;
}

// Goes through the machine's input, so the program meets the click as it would a user's.
void clickAt(machine::Machine& m, const RECT& r) {
    m.input().moveTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    m.input().button(machine::MouseButton::Left, true);
    m.input().button(machine::MouseButton::Left, false);
}

// What the step remembers between its turns, kept in state.data from the click on the bar onwards.
struct MenuStep {
    HWND hwnd;
    int barItem;
    uint64_t loopsBefore;
    bool chosen; // the item was clicked: the step ends with the loop
};

// menu "File>Save As...": the user clicks the item on the menu bar, then the item of its
// pop-up menu (texts as shown, without '&' and the key's name, compared without regard to
// case); the step ends when the menu loop has. A grayed item fails the step.
constexpr machine::Step g_menu("menu", [](machine::Machine& m, const machine::ScriptLine& line,
                                          machine::StepState& state) {
    line.expectWords(2, "menu \"<bar item>[><item>]\"");
    const std::vector<std::string> path = menuPath(line.words[1]);
    if (path.size() > 2) throw machine::ScriptError("menus here are one level deep");
    // The first turn has no data yet: it finds the bar item, clicks it and waits. Later turns look
    // for the pop-up and click in it.
    if (!state.data.has_value()) {
        if (g_tracking) throw machine::ScriptError("a menu is open already");
        const HWND hwnd = windowWithMenu();
        if (!hwnd) throw machine::ScriptError("no window with a menu is shown");
        const HMENU bar = GetMenu(hwnd);
        const int index = itemNamed(bar, path[0]);
        if (index < 0)
            throw machine::ScriptError("the menu bar has no " + machine::quoted(path[0]));
        const RECT r = menuBarItems(bar, menuBarRect(hwnd))[size_t(index)];
        bool shown = false;
        // One visible piece of the item is enough; an item wholly covered or off the screen fails
        // the step.
        for (const RECT& v : visibleRegion(hwnd, WindowArea::Whole)) {
            RECT part;
            shown = shown || IntersectRect(&part, &v, &r);
        }
        if (!shown) throw machine::ScriptError("the menu bar is not on the screen");
        const MenuItem* item = itemOf(bar, UINT(index), MF_BYPOSITION);
        // A single name makes the bar item itself the target, so its state is checked before the
        // click.
        if (path.size() == 1 && !choosable(*item))
            throw machine::ScriptError("the menu item " + machine::quoted(path[0]) + " is grayed");
        clickAt(m, r);
        state.data = MenuStep{hwnd, index, g_loopsEnded, path.size() == 1};
        return machine::StepResult::Wait;
    }
    auto& step = std::any_cast<MenuStep&>(state.data);
    // Nothing is left to click; the step is done once the count of ended loops has risen.
    if (step.chosen)
        return g_loopsEnded > step.loopsBefore ? machine::StepResult::Done
                                               : machine::StepResult::Wait;
    const Tracking* t = g_tracking;
    // The loop needs turns of its own to take the click, so the step waits until this window's
    // loop shows the pop-up of the clicked item.
    if (!t || t->owner != step.hwnd || !t->open || t->barItem != step.barItem || !t->popupWindow)
        return machine::StepResult::Wait;
    const int index = itemNamed(t->popup, path[1]);
    if (index < 0)
        throw machine::ScriptError("the menu " + machine::quoted(path[0]) + " has no " +
                                   machine::quoted(path[1]));
    if (!choosable(*itemOf(t->popup, UINT(index), MF_BYPOSITION)))
        throw machine::ScriptError("the menu item " + machine::quoted(line.words[1]) +
                                   " is grayed");
    // The rectangles are relative to the pop-up window and the click needs screen coordinates.
    RECT r = t->popupRects[size_t(index)];
    POINT origin{0, 0};
    ClientToScreen(t->popupWindow, &origin);
    OffsetRect(&r, origin.x, origin.y);
    clickAt(m, r);
    step.chosen = true;
    return machine::StepResult::Wait;
});

} // namespace

void registerMenuSteps() {
    machine::registerProgramWindowSteps({g_menu});
}

} // namespace standin::user32
