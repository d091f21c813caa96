// The dialog keyboard: Tab and Shift+Tab move the focus along the controls with WS_TABSTOP,
// Enter presses the focused push button or else the default one, Escape means Cancel, and a
// mnemonic (with Alt, or alone where the focused control takes no characters) presses its
// button. A control that wants a key (WM_GETDLGCODE) gets it instead.
#include "controls/Controls.h"
#include "controls/LabelText.h"
#include "DialogState.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace standin::user32 {
namespace {

// Takes the messages of a dialog's windows and either acts on a key itself or passes the message
// on to the window it was meant for. IsDialogMessageA first asks the focused control through
// WM_GETDLGCODE what it wants, and that answer decides between the two paths. Focus moves go
// through GetNextDlgTabItem and focusControl, presses through WM_COMMAND or BM_CLICK. Tab order
// and mnemonic search both follow DialogState::controls, so the order of that list matters.
bool canTakeFocus(HWND c) {
    return IsWindow(c) && IsWindowVisible(c) && IsWindowEnabled(c) &&
           !(SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_STATIC);
}

std::string textOf(HWND hwnd) {
    // One byte more than the length leaves room for the terminator; the second resize cuts the
    // string to what was really copied.
    std::string s(size_t(GetWindowTextLengthA(hwnd)) + 1, '\0');
    s.resize(size_t(GetWindowTextA(hwnd, s.data(), int(s.size()))));
    return s;
}

// The control a mnemonic names: a button with it, or the control after a static text with it.
HWND mnemonicTarget(HWND dialog, char c) {
    const auto d = dialogStates().find(dialog);
    if (!d) return nullptr;
    // The cast keeps characters above 127 from reaching tolower as negative values, which is
    // undefined.
    c = char(std::tolower((unsigned char)c));
    const auto& controls = d->controls;
    for (size_t i = 0; i < controls.size(); ++i) {
        const HWND control = controls[i];
        // A hidden or disabled control gives up its mnemonic, so a later control with the same
        // letter can have it.
        if (!IsWindow(control) || !IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
        // A longer class name is cut to 15 characters, which still cannot equal either name
        // compared below.
        char name[16] = "";
        GetClassNameA(control, name, int(sizeof name));
        const bool isStatic = std::string(name) == "STATIC";
        if (std::string(name) != "BUTTON" && !isStatic) continue;
        if (mnemonicOf(textOf(control)) != c) continue;
        if (!isStatic) return control;
        // A label passes its mnemonic on, so "&Name" before an edit leads to the edit. If nothing
        // after it takes the focus, the search goes on.
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (canTakeFocus(controls[j])) return controls[j];
    }
    return nullptr;
}

// A mnemonic: a push button is pressed, a check box pressed and focused, another control
// focused. False when no control has it.
bool pressMnemonic(HWND dialog, char c) {
    const HWND target = mnemonicTarget(dialog, c);
    if (!target) return false;
    const LRESULT code = SendMessageA(target, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_BUTTON) {
        // Focus moves before the click, because the click can run program code that ends the
        // dialog. A push button leaves the focus where it was.
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) focusControl(dialog, target);
        SendMessageA(target, BM_CLICK, 0, 0);
    } else {
        focusControl(dialog, target);
    }
    return true;
}

void pressEnter(HWND dialog, HWND focus, LRESULT focusCode) {
    int id;
    if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        id = int(GetWindowLongA(focus, GWL_ID));
    } else {
        // The low word is the id; the high word only carries DC_HASDEFID.
        id = LOWORD(SendMessageA(dialog, DM_GETDEFID, 0, 0));
    }
    const HWND button = GetDlgItem(dialog, id);
    // A disabled button swallows Enter. An id without a control is still sent, with a null handle.
    if (button && !IsWindowEnabled(button)) return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

} // namespace

} // namespace standin::user32

using standin::user32::dialogStates;

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    const auto d = dialogStates().find(hDlg);
    if (!d || d->controls.empty()) return nullptr;
    const auto& controls = d->controls;
    const int n = int(controls.size());
    const auto at = std::find(controls.begin(), controls.end(), hCtl);
    // An unknown or null hCtl starts just outside the list: with 3 controls, forward goes from 2
    // to 0 and backward from 0 to 2.
    int i = at == controls.end() ? (bPrevious ? 0 : n - 1) : int(at - controls.begin());
    for (int k = 0; k < n; ++k) {
        // Adding n - 1 steps back without going negative. After n steps the walk has come round to
        // hCtl itself.
        i = (i + (bPrevious ? n - 1 : 1)) % n;
        const HWND c = controls[size_t(i)];
        if (standin::user32::canTakeFocus(c) && (GetWindowLongA(c, GWL_STYLE) & WS_TABSTOP)) return c;
    }
    return hCtl;
}

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
    if (!lpMsg || !IsWindow(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
    // A focus outside this dialog counts as none, which leaves the code at 0 and the key to the
    // dialog.
    const HWND focus = GetFocus() && IsChild(hDlg, GetFocus()) ? GetFocus() : nullptr;
    const LRESULT code =
        focus ? SendMessageA(focus, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg))
              : 0;
    switch (lpMsg->message) {
    case WM_KEYDOWN:
        // Leaving the switch leads to the dispatch at the end, which is how the control gets its
        // key.
        if (code & DLGC_WANTALLKEYS) break;
        switch (lpMsg->wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) break;
            const bool back = GetKeyState(VK_SHIFT) & 0x8000;
            if (const HWND next = GetNextDlgTabItem(hDlg, focus, back))
                standin::user32::focusControl(hDlg, next);
            return TRUE;
        }
        case VK_RETURN:
            standin::user32::pressEnter(hDlg, focus, code);
            return TRUE;
        case VK_ESCAPE:
            SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDCANCEL)));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            const bool back = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
            if (const HWND next = GetNextDlgTabItem(hDlg, focus, back))
                standin::user32::focusControl(hDlg, next);
            return TRUE;
        }
        default:
            break;
        }
        break;
    case WM_CHAR:
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
        if (standin::user32::pressMnemonic(hDlg, char(lpMsg->wParam))) return TRUE;
        break;
    // The control's code is not asked here, so Alt with a letter works even from an edit that
    // wants characters.
    case WM_SYSCHAR:
        if (standin::user32::pressMnemonic(hDlg, char(lpMsg->wParam))) return TRUE;
        break;
    default:
        break;
    }
    // TranslateMessage makes the WM_CHAR and WM_SYSCHAR that the mnemonic cases wait for. TRUE
    // tells the caller's loop not to dispatch the message again.
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}
