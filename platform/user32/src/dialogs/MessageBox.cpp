// Message boxes: a modal dialog with the box's icon, its text (broken at "\n") and its buttons;
// Enter presses the default button, Escape Cancel (or No, or the only button). Each box goes
// to the event log with its owner, caption, text, flags and answer. In a headless run the input
// script answers it ("answer box Yes"); when nobody can, the unanswered policy applies (the
// default button, or the run fails).
#include "controls/Controls.h"
#include "controls/Draw.h"
#include "controls/Icons.h"
#include "Dialogs.h"

#include <machine/Machine.h>
#include <winuser.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The name serves three purposes: the label on the button, the word a script's answer is matched
// against, and the answer written to the event log.
struct Button {
    const char* name;
    int id;
};

// The order is left to right on the box and also the index that the MB_DEFBUTTON flags select. A
// type without a case of its own gets the single OK, so the list is never empty and MessageBoxA
// can fall back to element 0.
std::vector<Button> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{"Abort", IDABORT}, {"Retry", IDRETRY}, {"Ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{"Yes", IDYES}, {"No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO:
        return {{"Yes", IDYES}, {"No", IDNO}};
    case MB_RETRYCANCEL:
        return {{"Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default:
        return {{"OK", IDOK}};
    }
}

// With nullptr, boxLayout leaves out the icon control and starts the text at the margin, and
// boxProc loads no icon.
LPCSTR iconOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return IDI_HAND;
    case MB_ICONQUESTION:
        return IDI_QUESTION;
    case MB_ICONEXCLAMATION:
        return IDI_EXCLAMATION;
    case MB_ICONASTERISK:
        return IDI_ASTERISK;
    default:
        return nullptr;
    }
}

// Compares without regard to case. The loop stops at the shorter end and the last test demands
// that both ended there, so "yes" matches "Yes" but "ye" does not.
bool sameWord(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return i == a.size() && !b[i];
}

// The texts of the boxes on the screen now, newest last.
std::vector<std::string> g_openBoxes;

// Keeps the text listed as long as the object lives, on every way out of MessageBoxA. Taking off
// the last entry is right because a box opened while another is up also ends first.
struct OpenBox {
    explicit OpenBox(const std::string& text) { g_openBoxes.push_back(text); }
    ~OpenBox() { g_openBoxes.pop_back(); }
};

// wait box ["text"]: a message box (whose text contains text) is on the screen.
constexpr standin::machine::Step g_waitBox("wait box", [](standin::machine::Machine&,
                                                   const standin::machine::ScriptLine& line,
                                                   standin::machine::StepState&) {
    // Fewer than three words means the script gave no text, so the first open box ends the wait.
    // With no box open the loop body does not run and the step waits.
    for (const auto& text : g_openBoxes)
        if (line.words.size() < 3 || text.find(line.words[2]) != std::string::npos)
            return standin::machine::StepResult::Done;
    return standin::machine::StepResult::Wait;
});

// Pixels, not dialog units: boxLayout adds them directly to measured text sizes.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kIconId = 20;
constexpr int kTextId = 0xFFFF;

// Shared by MessageBoxA, which owns it on its stack, and boxProc, which gets its address. chosen
// points into buttons, so that list must not change once the box is up; it stays null until a
// button is settled.
struct Box {
    std::vector<Button> buttons;
    LPCSTR icon = nullptr;
    const Button* chosen = nullptr;
    std::string how = "pressed";

    const Button* button(int id) const {
        for (const Button& b : buttons)
            if (b.id == id) return &b;
        return nullptr;
    }
};

INT_PTR CALLBACK boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // Later messages do not carry the Box, so its address is kept in the dialog's user slot.
        SetWindowLongA(hwnd, DWLP_USER, lParam);
        const Box* box = reinterpret_cast<const Box*>(lParam);
        if (box->icon)
            SendDlgItemMessageA(hwnd, kIconId, STM_SETICON,
                                reinterpret_cast<WPARAM>(LoadIconA(nullptr, box->icon)), 0);
        return TRUE;
    }
    // Null for messages that come before WM_INITDIALOG; those go to the default handling.
    Box* box = reinterpret_cast<Box*>(GetWindowLongA(hwnd, DWLP_USER));
    if (!box || msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
    int id = LOWORD(wParam);
    // Escape (and the close box) mean Cancel, else No, else the only button.
    if (id == IDCANCEL && !box->button(IDCANCEL))
        id = box->button(IDNO) ? IDNO : box->buttons.size() == 1 ? box->buttons[0].id : 0;
    // Escape in a Yes/No box arrives here as IDNO. In an Abort/Retry/Ignore box it became 0, which
    // no button has, so nothing is chosen and the box stays open.
    if (const Button* b = box->button(id)) {
        box->chosen = b;
        EndDialog(hwnd, b->id);
    }
    return TRUE;
}

// Works from the measured text outwards: icon and text side by side, the button row below them,
// then the client size and the position on the owner.
standin::user32::DialogLayout boxLayout(HWND owner, const std::string& text, const std::string& caption,
                                    UINT type, const Box& box, int defaultId) {
    using standin::user32::DialogControl;
    standin::user32::DialogLayout d;
    d.name = "message box";
    d.caption = caption;
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.exStyle = WS_EX_DLGMODALFRAME | ((type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
    d.focusId = defaultId;

    const standin::user32::TextMeasure measure(nullptr);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    // The width limit is three quarters of the screen but at least 200: 480 on a screen 640 wide.
    const SIZE textSize = measure.block(text, std::max(200, screenWidth * 3 / 4));
    int left = kMargin;
    int contentHeight = textSize.cy;
    if (box.icon) {
        d.controls.push_back({"STATIC",
                              "",
                              kIconId,
                              DWORD(SS_ICON | WS_VISIBLE),
                              0,
                              {kMargin, kMargin, kMargin + standin::user32::kIconSize,
                               kMargin + standin::user32::kIconSize}});
        left += standin::user32::kIconSize + kMargin;
        contentHeight = std::max<int>(contentHeight, standin::user32::kIconSize);
    }
    // Centres the text beside a taller icon; when the text is the taller one the offset is 0.
    const int textTop = kMargin + (contentHeight - textSize.cy) / 2;
    // SS_NOPREFIX shows an '&' in the text as it is, not as an underline.
    d.controls.push_back({"STATIC",
                          text,
                          kTextId,
                          DWORD(SS_LEFT | SS_NOPREFIX | WS_VISIBLE),
                          0,
                          {left, textTop, left + textSize.cx + 1, textTop + textSize.cy}});
    const int count = int(box.buttons.size());
    const int row = count * kButtonWidth + (count - 1) * kButtonGap;
    // The widest of text, buttons and caption decides. Two buttons make a row of 2 * 75 + 6 = 156,
    // so such a box is at least 180 wide; its buttons then start at x = 12 and x = 93.
    const int width = std::max(
        {left + int(textSize.cx) + kMargin, row + 2 * kMargin, measure.width(caption) + 64});
    const int buttonsTop = kMargin + contentHeight + kMargin;
    int x = (width - row) / 2;
    for (const Button& b : box.buttons) {
        const DWORD kind = b.id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        d.controls.push_back({"BUTTON",
                              b.name,
                              b.id,
                              DWORD(kind | WS_TABSTOP | WS_VISIBLE),
                              0,
                              {x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight}});
        x += kButtonWidth + kButtonGap;
    }
    d.client = {width, buttonsTop + kButtonHeight + kMargin};
    // Centred on the owner when it shows, else on the screen.
    if (owner && IsWindowVisible(standin::user32::topLevelOf(owner))) {
        // The layout holds a client size, but centring needs the whole window, so the frame is
        // added first. For an owner from 100 to 500 and a window 200 wide, x is (600 - 200) / 2 =
        // 200; negative results become 0.
        RECT o, frame{0, 0, d.client.cx, d.client.cy};
        GetWindowRect(standin::user32::topLevelOf(owner), &o);
        AdjustWindowRectEx(&frame, d.style, FALSE, d.exStyle);
        const int w = frame.right - frame.left, h = frame.bottom - frame.top;
        d.position = POINT{std::max<LONG>(0, (o.left + o.right - w) / 2),
                           std::max<LONG>(0, (o.top + o.bottom - h) / 2)};
    }
    return d;
}

} // namespace

void standin::user32::registerMessageBoxSteps() {
    machine::registerSteps({g_waitBox});
}

// Builds the box, runs it modally and returns the chosen button's id, or 0 when a fault is
// injected or the dialog cannot be made. Neither failure is logged.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    standin::machine::Machine& m = standin::machine::Machine::current();
    if (m.takeFault("MessageBoxA")) return 0;

    const std::string text = lpText ? lpText : "";
    const std::string caption = lpCaption ? lpCaption : "Error";
    Box box{buttonsOf(uType), iconOf(uType)};
    // MB_DEFBUTTON2 is 0x100 and gives index 1. An index past the last button, such as
    // MB_DEFBUTTON3 on a Yes/No box, falls back to the first.
    const size_t defaultIndex = (uType & MB_DEFMASK) >> 8;
    const Button& defaultButton = box.buttons[defaultIndex < box.buttons.size() ? defaultIndex : 0];

    const OpenBox open(text);
    const HWND dialog =
        standin::user32::createDialog(boxLayout(hWnd, text, caption, uType, box, defaultButton.id),
                                  nullptr, hWnd, boxProc, reinterpret_cast<LPARAM>(&box));
    if (!dialog) return 0;

    standin::user32::ModalHooks hooks;
    // An answer of the script presses its button.
    hooks.turn = [&](HWND d) {
        auto& answers = m.automation().answers("box");
        if (answers.empty()) return false;
        // The answer leaves the queue before it is checked, so it is used for one box only.
        const std::vector<std::string> answer = std::move(answers.front());
        answers.pop_front();
        const Button* chosen = nullptr;
        for (const Button& b : box.buttons)
            if (sameWord(answer[0], b.name)) chosen = &b;
        // The lines below use chosen without a test, so they count on terminate not coming back.
        if (!chosen)
            m.automation().terminate(standin::machine::Automation::kExitScriptFailed,
                                     "the message box " + standin::machine::quoted(text) +
                                         " has no button " + answer[0]);
        // A second word in the answer must occur in the box's text, which catches a script that
        // has got out of step with the program.
        if (answer.size() > 1 && text.find(answer[1]) == std::string::npos)
            m.automation().terminate(standin::machine::Automation::kExitScriptFailed,
                                     "the message box shows " + standin::machine::quoted(text) +
                                         ", not " + standin::machine::quoted(answer[1]));
        box.chosen = chosen;
        box.how = "answered";
        EndDialog(d, chosen->id);
        return true;
    };
    hooks.unanswered = [&](HWND d) {
        // Only "fail" ends the run; any other setting presses the default button.
        if (m.profile().text("automation.unanswered") == "fail")
            m.automation().terminate(standin::machine::Automation::kExitScriptFailed,
                                     "a message box was not answered: " +
                                         standin::machine::quoted(text));
        box.chosen = &defaultButton;
        box.how = "unanswered";
        EndDialog(d, defaultButton.id);
    };
    standin::user32::runModal(dialog, hWnd, hooks);
    // The loop can end without a button being recorded; the default then counts, and the log and
    // return value below need one.
    if (!box.chosen) box.chosen = &defaultButton;

    // The owner by its caption; "(nil)" for a box without owner.
    std::string owner = "(nil)";
    if (hWnd) {
        char ownerCaption[256] = {};
        GetWindowTextA(hWnd, ownerCaption, sizeof ownerCaption);
        owner = standin::machine::quoted(ownerCaption);
    }
    // Eight hex digits at most, with "0x" and the end mark, fit in 16. MB_YESNO with
    // MB_ICONQUESTION gives "0x24".
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", uType);
    m.record("box", "owner=" + owner + " caption=" + standin::machine::quoted(caption) +
                        " text=" + standin::machine::quoted(text) + " flags=" + flags +
                        " answer=" + box.chosen->name + " " + box.how);
    return box.chosen->id;
}
