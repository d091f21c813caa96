// List boxes: a column of items, one selected, scrolled by a bar (WS_VSCROLL) when they do not
// all fit. The mouse and the arrow, page, Home and End keys select; with LBS_NOTIFY a change of
// selection by the user sends LBN_SELCHANGE and a double click LBN_DBLCLK.
#include "AreaDC.h"
#include "Controls.h"
#include "Draw.h"
#include "ListItems.h"
#include "ScrollBar.h"
#include "windows/WindowData.h"

#include <algorithm>

namespace standin::user32 {
namespace {

constexpr int kWheelRows = 3;

// One list box's state. selected is -1 for no selection; top is the first row shown and goes
// through setTop, which keeps it within 0 ... maxTop.
struct ListBox {
    ListItems items;
    int selected = -1;
    int top = 0;
    HFONT font = nullptr;
    bool focus = false;
    bool tracking = false; // the mouse holds the selection
    ThumbDrag thumb;
};

// State by window: made at WM_NCCREATE, dropped at WM_NCDESTROY. listBoxProc leaves messages
// outside that span to DefWindowProcA.
WindowData<ListBox> g_lists;

RECT clientOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// Whole rows only, so a row cut off at the bottom does not count: 100 pixels with 18-pixel rows
// give 5. At least 1, so that a very low window still has a page to scroll by.
int pageOf(HWND hwnd, const ListBox& l) {
    const RECT r = clientOf(hwnd);
    return std::max(1, int(r.bottom - r.top) / rowHeightOf(l.font));
}

// Depends on the item count as well as the style, so adding or deleting an item can make the bar
// come or go and change the width left for the rows.
bool showsScrollBar(HWND hwnd, const ListBox& l) {
    return (GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL) && l.items.count() > pageOf(hwnd, l);
}

RECT rowsArea(HWND hwnd, const ListBox& l) {
    const RECT r = clientOf(hwnd);
    return showsScrollBar(hwnd, l) ? besideScrollBar(r) : r;
}

ScrollModel modelOf(HWND hwnd, const ListBox& l) {
    return {l.items.count(), pageOf(hwnd, l), l.top};
}

// Clamps top and repaints only when it changed. Callers may pass a position beyond either end.
void setTop(HWND hwnd, ListBox& l, int top) {
    top = std::clamp(top, 0, modelOf(hwnd, l).maxTop());
    if (top == l.top) return;
    l.top = top;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Scrolls as little as possible: up until index is the first row, or down until it is the last
// whole one. With a page of 5 and top 0, index 7 gives top 3.
void showItem(HWND hwnd, ListBox& l, int index) {
    if (index < 0) return;
    const int page = pageOf(hwnd, l);
    if (index < l.top) setTop(hwnd, l, index);
    if (index >= l.top + page) setTop(hwnd, l, index - page + 1);
}

// The user chose index: selected and shown, LBN_SELCHANGE when it changed.
void choose(HWND hwnd, ListBox& l, int index) {
    index = std::clamp(index, 0, l.items.count() - 1);
    if (l.items.count() == 0 || index == l.selected) return;
    l.selected = index;
    showItem(hwnd, l, index);
    InvalidateRect(hwnd, nullptr, FALSE);
    // Sent last, so a parent that answers with LB_GETCURSEL already gets the new selection.
    if (GetWindowLongA(hwnd, GWL_STYLE) & LBS_NOTIFY) notifyParent(hwnd, LBN_SELCHANGE);
}

void paint(HWND hwnd, const ListBox& l) {
    PaintScope scope(hwnd, l.font);
    if (!scope.dc()) return;
    paintRows(scope.dc(), rowsArea(hwnd, l), l.items, l.top, l.selected, rowHeightOf(l.font),
              l.focus);
    if (showsScrollBar(hwnd, l))
        paintScrollBar(scope.dc(), scrollBarArea(scope.client()), modelOf(hwnd, l));
}

// The bar is tried before the rows. A press on the thumb or on a row captures the mouse, so that
// WM_MOUSEMOVE keeps arriving when the pointer leaves the window; arrows and track scroll once per
// press.
void mouseDown(HWND hwnd, ListBox& l, POINT p, bool dbl) {
    SetFocus(hwnd);
    if (showsScrollBar(hwnd, l)) {
        const RECT bar = scrollBarArea(clientOf(hwnd));
        const ScrollModel model = modelOf(hwnd, l);
        const ScrollPart part = scrollHit(bar, model, p);
        if (part == ScrollPart::Thumb) {
            // grab is the pointer's distance below the thumb's top, taken off again at each move
            // so the thumb does not jump: pressed at 46 on a thumb that starts at 40 it is 6, and
            // a move to 66 puts the thumb's top at 60.
            l.thumb = {true, p.y - scrollThumb(bar, model).top};
            SetCapture(hwnd);
            return;
        }
        // A press on the bar that hits no part also ends here; scrolledTop then leaves top as it
        // is.
        if (sdk::contains(bar, p)) {
            setTop(hwnd, l, scrolledTop(model, part));
            return;
        }
    }
    const int index = rowAt(rowsArea(hwnd, l), l.items, l.top, rowHeightOf(l.font), p);
    if (index < 0) return;
    choose(hwnd, l, index);
    // The first click has already selected the row, so choose is usually silent here and only
    // LBN_DBLCLK goes out. Returning now avoids capturing the mouse after the parent has acted on
    // it. Without LBS_NOTIFY the second press tracks like the first.
    if (dbl && (GetWindowLongA(hwnd, GWL_STYLE) & LBS_NOTIFY)) {
        notifyParent(hwnd, LBN_DBLCLK);
        return;
    }
    l.tracking = true;
    SetCapture(hwnd);
}

// Only computes the target; choose clamps it to the items, scrolls and notifies. With nothing
// selected (-1), Down gives 0 and Up gives -2, which is clamped to 0.
void key(HWND hwnd, ListBox& l, WPARAM vk) {
    const int page = pageOf(hwnd, l);
    const int at = l.selected;
    switch (vk) {
    case VK_UP:
        choose(hwnd, l, at - 1);
        break;
    case VK_DOWN:
        choose(hwnd, l, at + 1);
        break;
    case VK_PRIOR:
        // A page step is one row less than the page, so one row stays in common: with a page of 5,
        // Page Down goes from 10 to 14.
        choose(hwnd, l, at - page + 1);
        break;
    case VK_NEXT:
        choose(hwnd, l, at + page - 1);
        break;
    case VK_HOME:
        choose(hwnd, l, 0);
        break;
    case VK_END:
        choose(hwnd, l, l.items.count() - 1);
        break;
    default:
        break;
    }
}

} // namespace

LRESULT CALLBACK listBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) g_lists.make(hwnd);
    const auto l = g_lists.find(hwnd);
    if (!l) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Messages common to the controls are tried first; a result here ends the message before the
    // switch sees it.
    if (const auto shared = sharedControlMessage(hwnd, msg, wParam, lParam, l->font, false))
        return *shared;
    switch (msg) {
    case WM_NCDESTROY:
        g_lists.drop(hwnd);
        return 0;
    case WM_PAINT:
        paint(hwnd, *l);
        return 0;
    case WM_ERASEBKGND:
        // Says the background is done: paint fills the rows and the bar itself, and erasing first
        // would flicker.
        return 1;
    case WM_GETDLGCODE:
        // Makes a dialog leave the arrow keys and characters to the list instead of using them to
        // move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        l->focus = msg == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        mouseDown(hwnd, *l, mousePoint(lParam), msg == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE: {
        const POINT p = mousePoint(lParam);
        if (l->thumb.active) {
            const RECT bar = scrollBarArea(clientOf(hwnd));
            setTop(hwnd, *l, topForThumb(bar, modelOf(hwnd, *l), p.y - l->thumb.grab));
        } else if (l->tracking) {
            const int index = rowAt(rowsArea(hwnd, *l), l->items, l->top, rowHeightOf(l->font), p);
            // Outside the rows rowAt gives -1 and the selection stays on the last row passed.
            if (index >= 0) choose(hwnd, *l, index);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        // The flags are not cleared here: ReleaseCapture brings WM_CAPTURECHANGED, which clears
        // both, and the same path serves when another window takes the capture.
        if (l->tracking || l->thumb.active) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        l->tracking = false;
        l->thumb.active = false;
        return 0;
    case WM_KEYDOWN:
        key(hwnd, *l, wParam);
        return 0;
    case WM_CHAR:
        // Control characters and the space do not search.
        if (uint8_t(wParam) > 0x20)
            choose(hwnd, *l, l->items.nextStartingWith(l->selected, char(wParam)));
        return 0;
    case WM_MOUSEWHEEL:
        // One notch is WHEEL_DELTA, so a delta of -120 moves top down by 3 rows. Multiplying
        // before dividing lets a smaller delta count: 40 still gives one row.
        setTop(hwnd, *l, l->top - GET_WHEEL_DELTA_WPARAM(wParam) * kWheelRows / WHEEL_DELTA);
        return 0;
    case WM_VSCROLL:
        setTop(hwnd, *l, topForRequest(modelOf(hwnd, *l), LOWORD(wParam), SHORT(HIWORD(wParam))));
        return 0;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        // WPARAM(-1) lies past the end, which insert takes as an append.
        const int index = l->items.insert(msg == LB_ADDSTRING ? WPARAM(-1) : wParam,
                                          lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // Keeps the same item selected when one goes in at or before it: with 3 selected, an
        // insertion at 2 makes it 4.
        if (l->selected >= index) ++l->selected;
        InvalidateRect(hwnd, nullptr, FALSE);
        return index;
    }
    case LB_DELETESTRING:
        if (!l->items.erase(wParam)) return LB_ERR;
        // Deleting the selected item leaves none selected; deleting one before it shifts the index
        // down. No LBN_SELCHANGE is sent.
        if (l->selected == int(wParam))
            l->selected = -1;
        else if (l->selected > int(wParam))
            --l->selected;
        // Clamps the old top again, now that there is an item less: with a page of 5 and top 5,
        // going from 10 items to 9 brings top to 4.
        setTop(hwnd, *l, l->top);
        InvalidateRect(hwnd, nullptr, FALSE);
        return l->items.count();
    case LB_RESETCONTENT:
        l->items.clear();
        l->selected = -1;
        l->top = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case LB_SETCURSEL:
        // An index of -1 is huge as a WPARAM, so it lands here too: it clears the selection and
        // still returns LB_ERR. Unlike choose, this message does not notify the parent.
        if (!l->items.valid(wParam)) {
            l->selected = -1;
            InvalidateRect(hwnd, nullptr, FALSE);
            return LB_ERR;
        }
        l->selected = int(wParam);
        showItem(hwnd, *l, l->selected);
        InvalidateRect(hwnd, nullptr, FALSE);
        return l->selected;
    case LB_GETCURSEL:
        return l->selected;
    case LB_GETCOUNT:
        return l->items.count();
    case LB_GETTEXT:
        return l->items.copyText(wParam, lParam);
    case LB_GETTEXTLEN:
        return l->items.valid(wParam) ? LRESULT(l->items.at(wParam).text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return l->items.valid(wParam) ? l->items.at(wParam).data : LB_ERR;
    case LB_SETITEMDATA:
        if (!l->items.valid(wParam)) return LB_ERR;
        l->items.at(wParam).data = lParam;
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return l->top;
    case LB_SETTOPINDEX:
        if (!l->items.valid(wParam)) return LB_ERR;
        // setTop may stop earlier, since the last page stays full; the answer is LB_OKAY even
        // then.
        setTop(hwnd, *l, int(wParam));
        return LB_OKAY;
    case LB_GETITEMHEIGHT:
        return rowHeightOf(l->font);
    case LB_FINDSTRINGEXACT:
        return l->items.findExact(wParam, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace standin::user32
