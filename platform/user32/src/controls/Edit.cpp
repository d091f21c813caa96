// Edit controls, single- and multi-line: typing replaces the selection, Backspace and Delete
// remove, Enter breaks the line (multi-line), the arrows, Home, End and the page keys move the
// caret (with Shift they select), the mouse places the caret and drags a selection. A
// multi-line edit with WS_VSCROLL has a scroll bar; the caret is always kept in view. Every
// change by the user sends EN_CHANGE.
#include "AreaDC.h"
#include "Controls.h"
#include "Draw.h"
#include "EditText.h"
#include "ScrollBar.h"
#include "windows/WindowData.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace standin::user32 {
namespace {

// Pixels left free on each side of the lines; textArea takes them off after the scroll bar's
// strip.
constexpr int kMargin = 2;
constexpr int kWheelLines = 3;

// State of one edit window. The text is optional because its line mode is known only from the
// creation styles; WM_NCCREATE fills it as soon as the state is made, and the handlers rely on it
// being there.
struct Edit {
    std::optional<EditText> text;
    HFONT font = nullptr;
    bool focus = false;
    bool modified = false;
    bool selecting = false; // the mouse drags a selection
    ThumbDrag thumb;
    int firstLine = 0;
    int scrollX = 0;  // pixels of the lines hidden at the left
    int wantedX = -1; // the column Up and Down keep to, in pixels (-1: the caret's)
};

WindowData<Edit> g_edits;

DWORD styleOf(HWND hwnd) {
    return DWORD(GetWindowLongA(hwnd, GWL_STYLE));
}

bool multiLine(HWND hwnd) {
    return styleOf(hwnd) & ES_MULTILINE;
}

bool hasScrollBar(HWND hwnd) {
    return (styleOf(hwnd) & (ES_MULTILINE | WS_VSCROLL)) == (ES_MULTILINE | WS_VSCROLL);
}

RECT clientOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// Where the lines go.
RECT textArea(HWND hwnd) {
    RECT r = clientOf(hwnd);
    if (hasScrollBar(hwnd)) r = besideScrollBar(r);
    InflateRect(&r, -kMargin, -kMargin);
    // The margins can turn a small client area inside out: 3 pixels wide gives left 2 and right 1.
    // Pulling right and bottom back keeps width and height from going negative.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

// Counts whole lines only, and at least one so that paging still moves in a very low window. An
// area 50 pixels high with 16-pixel lines gives 50 / 16 = 3.
int visibleLines(HWND hwnd, const TextMeasure& m) {
    const RECT r = textArea(hwnd);
    return std::max(1, int(r.bottom - r.top) / std::max(1, m.height()));
}

ScrollModel scrollModel(HWND hwnd, const Edit& e, const TextMeasure& m) {
    return {e.text->lineCount(), visibleLines(hwnd, m), e.firstLine};
}

// The line's top in client coordinates, for a single-line edit centred vertically.
int lineTop(HWND hwnd, const Edit& e, const TextMeasure& m, int line) {
    const RECT r = textArea(hwnd);
    if (!multiLine(hwnd)) return r.top + std::max(0, int(r.bottom - r.top) - m.height()) / 2;
    return r.top + (line - e.firstLine) * m.height();
}

int caretX(const Edit& e, const TextMeasure& m, size_t position) {
    const int line = e.text->lineOf(position);
    const std::string_view s = e.text->lineText(line);
    return m.width(s.substr(0, position - e.text->lineStart(line)));
}

// The text position at a client point.
size_t positionAt(HWND hwnd, const Edit& e, const TextMeasure& m, POINT p) {
    const RECT r = textArea(hwnd);
    int line = 0;
    if (multiLine(hwnd)) {
        const int offset = p.y - r.top;
        // A point above the area must give the line before the first one: plain division would
        // round -5 / 16 to 0 and a drag upwards could not scroll. Below the area the quotient can
        // run past the page, and the clamp stops it at the last line.
        line = e.firstLine + (offset < 0 ? -1 : offset / std::max(1, m.height()));
        line = std::clamp(line, 0, e.text->lineCount() - 1);
    }
    const std::string_view s = e.text->lineText(line);
    return e.text->lineStart(line) + m.columnAt(s, p.x - r.left + e.scrollX);
}

void keepCaretInView(HWND hwnd, Edit& e, const TextMeasure& m) {
    const int line = e.text->lineOf(e.text->caret());
    if (multiLine(hwnd)) {
        const int page = visibleLines(hwnd, m);
        if (line < e.firstLine) e.firstLine = line;
        if (line >= e.firstLine + page) e.firstLine = line - page + 1;
        // Leaves no empty rows under the last line while there are lines to fill them, as after a
        // deletion, and brings back a firstLine that a page key pushed out of range.
        e.firstLine = std::clamp(e.firstLine, 0, std::max(0, e.text->lineCount() - page));
    }
    const RECT r = textArea(hwnd);
    const int width = r.right - r.left;
    const int x = caretX(e, m, e.text->caret());
    // When the caret leaves at a side, the text jumps by a third of the width more, so that the
    // next few characters need no further scrolling. With width 90 and scrollX 100, a caret at 50
    // gives 50 - 30 = 20, and one at 250 gives 250 - 90 + 30 = 190.
    if (x < e.scrollX) e.scrollX = std::max(0, x - width / 3);
    if (x > e.scrollX + width - 1) e.scrollX = x - width + width / 3;
}

// For changes of the text. The view and modified are brought up to date before EN_CHANGE goes out,
// so a parent that queries the edit while handling it sees the new state.
void changed(HWND hwnd, Edit& e, bool byUser) {
    const TextMeasure m(e.font);
    keepCaretInView(hwnd, e, m);
    InvalidateRect(hwnd, nullptr, FALSE);
    if (byUser) {
        e.modified = true;
        notifyParent(hwnd, EN_CHANGE);
    }
}

void moved(HWND hwnd, Edit& e) {
    const TextMeasure m(e.font);
    keepCaretInView(hwnd, e, m);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void paintLine(HDC dc, const Edit& e, const TextMeasure& m, int line, int x, int y) {
    const std::string_view s = e.text->lineText(line);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    TextOutA(dc, x, y, s.data(), int(s.size()));
    const size_t start = e.text->lineStart(line);
    // The selection is clamped to this line and made relative to it. For a line at 10 with 5
    // characters and a selection of 12 to 30, from is 2, to is 5, and endSelected is true because
    // 30 > 15.
    const size_t from = std::clamp(e.text->selectionStart(), start, start + s.size()) - start;
    const size_t to = std::clamp(e.text->selectionEnd(), start, start + s.size()) - start;
    // The line end counts as a selected character when the selection goes on past it.
    const bool endSelected =
        e.text->selectionStart() <= start + s.size() && e.text->selectionEnd() > start + s.size();
    // An empty line inside a selection has equal ends here, yet still gets a bar one space wide.
    if (from == to && !endSelected) return;
    const int left = x + m.width(s.substr(0, from));
    const int right = x + m.width(s.substr(0, to)) + (endSelected ? m.width(" ") : 0);
    fill(dc, {left, y, right, y + m.height()}, COLOR_HIGHLIGHT);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    TextOutA(dc, left, y, s.data() + from, int(to - from));
}

// Draws in two contexts: background and scroll bar go through the paint scope's, lines and caret
// through a second one whose clip keeps partly scrolled text off the margins and the bar.
void paint(HWND hwnd, const Edit& e) {
    PaintScope scope(hwnd, e.font);
    HDC dc = scope.dc();
    if (!dc) return;
    const DWORD style = styleOf(hwnd);
    const bool enabled = !(style & WS_DISABLED);
    const TextMeasure m(e.font);
    const RECT area = textArea(hwnd);
    RECT content = scope.client();
    if (hasScrollBar(hwnd)) content = besideScrollBar(content);
    fill(dc, content, enabled && !(style & ES_READONLY) ? COLOR_WINDOW : COLOR_BTNFACE);

    // Lines are drawn through a context cut to the text area.
    const POINT origin = areaOrigin(hwnd, WindowArea::Client);
    RECT clip = area;
    OffsetRect(&clip, origin.x, origin.y);
    HDC lines = openAreaDC(hwnd, WindowArea::Client, &clip);
    if (lines) {
        HGDIOBJ oldFont = SelectObject(lines, fontOr(e.font));
        SetBkMode(lines, TRANSPARENT);
        const int first = multiLine(hwnd) ? e.firstLine : 0;
        // One line more than fits whole, so that a line cut by the lower edge shows its upper
        // part.
        const int last =
            multiLine(hwnd) ? std::min(e.text->lineCount(), first + visibleLines(hwnd, m) + 1) : 1;
        for (int line = first; line < last; ++line) {
            const int y = lineTop(hwnd, e, m, line);
            if (enabled) {
                paintLine(lines, e, m, line, area.left - e.scrollX, y);
            } else {
                const std::string_view s = e.text->lineText(line);
                SetTextColor(lines, GetSysColor(COLOR_GRAYTEXT));
                TextOutA(lines, area.left - e.scrollX, y, s.data(), int(s.size()));
            }
        }
        if (e.focus && enabled) {
            const size_t caret = e.text->caret();
            const int x = area.left - e.scrollX + caretX(e, m, caret);
            const int y = lineTop(hwnd, e, m, e.text->lineOf(caret));
            fill(lines, {x, y, x + 1, y + m.height()}, COLOR_WINDOWTEXT);
        }
        SelectObject(lines, oldFont);
        closeAreaDC(lines);
    }
    if (hasScrollBar(hwnd))
        paintScrollBar(dc, scrollBarArea(scope.client()), scrollModel(hwnd, e, m));
}

// Moves the view alone; the caret may leave it until moved or changed next runs. A request past
// either end is clamped, and one that changes nothing causes no repaint.
void scrollTo(HWND hwnd, Edit& e, int top) {
    const TextMeasure m(e.font);
    top = std::clamp(top, 0, scrollModel(hwnd, e, m).maxTop());
    if (top == e.firstLine) return;
    e.firstLine = top;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// A key that moves the caret; false for other keys.
bool navigate(HWND hwnd, Edit& e, WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    const bool control = GetKeyState(VK_CONTROL) & 0x8000;
    EditText& t = *e.text;
    const TextMeasure m(e.font);
    const size_t caret = t.caret();
    const int line = t.lineOf(caret);
    auto verticalTo = [&](int target) {
        if (e.wantedX < 0) e.wantedX = caretX(e, m, caret);
        target = std::clamp(target, 0, t.lineCount() - 1);
        t.moveTo(t.lineStart(target) + m.columnAt(t.lineText(target), e.wantedX), shift);
    };
    switch (key) {
    case VK_LEFT:
        // With a selection and no Shift, Left and Right go to that end of it instead of moving by
        // a character.
        if (t.hasSelection() && !shift)
            t.moveTo(t.selectionStart(), false);
        else
            t.moveTo(t.leftOf(caret), shift);
        break;
    case VK_RIGHT:
        if (t.hasSelection() && !shift)
            t.moveTo(t.selectionEnd(), false);
        else
            t.moveTo(t.rightOf(caret), shift);
        break;
    case VK_HOME:
        t.moveTo(control ? 0 : t.lineStart(line), shift);
        break;
    case VK_END:
        t.moveTo(control ? t.text().size() : t.lineStart(line) + t.lineLength(line), shift);
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!multiLine(hwnd)) return key == VK_UP || key == VK_DOWN;
        const int step = key == VK_UP || key == VK_DOWN ? 1 : visibleLines(hwnd, m);
        const int target = key == VK_UP || key == VK_PRIOR ? line - step : line + step;
        if (key == VK_PRIOR || key == VK_NEXT) e.firstLine += target - line;
        verticalTo(target);
        moved(hwnd, e);
        return true;
    }
    default:
        return false;
    }
    e.wantedX = -1;
    moved(hwnd, e);
    return true;
}

// Takes WM_CHAR codes. Only a call that altered the text leads to EN_CHANGE; a refused one, for a
// read-only edit, a full text or Backspace at the start, still brings the caret into view.
void typed(HWND hwnd, Edit& e, WPARAM c) {
    const bool readOnly = styleOf(hwnd) & ES_READONLY;
    EditText& t = *e.text;
    bool edit = false;
    if (c == VK_BACK) {
        edit = !readOnly && t.backspace();
    } else if (c == '\r') {
        edit = !readOnly && multiLine(hwnd) && t.replaceSelection("\r\n");
    } else if (uint8_t(c) >= 0x20 && c != 0x7F) {
        const char s = char(c);
        edit = !readOnly && t.replaceSelection(std::string_view(&s, 1));
    } else {
        return;
    }
    e.wantedX = -1;
    if (edit)
        changed(hwnd, e, true);
    else
        moved(hwnd, e);
}

void mouseDown(HWND hwnd, Edit& e, POINT p) {
    SetFocus(hwnd);
    const TextMeasure m(e.font);
    if (hasScrollBar(hwnd)) {
        const RECT bar = scrollBarArea(clientOf(hwnd));
        const ScrollModel model = scrollModel(hwnd, e, m);
        const ScrollPart part = scrollHit(bar, model, p);
        if (part == ScrollPart::Thumb) {
            // Remembers how far below the thumb's top it was grabbed; mouseMove takes this off
            // again, so that the thumb does not jump to the pointer.
            e.thumb = {true, p.y - scrollThumb(bar, model).top};
            SetCapture(hwnd);
            return;
        }
        if (sdk::contains(bar, p)) {
            scrollTo(hwnd, e, scrolledTop(model, part));
            return;
        }
    }
    const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    e.text->moveTo(positionAt(hwnd, e, m, p), shift);
    e.selecting = true;
    e.wantedX = -1;
    SetCapture(hwnd);
    moved(hwnd, e);
}

void mouseMove(HWND hwnd, Edit& e, POINT p) {
    const TextMeasure m(e.font);
    if (e.thumb.active) {
        const RECT bar = scrollBarArea(clientOf(hwnd));
        scrollTo(hwnd, e, topForThumb(bar, scrollModel(hwnd, e, m), p.y - e.thumb.grab));
        return;
    }
    if (!e.selecting) return;
    const size_t before = e.text->caret();
    e.text->moveTo(positionAt(hwnd, e, m, p), true);
    if (e.text->caret() != before) moved(hwnd, e);
}

} // namespace

LRESULT CALLBACK editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state is made here and removed at WM_NCDESTROY; messages outside that span go to
    // DefWindowProcA below. The initial text goes straight into EditText, so no EN_CHANGE is sent.
    // A name that is a resource ordinal is no string pointer and is skipped.
    if (msg == WM_NCCREATE) {
        const auto e = g_edits.make(hwnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        e->text.emplace((cs->style & ES_MULTILINE) != 0);
        if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) e->text->setText(cs->lpszName);
        return TRUE;
    }
    const auto e = g_edits.find(hwnd);
    if (!e) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (const auto shared = sharedControlMessage(hwnd, msg, wParam, lParam, e->font, false))
        return *shared;
    EditText& t = *e->text;
    switch (msg) {
    case WM_NCDESTROY:
        g_edits.drop(hwnd);
        return 0;
    case WM_PAINT:
        paint(hwnd, *e);
        return 0;
    case WM_ERASEBKGND:
        // Tells the system that nothing is left to erase; paint fills the whole background itself.
        return 1;
    case WM_SETTEXT:
        t.setText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        e->firstLine = 0;
        e->scrollX = 0;
        e->modified = false;
        // Text set by the program does not count as a user's change, so modified stays false. A
        // single-line edit tells the parent all the same, a multi-line one does not.
        changed(hwnd, *e, false);
        if (!multiLine(hwnd)) notifyParent(hwnd, EN_CHANGE);
        return TRUE;
    case WM_GETTEXT:
        return copyText(t.text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return LRESULT(t.text().size());
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if ((styleOf(hwnd) & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
        e->focus = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        notifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->focus = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        notifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_DELETE) {
            if (!(styleOf(hwnd) & ES_READONLY) && t.deleteForward()) changed(hwnd, *e, true);
            return 0;
        }
        navigate(hwnd, *e, wParam);
        return 0;
    case WM_CHAR:
        typed(hwnd, *e, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        mouseDown(hwnd, *e, mousePoint(lParam));
        return 0;
    case WM_MOUSEMOVE:
        mouseMove(hwnd, *e, mousePoint(lParam));
        return 0;
    case WM_LBUTTONUP:
        // Only gives the capture up. That sends WM_CAPTURECHANGED, where both drags end, so losing
        // the capture to another window ends them as well.
        if (e->selecting || e->thumb.active) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        e->selecting = false;
        e->thumb.active = false;
        return 0;
    case WM_MOUSEWHEEL:
        if (multiLine(hwnd))
            scrollTo(hwnd, *e,
                     e->firstLine - GET_WHEEL_DELTA_WPARAM(wParam) * kWheelLines / WHEEL_DELTA);
        return 0;
    case WM_VSCROLL: {
        if (!multiLine(hwnd)) return 0;
        const TextMeasure m(e->font);
        scrollTo(hwnd, *e,
                 topForRequest(scrollModel(hwnd, *e, m), LOWORD(wParam), SHORT(HIWORD(wParam))));
        return 0;
    }
    case WM_SIZE:
        moved(hwnd, *e);
        return 0;
    case EM_GETSEL: {
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(t.selectionStart());
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(t.selectionEnd());
        // The return value has 16 bits for each end, so larger ones are capped: 10 to 70000
        // returns 10 and 65535, while the pointers receive the full numbers.
        return MAKELRESULT(std::min<size_t>(t.selectionStart(), 0xFFFF),
                           std::min<size_t>(t.selectionEnd(), 0xFFFF));
    }
    case EM_SETSEL: {
        // (0, -1) selects everything; a negative start takes the selection away.
        const int64_t from = int32_t(wParam), to = int32_t(lParam);
        const size_t size = t.text().size();
        // Start and end are used as anchor and caret, so (8, 3) selects the same text as (3, 8)
        // but leaves the caret at 3. Values past the end are clamped by select.
        if (from < 0)
            t.moveTo(t.caret(), false);
        else
            t.select(size_t(from), to < 0 ? size : size_t(to));
        moved(hwnd, *e);
        return 0;
    }
    case EM_REPLACESEL:
        // Counts as a user's change, with modified and EN_CHANGE, although a program sends it;
        // ES_READONLY does not stop it.
        if (t.replaceSelection(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""))
            changed(hwnd, *e, true);
        return 0;
    case EM_GETLINECOUNT:
        return t.lineCount();
    case EM_LINEINDEX: {
        const int line = int32_t(wParam) < 0 ? t.lineOf(t.caret()) : int(wParam);
        return line < t.lineCount() ? LRESULT(t.lineStart(line)) : -1;
    }
    case EM_LINELENGTH:
        return LRESULT(t.lineLength(t.lineOf(std::min<size_t>(wParam, t.text().size()))));
    case EM_LINEFROMCHAR:
        return t.lineOf(int32_t(wParam) < 0 ? t.caret()
                                            : std::min<size_t>(wParam, t.text().size()));
    case EM_GETLINE: {
        // The buffer's first word holds its size; the line is copied without a terminator.
        if (!lParam || int(wParam) >= t.lineCount()) return 0;
        WORD size;
        // Must be read before the copy, which overwrites the same two bytes.
        std::memcpy(&size, reinterpret_cast<void*>(lParam), sizeof size);
        const std::string_view s = t.lineText(int(wParam));
        const size_t n = std::min<size_t>(s.size(), size);
        std::memcpy(reinterpret_cast<char*>(lParam), s.data(), n);
        return LRESULT(n);
    }
    case EM_GETFIRSTVISIBLELINE:
        return multiLine(hwnd) ? e->firstLine : 0;
    case EM_LINESCROLL:
        if (multiLine(hwnd)) scrollTo(hwnd, *e, e->firstLine + int(int32_t(lParam)));
        return TRUE;
    case EM_SCROLLCARET:
        moved(hwnd, *e);
        return TRUE;
    case EM_GETMODIFY:
        return e->modified;
    case EM_SETMODIFY:
        e->modified = wParam != 0;
        return 0;
    case EM_SETREADONLY: {
        const DWORD style = styleOf(hwnd);
        // The style bit is the only record of the read-only state; typed, Delete and paint read it
        // afresh each time.
        SetWindowLongA(hwnd, GWL_STYLE,
                       LONG_PTR(wParam ? style | ES_READONLY : style & ~ES_READONLY));
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    }
    case EM_LIMITTEXT:
        // Zero stands for the largest limit, which is also the initial one. The limit holds for
        // later insertions; text that is already longer is not cut.
        t.setLimit(wParam ? size_t(wParam) : 0x7FFFFFFE);
        return 0;
    case EM_GETLIMITTEXT:
        return LRESULT(t.limit());
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

} // namespace standin::user32
