// Dialog windows: made from a layout (a template's, in dialog units of its font, or the
// platform's own), their default procedure behind the program's dialog procedure, and the
// functions that reach their controls.
#include "controls/AreaDC.h"
#include "controls/Controls.h"
#include "controls/Draw.h"
#include "DialogState.h"
#include "Dialogs.h"
#include "windows/SystemClasses.h"

#include <algorithm>
#include <cstring>

namespace standin::user32 {

// Builds dialog windows and answers their messages, with one DialogState per window kept in this
// table and found by handle. A template goes through layoutOf, which turns dialog units into
// pixels, then createDialog, which makes the window, its state and its controls and sends
// WM_INITDIALOG. From then on dialogWindowProc offers each message to the program's procedure
// first and gives what is left to defaultDialog. WM_NCDESTROY ends the state and frees the font it
// owns. startDialogs has to register the window class before the first dialog is created.
WindowData<DialogState>& dialogStates() {
    static WindowData<DialogState> states;
    return states;
}

namespace {

int scaled(int units, int base, int per) {
    // Adding half the divisor rounds to the nearest pixel: 7 units at base 6 per 4 give (42 + 2) /
    // 4 = 11. The 64-bit product cannot overflow.
    return int((int64_t(units) * base + per / 2) / per);
}

// The focus goes back to the control that had it, else to the first tab stop; a dialog without
// controls keeps it itself.
void restoreFocus(HWND hwnd, const DialogState& d) {
    // The remembered control may have been destroyed since, so its handle is checked before use.
    const HWND control = d.focus && IsWindow(d.focus) ? d.focus : firstTabStop(hwnd);
    if (control)
        focusControl(hwnd, control);
    else if (GetFocus() != hwnd)
        SetFocus(hwnd);
}

// Default processing of a dialog's messages (what the dialog procedure left).
LRESULT defaultDialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DialogState& d) {
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(HDC(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_PAINT: {
        PaintScope scope(hwnd, d.font);
        if (scope.dc()) fill(scope.dc(), scope.client(), COLOR_BTNFACE);
        return 0;
    }
    case WM_CLOSE:
        // Closing only reports Cancel. The window stays until the program's procedure ends or
        // destroys it, whereas DefWindowProcA would destroy it at once.
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            // Only a focus inside the dialog is remembered, so one that has already moved
            // elsewhere does not overwrite the stored control.
            if (focus && IsChild(hwnd, focus)) d.focus = focus;
            return 0;
        }
        // A nonzero high word means the window is minimized, and then no control gets the focus.
        if (!HIWORD(wParam)) restoreFocus(hwnd, d);
        return 0;
    case WM_SETFOCUS:
        restoreFocus(hwnd, d);
        return 0;
    case WM_GETFONT:
        return LRESULT(d.font);
    case DM_GETDEFID:
        // The flag in the high word marks the low word as a default id; pressEnter reads only the
        // low word.
        return MAKELRESULT(d.defaultId, DC_HASDEFID);
    case DM_SETDEFID: {
        // The old button has to be looked up before defaultId is overwritten, or two buttons would
        // keep the default look. The id is stored even when no control has it, so Enter can still
        // send it.
        const HWND old = GetDlgItem(hwnd, d.defaultId);
        if (old && (SendMessageA(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        d.defaultId = int(wParam);
        const HWND now = GetDlgItem(hwnd, d.defaultId);
        if (now && (SendMessageA(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
            SendMessageA(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        // With lParam set, wParam is the control's handle; otherwise it is a direction, nonzero
        // meaning the previous tab stop.
        const HWND to = lParam ? HWND(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
        if (to) focusControl(hwnd, to);
        return 0;
    }
    case WM_NCDESTROY:
        // A font that came from elsewhere is left alone. After the drop d must not be used again,
        // and later messages find no state.
        if (d.ownsFont && d.font) DeleteObject(d.font);
        dialogStates().drop(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Messages whose dialog-procedure result is the message's result itself.
bool answersDirectly(UINT msg) {
    // The WM_CTLCOLOR messages have consecutive numbers, so a range covers them; their result is a
    // brush. For WM_INITDIALOG the result tells createDialog whether to set the focus.
    return msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

} // namespace

LRESULT CALLBACK dialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const auto d = dialogStates().find(hwnd);
    // Messages sent while CreateWindowExA is still running arrive before createDialog has made the
    // state, and take this way.
    if (!d) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongA(hwnd, DWLP_DLGPROC))) {
        // Cleared first, so that a procedure which handles a message without setting a result
        // returns 0 and not the previous message's value.
        SetWindowLongA(hwnd, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(hwnd, msg, wParam, lParam);
        if (answersDirectly(msg)) return handled;
        // The procedure may have destroyed the dialog, and then its window data can no longer be
        // read, nor default processing run.
        if (handled) return IsWindow(hwnd) ? GetWindowLongA(hwnd, DWLP_MSGRESULT) : 0;
        if (!IsWindow(hwnd)) return 0;
    }
    return defaultDialog(hwnd, msg, wParam, lParam, *d);
}

void startDialogs(WindowManager& wm) {
    // DLGWINDOWEXTRA reserves the window bytes in which DWLP_MSGRESULT and DWLP_DLGPROC live. A
    // system colour serves as a class brush only with 1 added.
    addSystemClasses(wm, {{kDialogClass, dialogWindowProc, CS_DBLCLKS | CS_SAVEBITS,
                           DLGWINDOWEXTRA, IDC_ARROW, COLOR_BTNFACE + 1}});
}

SIZE baseUnitsOf(HFONT font) {
    const TextMeasure m(font);
    // The average width of the 52 letters, rounded: a width of 338 gives 13, then (13 + 1) / 2 = 7
    // for 6.5. Neither unit falls below 1.
    const int width = m.width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {std::max(1, (width / 26 + 1) / 2), std::max(1, m.height())};
}

// A font created here belongs to the layout until createDialog takes it over, so a layout that is
// never passed on keeps its font alive.
DialogLayout layoutOf(const DialogTemplate& t, std::string name, HWND owner) {
    DialogLayout d;
    d.name = std::move(name);
    d.caption = t.caption;
    d.style = t.style;
    // The modal frame must be in the extended style, since the frame is measured and created from
    // there.
    d.exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    if (!t.fontName.empty()) {
        // Points at 96 pixels an inch.
        const int height = -int((int64_t(t.pointSize) * 96 + 36) / 72);
        // A negative height asks for the character height without internal leading; 8 points give
        // (768 + 36) / 72 = 11, passed as -11.
        d.font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0,
                             0, t.fontName.c_str());
        d.ownsFont = d.font != nullptr;
    }
    const SIZE base = baseUnitsOf(d.font);
    // Horizontal units are quarters of the base width, vertical ones eighths of the height. At 6
    // by 13, 50 units across are 75 pixels and 14 down are 23.
    auto x = [&](int units) { return scaled(units, base.cx, 4); };
    auto y = [&](int units) { return scaled(units, base.cy, 8); };
    d.client = {x(t.cx), y(t.cy)};
    // A centred dialog gets no position, which createDialog takes as the order to centre it on the
    // screen.
    if (!(t.style & DS_CENTER)) {
        // The template places the dialog from its owner's client area.
        POINT origin{0, 0};
        if (owner) ClientToScreen(topLevelOf(owner), &origin);
        // The template places the client area. Adjusting an empty rectangle gives the frame's left
        // and top as negative offsets, which move the point out to the window's corner.
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, d.style, FALSE, d.exStyle);
        d.position = POINT{origin.x + x(t.x) + frame.left, origin.y + y(t.y) + frame.top};
    }
    // Edges are scaled, not sizes, so controls that touch in units touch in pixels. At base 6 an
    // item at 1 with width 1 ends at 3, where unit 2 begins; adding a scaled width would end at 4.
    for (const DialogItemTemplate& item : t.items)
        d.controls.push_back({item.className,
                              item.text,
                              item.id,
                              item.style,
                              item.exStyle,
                              {x(item.x), y(item.y), x(item.x + item.cx), y(item.y + item.cy)}});
    return d;
}

HWND firstTabStop(HWND dialog) {
    const auto d = dialogStates().find(dialog);
    if (!d) return nullptr;
    HWND enabled = nullptr;
    for (const HWND c : d->controls) {
        if (!IsWindow(c) || !IsWindowVisible(c) || !IsWindowEnabled(c)) continue;
        if (GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP) return c;
        // Used only when no tab stop is found: the first control that is not static.
        if (!enabled && !(SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) enabled = c;
    }
    return enabled;
}

void focusControl(HWND dialog, HWND control) {
    if (!control) return;
    // Recorded before SetFocus, whose messages can run program code that looks at or changes the
    // focus.
    if (const auto d = dialogStates().find(dialog)) d->focus = control;
    SetFocus(control);
    // A control with a text selection gets all its text selected, so typing replaces it.
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
}

HWND createDialog(const DialogLayout& layout, HINSTANCE instance, HWND owner, DLGPROC proc,
                  LPARAM param) {
    // The window is created hidden and shown, if the layout asks, only after WM_INITDIALOG has
    // filled it. Without WS_CHILD it is a top-level window.
    const DWORD style = layout.style & ~(WS_VISIBLE | WS_CHILD);
    RECT r{0, 0, layout.client.cx, layout.client.cy};
    AdjustWindowRectEx(&r, style, FALSE, layout.exStyle);
    const int width = r.right - r.left, height = r.bottom - r.top;
    POINT at;
    if (layout.position) {
        at = *layout.position;
    } else {
        at = {(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
              (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
    }
    const HWND dialog = CreateWindowExA(
        layout.exStyle, kDialogClass, layout.caption.c_str(), style, at.x, at.y, width, height,
        owner ? topLevelOf(owner) : nullptr, nullptr, instance, nullptr);
    if (!dialog) {
        // No state owns the font yet, so it is freed here. Once the state exists, DestroyWindow
        // frees it through WM_NCDESTROY, as in the failure path for controls.
        if (layout.ownsFont) DeleteObject(layout.font);
        return nullptr;
    }
    const auto d = dialogStates().make(dialog);
    d->name = layout.name;
    d->font = layout.font;
    d->ownsFont = layout.ownsFont;
    d->baseUnits = baseUnitsOf(layout.font);
    // Set before the controls exist, so the procedure may see their notifications before
    // WM_INITDIALOG.
    SetWindowLongA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    for (const DialogControl& c : layout.controls) {
        const HWND control = CreateWindowExA(
            c.exStyle, c.className.c_str(), c.text.c_str(), c.style | WS_CHILD, c.rect.left,
            c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, dialog,
            reinterpret_cast<HMENU>(INT_PTR(c.id)), instance, nullptr);
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(layout.font), FALSE);
        // Creation order becomes the order for Tab and mnemonics.
        d->controls.push_back(control);
        // The low style bits mean something else in other classes (ES_CENTER is also 1), so the
        // control itself must confirm that it is a default button.
        if ((c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            d->defaultId = c.id;
    }
    const HWND first = layout.focusId ? GetDlgItem(dialog, layout.focusId) : firstTabStop(dialog);
    const LRESULT setFocus =
        SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The procedure may have destroyed the dialog during WM_INITDIALOG.
    if (!IsWindow(dialog)) return nullptr;
    // Only remembered here; restoreFocus moves the real focus when the dialog is activated.
    if (setFocus && first) d->focus = first;
    if (layout.style & WS_VISIBLE) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

bool dialogEnded(HWND dialog) {
    const auto d = dialogStates().find(dialog);
    // A dialog without state counts as ended, so callers do not try to end it again.
    return !d || d->ended;
}

std::string dialogName(HWND dialog) {
    const auto d = dialogStates().find(dialog);
    return d ? d->name : std::string();
}

} // namespace standin::user32

using standin::user32::dialogStates;

// This calls the dialog procedure too, so a dialog procedure that passes its message here would
// recurse.
LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return standin::user32::dialogWindowProc(hDlg, Msg, wParam, lParam);
}

// Modeless: the owner stays enabled and the call returns once the dialog is made. The program's
// own loop has to call IsDialogMessageA for the keyboard to work.
HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    const standin::user32::DialogTemplate* t = standin::user32::findDialog(hInstance, lpTemplateName);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return standin::user32::createDialog(
        standin::user32::layoutOf(*t, standin::user32::resourceName(lpTemplateName), hWndParent), hInstance,
        hWndParent, lpDialogFunc, dwInitParam);
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    // Walks the direct children rather than the stored controls, so controls added later are
    // found, and so are those of ordinary windows. With duplicate ids the first sibling wins.
    for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (int(GetWindowLongA(c, GWL_ID)) == nIDDlgItem) return c;
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
    // Outside child windows the value is no control id, hence 0.
    return (GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) ? int(GetWindowLongA(hWnd, GWL_ID)) : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                   LPARAM lParam) {
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    // A missing control gives 0 as well, which the caller cannot tell from a real result of 0.
    return control ? SendMessageA(control, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString) {
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    return control ? SetWindowTextA(control, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
    const HWND control = GetDlgItem(hDlg, nIDDlgItem);
    if (!control) {
        // Emptied so the caller does not read old text from the buffer.
        if (lpString && cchMax > 0) lpString[0] = '\0';
        return 0;
    }
    return UINT(GetWindowTextA(control, lpString, cchMax));
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    const HWND button = GetDlgItem(hDlg, nIDButton);
    if (!button) return FALSE;
    SendMessageA(button, BM_SETCHECK, uCheck, 0);
    // TRUE means that the button was found, not that its state changed.
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    const HWND button = GetDlgItem(hDlg, nIDButton);
    return button ? UINT(SendMessageA(button, BM_GETCHECK, 0, 0)) : 0;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
    const auto d = dialogStates().find(hDlg);
    if (!d || !lpRect) return FALSE;
    // The base units saved at creation are used, so the result lines up with controls placed by
    // layoutOf.
    lpRect->left = standin::user32::scaled(lpRect->left, d->baseUnits.cx, 4);
    lpRect->right = standin::user32::scaled(lpRect->right, d->baseUnits.cx, 4);
    lpRect->top = standin::user32::scaled(lpRect->top, d->baseUnits.cy, 8);
    lpRect->bottom = standin::user32::scaled(lpRect->bottom, d->baseUnits.cy, 8);
    return TRUE;
}
