// Modal dialogs: the owner is disabled, every message of the thread goes on being dispatched
// (the dialog's keys through IsDialogMessageA) until EndDialog, then the owner gets its input
// back before the dialog goes. With nobody to answer, a template dialog is cancelled (or the
// run fails, as automation.unanswered says).
#include "controls/Controls.h"
#include "DialogState.h"
#include "Dialogs.h"
#include "ModalLoop.h"

#include <machine/Machine.h>
#include <strings.h>

namespace standin::user32 {
namespace {

void giveOwnerBack(DialogState& d) {
    if (!d.disabledOwner) return;
    const HWND owner = d.disabledOwner;
    d.disabledOwner = nullptr;
    if (IsWindow(owner)) EnableWindow(owner, TRUE);
}

// A template dialog nobody answers: cancelled, or the run fails.
void cancelUnanswered(HWND dialog) {
    machine::Machine& m = machine::Machine::current();
    const std::string name = dialogName(dialog);
    if (m.profile().text("automation.unanswered") == "fail")
        m.automation().terminate(machine::Automation::kExitScriptFailed,
                                 "the dialog " + name + " was not answered");
    m.record("dialog", "unanswered " + name + " cancel");
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    if (!dialogEnded(dialog)) EndDialog(dialog, IDCANCEL);
}

} // namespace

INT_PTR runModal(HWND dialog, HWND owner, const ModalHooks& hooks) {
    const auto d = dialogStates().find(dialog);
    if (!d) return -1;
    d->modal = true;
    const HWND ownerWindow = owner ? topLevelOf(owner) : nullptr;
    if (ownerWindow && IsWindowEnabled(ownerWindow)) {
        d->disabledOwner = ownerWindow;
        EnableWindow(ownerWindow, FALSE);
    }
    // The dialog goes when the loop ends, also when a failed script step ends the run.
    struct Close {
        HWND dialog;
        DialogState& d;
        ~Close() {
            giveOwnerBack(d);
            if (IsWindow(dialog)) DestroyWindow(dialog);
        }
    } close{dialog, *d};
    if (!d->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        // Drawn at once: whatever runs next (a script step, a dump) sees the whole dialog.
        RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    MSG msg;
    while (!d->ended && IsWindow(dialog)) {
        if (hooks.turn) {
            hooks.turn(dialog);
            if (d->ended) break;
        }
        const ModalTurn turn = nextModalTurn(msg);
        if (turn == ModalTurn::Waited) continue;
        if (turn == ModalTurn::NobodyCanAnswer) {
            // The script's last steps may just have given an answer.
            if (hooks.turn && hooks.turn(dialog)) continue;
            if (hooks.unanswered)
                hooks.unanswered(dialog);
            else
                cancelUnanswered(dialog);
            if (!d->ended) EndDialog(dialog, IDCANCEL);
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            EndDialog(dialog, IDCANCEL);
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return d->ended ? d->result : IDCANCEL;
}

namespace {

// wait dialog <id|caption>: a dialog opened from that template (147 or #147), or with that
// caption, is on the screen.
constexpr machine::Step g_waitDialog("wait dialog",
                                       [](machine::Machine&, const machine::ScriptLine& line,
                                          machine::StepState&) {
                                           line.expectWords(3, "wait dialog <id|caption>");
                                           const std::string& wanted = line.words[2];
                                           for (const auto& [hwnd, d] : dialogStates().windows()) {
                                               if (d->ended || !IsWindowVisible(hwnd)) continue;
                                               char caption[256] = "";
                                               GetWindowTextA(hwnd, caption, int(sizeof caption));
                                               if (d->name == wanted || d->name == "#" + wanted ||
                                                   strcasecmp(caption, wanted.c_str()) == 0)
                                                   return machine::StepResult::Done;
                                           }
                                           return machine::StepResult::Wait;
                                       });

} // namespace

void registerDialogSteps() {
    machine::registerSteps({g_waitDialog});
}

} // namespace standin::user32

using standin::user32::dialogStates;

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    standin::machine::Machine& m = standin::machine::Machine::current();
    const std::string name = standin::user32::resourceName(lpTemplateName);
    if (m.takeFault("DialogBoxParamA", name)) return -1;
    const standin::user32::DialogTemplate* t = standin::user32::findDialog(hInstance, lpTemplateName);
    if (!t) {
        m.record("dialog", "missing " + name);
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    standin::user32::DialogLayout layout = standin::user32::layoutOf(*t, name, hWndParent);
    layout.style &= ~WS_VISIBLE; // the modal run shows it
    const HWND dialog =
        standin::user32::createDialog(layout, hInstance, hWndParent, lpDialogFunc, dwInitParam);
    if (!dialog) {
        m.record("dialog", "failed " + name);
        return -1;
    }
    m.record("dialog", "open " + name + " caption=" + standin::machine::quoted(t->caption));
    const INT_PTR result = standin::user32::runModal(dialog, hWndParent, {});
    m.record("dialog", "end " + name + " result=" + std::to_string(result));
    return result;
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
    const auto d = dialogStates().find(hDlg);
    if (!d) return FALSE;
    d->ended = true;
    d->result = nResult;
    // The owner takes its input back first, so that activation returns to it.
    standin::user32::giveOwnerBack(*d);
    ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}
