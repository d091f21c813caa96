// Drop-down list combo boxes: the selected item in a field with a button; the list drops below
// (a click on the field or the button, F4, Alt+Down) and the user commits an item by a click,
// Enter or F4, or cancels by Escape or a click elsewhere. While closed, the arrow keys and
// typed letters commit the next item at once. Every commit by the user sends CBN_SELENDOK,
// also for the item already selected (after CBN_SELCHANGE when the selection changed); a
// selection set by the program (CB_SETCURSEL) notifies nothing. The list is taken away before
// the parent hears of the commit, so the parent may refill the box from inside its
// notification.
#include "AreaDC.h"
#include "Controls.h"
#include "Draw.h"
#include "ListItems.h"
#include "ScrollBar.h"
#include "windows/WindowData.h"

#include <machine/Keys.h>
#include <machine/Machine.h>
#include <user32/WindowTree.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace standin::user32 {
namespace {

constexpr int kButtonWidth = 16;
constexpr int kMinimumRows = 1;

// State of one box, shared by its own procedure and that of its dropped list. A null list means
// closed, and most key and mouse handling branches on that: closed, moves change selected through
// commit; dropped, they change only highlighted, so a cancel has nothing to undo.
struct Combo {
    ListItems items;
    // -1 or a valid index: painting and WM_GETTEXT test only for >= 0 before they index the items
    // with it, so a change to the items has to adjust it too.
    int selected = -1;
    HFONT font = nullptr;
    bool focus = false;
    int droppedHeight = 0; // the list's height the control was made with
    HWND list = nullptr;   // the dropped list, while it shows
    int highlighted = -1;  // the item the dropped list marks
    // First item visible in the dropped list.
    int listTop = 0;
};

// Exists only for a dropped list's window. The combo handle leads comboListProc back to the Combo,
// which holds the items and the mark; only the scroll thumb's drag is kept here.
struct ComboList {
    HWND combo = nullptr;
    ThumbDrag thumb;
};

WindowData<Combo> g_combos;
WindowData<ComboList> g_lists;

// The 6 pixels are the 3 above and 3 below the field that paintCombo leaves out: a 13-pixel row
// gives a box 19 high, with a field from 3 to 16.
int closedHeight(HFONT font) {
    return rowHeightOf(font) + 6;
}

RECT clientOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// Keeps clear of the two-pixel sunken edge: in a client 100 wide and 19 high the button spans 82
// to 98 across and 2 to 17 down. In a very narrow box the left side stops at the client's.
RECT buttonOf(const RECT& client) {
    return {std::max<int>(client.left, client.right - 2 - kButtonWidth), client.top + 2,
            client.right - 2, client.bottom - 2};
}

// The parent may destroy the box while it handles a notification, and commit and cancel send
// several in a row, so the handle is checked before each one.
void notify(HWND combo, WORD code) {
    if (IsWindow(combo)) notifyParent(combo, code);
}

// The rows the dropped list shows at once.
int listRows(const Combo& c) {
    // Whole rows of the height asked for at creation, but no more than there are items: 101 pixels
    // at 13 a row give 7 rows, and 3 items then show 3. An empty list still gets one blank row.
    const int rows = std::max(kMinimumRows, c.droppedHeight / rowHeightOf(c.font));
    return std::max(1, std::min(rows, c.items.count()));
}

ScrollModel listModel(const Combo& c) {
    return {c.items.count(), listRows(c), c.listTop};
}

bool listHasScrollBar(const Combo& c) {
    return c.items.count() > listRows(c);
}

RECT listRowsArea(HWND list, const Combo& c) {
    const RECT r = clientOf(list);
    return listHasScrollBar(c) ? besideScrollBar(r) : r;
}

// Scrolls by the least that brings the mark into view: with 5 rows, top 2 and the mark on 9, the
// top becomes 5 and items 5 to 9 show. A mark of -1 moves nothing; the clamp also corrects a top
// left too far down.
void showHighlighted(Combo& c) {
    const int rows = listRows(c);
    if (c.highlighted >= 0 && c.highlighted < c.listTop) c.listTop = c.highlighted;
    if (c.highlighted >= c.listTop + rows) c.listTop = c.highlighted - rows + 1;
    c.listTop = std::clamp(c.listTop, 0, listModel(c).maxTop());
}

void drop(HWND hwnd, Combo& c) {
    if (c.list || !IsWindowEnabled(hwnd)) return;
    // Sent before anything is measured, so items the parent adds in its handler count towards the
    // list's height. The handler may also destroy the box, hence the check that follows.
    notify(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    // The 2 extra pixels are for the one-pixel WS_BORDER at top and bottom.
    const int height = listRows(c) * rowHeightOf(c.font) + 2;
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Below the box if it fits, else above: on a screen 600 high, a box from 560 to 579 with a
    // list of 67 would end at 646, so the list starts at 493. It is not placed above the screen's
    // top.
    const int top = r.bottom + height <= screenHeight ? r.bottom : std::max<int>(0, r.top - height);
    c.highlighted = c.selected;
    c.listTop = 0;
    showHighlighted(c);
    const HWND owner = topLevelOf(hwnd);
    // A popup rather than a child, so the parent's client area does not clip it. It is owned by
    // the top-level window and so stays in front of it.
    c.list =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kComboListClass, "", WS_POPUP | WS_BORDER,
                        r.left, top, r.right - r.left, height, owner, nullptr, nullptr, nullptr);
    if (!c.list) return;
    // Until this entry exists comboListProc passes messages to the default procedure, so it has to
    // be made before the list is shown and painted.
    g_lists.make(c.list)->combo = hwnd;
    // Shown without activation: the focus stays on the box, which goes on receiving the keys.
    // Taking the focus away would cancel the list through WM_KILLFOCUS.
    ShowWindow(c.list, SW_SHOWNA);
    UpdateWindow(c.list);
    // With the capture, presses outside the list reach listMouse as well, which is how a click
    // elsewhere closes it.
    SetCapture(c.list);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Takes the list away (without a notification).
void closeList(HWND hwnd, Combo& c) {
    if (!c.list) return;
    // Forgotten first: losing the capture then cancels nothing.
    const HWND list = c.list;
    c.list = nullptr;
    if (GetCapture() == list) ReleaseCapture();
    DestroyWindow(list);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The user committed index (-1: nothing to commit).
void commit(HWND hwnd, Combo& c, int index) {
    // Read first, because closeList clears c.list and CBN_CLOSEUP is due only if a list was
    // showing.
    const bool wasDropped = c.list != nullptr;
    closeList(hwnd, c);
    // Reached, for example, by F4 or Enter in a list with no item marked (-1). For the parent that
    // counts as a cancel, and the selection stays.
    if (index < 0 || index >= c.items.count()) {
        if (wasDropped) {
            notify(hwnd, CBN_SELENDCANCEL);
            notify(hwnd, CBN_CLOSEUP);
        }
        return;
    }
    const bool changed = index != c.selected;
    // Stored before the notifications, so a parent that asks for CB_GETCURSEL or the text in its
    // handler gets the new item.
    c.selected = index;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (changed) notify(hwnd, CBN_SELCHANGE);
    notify(hwnd, CBN_SELENDOK);
    if (wasDropped) notify(hwnd, CBN_CLOSEUP);
}

// Does nothing while closed, so callers such as WM_KILLFOCUS and WM_ENABLE need not test first and
// the parent gets no stray CBN_CLOSEUP.
void cancel(HWND hwnd, Combo& c) {
    if (!c.list) return;
    closeList(hwnd, c);
    notify(hwnd, CBN_SELENDCANCEL);
    notify(hwnd, CBN_CLOSEUP);
}

void highlight(Combo& c, int index) {
    if (c.items.count() == 0) return;
    c.highlighted = std::clamp(index, 0, c.items.count() - 1);
    showHighlighted(c);
    if (c.list) InvalidateRect(c.list, nullptr, FALSE);
}

// A key that moves through the items: in the dropped list the mark moves, else the selection
// is committed at once.
bool stepKey(HWND hwnd, Combo& c, WPARAM vk) {
    // May be -1. Down then gives 0, and Up gives -2, which the clamp below turns into 0, so either
    // key starts at the first item.
    const int at = c.list ? c.highlighted : c.selected;
    const int page = listRows(c);
    int to;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        to = at - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        to = at + 1;
        break;
    case VK_PRIOR:
        // Paging keeps one row of overlap: with 5 rows, Page Down goes from item 2 to 6, and Page
        // Up from 6 back to 2.
        to = at - page + 1;
        break;
    case VK_NEXT:
        to = at + page - 1;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = c.items.count() - 1;
        break;
    default:
        return false;
    }
    // A movement key counts as handled even without items. The return also protects the clamp,
    // whose upper bound would be -1, below its lower one.
    if (c.items.count() == 0) return true;
    to = std::clamp(to, 0, c.items.count() - 1);
    // While closed, a key that leads nowhere, such as Down on the last item, commits nothing and
    // so sends no notification.
    if (c.list)
        highlight(c, to);
    else if (to != c.selected)
        commit(hwnd, c, to);
    return true;
}

void paintCombo(HWND hwnd, const Combo& c) {
    PaintScope scope(hwnd, c.font);
    HDC dc = scope.dc();
    if (!dc) return;
    const RECT r = scope.client();
    const bool enabled = IsWindowEnabled(hwnd);
    fill(dc, r, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    edge(dc, r, Edge::Sunken);
    const RECT button = buttonOf(r);
    fill(dc, button, COLOR_BTNFACE);
    edge(dc, button, c.list ? Edge::Sunken : Edge::Raised);
    arrow(dc, button, true, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const RECT field{r.left + 3, r.top + 3, button.left - 1, r.bottom - 3};
    // The field is highlighted only while closed; once the list drops, the highlight belongs to
    // the marked row there.
    const bool lit = c.focus && !c.list && enabled;
    if (lit) fill(dc, field, COLOR_HIGHLIGHT);
    if (c.selected >= 0) {
        const RECT label{field.left + 2, field.top, field.right - 1, field.bottom};
        const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
        const std::string& s = c.items.at(size_t(c.selected)).text;
        if (enabled)
            text(dc, s, label, format, lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        else
            disabledText(dc, s, label, format);
    }
    if (lit) focusRect(dc, field);
}

void paintList(HWND list, const Combo& c) {
    PaintScope scope(list, c.font);
    if (!scope.dc()) return;
    paintRows(scope.dc(), listRowsArea(list, c), c.items, c.listTop, c.highlighted,
              rowHeightOf(c.font), false);
    if (listHasScrollBar(c))
        paintScrollBar(scope.dc(), scrollBarArea(scope.client()), listModel(c));
}

// The list's mouse messages, which it gets all of while it shows (capture).
void listMouse(HWND list, ComboList& l, Combo& c, UINT msg, POINT p) {
    const RECT client = clientOf(list);
    const RECT bar = scrollBarArea(client);
    const int rowHeight = rowHeightOf(c.font);
    if (msg == WM_MOUSEMOVE) {
        // During a thumb drag the rows under the mouse are ignored. Subtracting grab keeps the
        // thumb at the point where it was seized: pressed 6 pixels below its top and moved to y
        // 50, its top goes to 44.
        if (l.thumb.active) {
            c.listTop = topForThumb(bar, listModel(c), p.y - l.thumb.grab);
            InvalidateRect(list, nullptr, FALSE);
            return;
        }
        const int row = rowAt(listRowsArea(list, c), c.items, c.listTop, rowHeight, p);
        if (row >= 0 && row != c.highlighted) highlight(c, row);
        return;
    }
    // The release commits, not the press. The release of the click that opened the list arrives
    // here too, because of the capture; over the field it hits no row and leaves the list open.
    // Releases on the scroll bar also hit none, as the row area excludes it.
    if (msg == WM_LBUTTONUP) {
        if (l.thumb.active) {
            l.thumb.active = false;
            return;
        }
        const int row = rowAt(listRowsArea(list, c), c.items, c.listTop, rowHeight, p);
        if (row >= 0) commit(l.combo, c, row);
        return;
    }
    // A button went down.
    if (!sdk::contains(client, p)) {
        cancel(l.combo, c);
        return;
    }
    if (listHasScrollBar(c) && sdk::contains(bar, p)) {
        const ScrollModel model = listModel(c);
        const ScrollPart part = scrollHit(bar, model, p);
        if (part == ScrollPart::Thumb)
            l.thumb = {true, p.y - scrollThumb(bar, model).top};
        else
            c.listTop = scrolledTop(model, part);
        InvalidateRect(list, nullptr, FALSE);
        return;
    }
    const int row = rowAt(listRowsArea(list, c), c.items, c.listTop, rowHeight, p);
    if (row >= 0) highlight(c, row);
}

} // namespace

LRESULT CALLBACK comboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state is made on the first creation message, which then goes on to the default procedure
    // below so that creation continues. Messages that come before it find no state and get default
    // handling.
    if (msg == WM_NCCREATE) g_combos.make(hwnd);
    const auto c = g_combos.find(hwnd);
    if (!c) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        const int closed = closedHeight(c->font);
        // The height given at creation covers box and list together: 120 with 13-pixel rows leaves
        // 101 for the list, and the window itself shrinks to 19.
        c->droppedHeight = std::max(0, cs->cy - closed);
        SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, closed,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_NCDESTROY:
        // The list goes first, while the box's entry still exists: comboListProc needs that entry
        // to reach its own WM_NCDESTROY case and drop the list's state.
        closeList(hwnd, *c);
        g_combos.drop(hwnd);
        return 0;
    case WM_PAINT:
        paintCombo(hwnd, *c);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT: {
        c->font = HFONT(wParam);
        RECT r;
        GetWindowRect(hwnd, &r);
        // The closed height follows the font; the width stays. droppedHeight is kept too, so a
        // larger font means fewer rows in the list.
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, closedHeight(c->font),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_GETFONT:
        return LRESULT(c->font);
    case WM_GETDLGCODE:
        // With the list down the box claims all keys, so that a dialog does not take Enter for its
        // default button or Escape for its own cancel.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (c->list ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
        c->focus = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        c->focus = false;
        cancel(hwnd, *c);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
        if (!wParam) cancel(hwnd, *c);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        if (c->list)
            cancel(hwnd, *c);
        else
            drop(hwnd, *c);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_F4) {
            if (c->list)
                commit(hwnd, *c, c->highlighted);
            else
                drop(hwnd, *c);
            return 0;
        }
        if (c->list && wParam == VK_RETURN) {
            commit(hwnd, *c, c->highlighted);
            return 0;
        }
        if (c->list && wParam == VK_ESCAPE) {
            cancel(hwnd, *c);
            return 0;
        }
        stepKey(hwnd, *c, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        // Either arrow with Alt toggles: it opens a closed list and commits the marked item of an
        // open one.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (c->list)
                commit(hwnd, *c, c->highlighted);
            else
                drop(hwnd, *c);
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CHAR: {
        // Control characters and the space select nothing. Enter, Escape and Backspace also arrive
        // as characters after their WM_KEYDOWN and must not start a search.
        if (uint8_t(wParam) <= 0x20) return 0;
        const int next =
            c->items.nextStartingWith(c->list ? c->highlighted : c->selected, char(wParam));
        if (next < 0) return 0;
        if (c->list)
            highlight(*c, next);
        else
            commit(hwnd, *c, next);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One item per wheel message, whatever the size of the turn; up moves towards the first
        // item. The wheel is ignored while the list shows.
        if (!c->list) stepKey(hwnd, *c, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? VK_UP : VK_DOWN);
        return 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const int index = c->items.insert(msg == CB_ADDSTRING ? WPARAM(-1) : wParam,
                                          lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // Keeps the same item selected when one is inserted at or before it: with 2 selected, an
        // insert at 1 makes it 3. With nothing selected, -1 lies below a valid index and stays.
        if (c->selected >= index) ++c->selected;
        InvalidateRect(hwnd, nullptr, FALSE);
        if (c->list) InvalidateRect(c->list, nullptr, FALSE);
        return index;
    }
    case CB_DELETESTRING:
        if (!c->items.erase(wParam)) return CB_ERR;
        // Deleting the selected item leaves none selected; deleting an earlier one shifts the
        // index, so 4 becomes 3 when item 2 goes. This precedes cancel, whose notifications let
        // the parent query the box.
        if (c->selected == int(wParam))
            c->selected = -1;
        else if (c->selected > int(wParam))
            --c->selected;
        cancel(hwnd, *c);
        InvalidateRect(hwnd, nullptr, FALSE);
        return c->items.count();
    case CB_RESETCONTENT:
        // Closed before the items go, so the parent's handlers still find the old contents and
        // selection.
        cancel(hwnd, *c);
        c->items.clear();
        c->selected = -1;
        c->highlighted = -1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_SETCURSEL:
        // An invalid index, -1 included, clears the selection, and the -1 returned equals CB_ERR.
        c->selected = c->items.valid(wParam) ? int(wParam) : -1;
        InvalidateRect(hwnd, nullptr, FALSE);
        return c->selected;
    case CB_GETCURSEL:
        return c->selected;
    case CB_GETCOUNT:
        return c->items.count();
    case CB_GETLBTEXT:
        return c->items.copyText(wParam, lParam);
    case CB_GETLBTEXTLEN:
        return c->items.valid(wParam) ? LRESULT(c->items.at(wParam).text.size()) : CB_ERR;
    case CB_GETITEMDATA:
        return c->items.valid(wParam) ? c->items.at(wParam).data : CB_ERR;
    case CB_SETITEMDATA:
        if (!c->items.valid(wParam)) return CB_ERR;
        c->items.at(wParam).data = lParam;
        return CB_OKAY;
    case CB_FINDSTRINGEXACT:
        return c->items.findExact(wParam, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
    case CB_SHOWDROPDOWN:
        if (wParam)
            drop(hwnd, *c);
        else
            closeList(hwnd, *c);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->list ? TRUE : FALSE;
    case WM_GETTEXT:
        return copyText(c->selected >= 0 ? c->items.at(size_t(c->selected)).text : "", wParam,
                        lParam);
    case WM_GETTEXTLENGTH:
        return c->selected >= 0 ? LRESULT(c->items.at(size_t(c->selected)).text.size()) : 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK comboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto l = g_lists.find(hwnd);
    const auto c = l ? g_combos.find(l->combo) : nullptr;
    if (!l || !c) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        g_lists.drop(hwnd);
        return 0;
    case WM_PAINT:
        paintList(hwnd, *c);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // A click in the list must not activate it: the box would lose the focus and cancel the
        // list before the release could commit.
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        // The second press of a quick pair comes as a double-click; treated as a plain press, it
        // still works on, say, the scroll bar's arrows.
        listMouse(hwnd, *l, *c, msg == WM_LBUTTONDBLCLK ? WM_LBUTTONDOWN : msg, mousePoint(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the list goes away, nothing chosen.
        if (HWND(lParam) != hwnd && c->list == hwnd) cancel(l->combo, *c);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

namespace {

void pressKey(machine::Machine& m, const char* name) {
    const machine::Key* key = machine::keyByName(name);
    m.input().key(key->dik, true);
    m.input().key(key->dik, false);
}

// select "<combo>" "<item>": the user drops the combo box's list (a click on it), moves the
// mark to the item with the arrow keys and commits it with Enter; the step ends when the list
// has gone again.
constexpr machine::Step g_select("select", [](machine::Machine& m, const machine::ScriptLine& line,
                                              machine::StepState& state) {
    line.expectWords(3, "select \"<combo>\" \"<item>\"");
    const HWND hwnd = findWindowNamed(line.words[1]);
    char name[32] = "";
    if (hwnd) GetClassNameA(hwnd, name, int(sizeof name));
    const auto c = hwnd && strcasecmp(name, "COMBOBOX") == 0 ? g_combos.find(hwnd) : nullptr;
    if (!c) throw machine::ScriptError("there is no combo box " + machine::quoted(line.words[1]));
    // The step runs again after each Wait, and state.data carries the phase between runs. Being
    // empty marks the first run, which checks the box and clicks it.
    enum Phase { Dropping = 1, Committing };
    if (!state.data.has_value()) {
        if (!IsWindowEnabled(hwnd) || visibleRegion(hwnd, WindowArea::Whole).empty())
            throw machine::ScriptError("the combo box " + machine::quoted(line.words[1]) +
                                       " cannot be used now");
        if (!c->list) {
            RECT r;
            GetWindowRect(hwnd, &r);
            m.input().moveTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            m.input().button(machine::MouseButton::Left, true);
            m.input().button(machine::MouseButton::Left, false);
        }
        state.data = Dropping;
        return machine::StepResult::Wait;
    }
    if (std::any_cast<Phase>(state.data) == Committing)
        return c->list ? machine::StepResult::Wait : machine::StepResult::Done;
    // Keys go to the window with the focus, so none are sent until the click has both dropped the
    // list and focused the box.
    if (!c->list || GetFocus() != hwnd) return machine::StepResult::Wait;
    int index = -1;
    for (int i = 0; i < c->items.count() && index < 0; ++i)
        if (c->items.at(size_t(i)).text == line.words[2]) index = i;
    // Only if no text equals the word exactly does the search behind CB_FINDSTRINGEXACT decide.
    // Among equal texts the loop above takes the first.
    if (index < 0) index = c->items.findExact(WPARAM(-1), line.words[2]);
    if (index < 0)
        throw machine::ScriptError("the combo box " + machine::quoted(line.words[1]) +
                                   " has no item " + machine::quoted(line.words[2]));
    // One key press per row between mark and item: from no mark (-1) to item 2 takes three Downs,
    // from 5 to 3 two Ups. At most one of the two loops has anything to do.
    for (int at = c->highlighted; at < index; ++at) pressKey(m, "Down");
    for (int at = c->highlighted; at > index; --at) pressKey(m, "Up");
    pressKey(m, "Enter");
    state.data = Committing;
    return machine::StepResult::Wait;
});

} // namespace

void registerComboBoxSteps() {
    machine::registerProgramWindowSteps({g_select});
}

} // namespace standin::user32
