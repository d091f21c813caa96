// Message boxes. Each box goes to the event log with its owner, caption, text, flags and answer;
// in a headless run the input script answers it ("answer box Yes"), else the unanswered policy
// applies (the default button, or the run fails).
#include <machine/Machine.h>
#include <winuser.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Button {
    const char* name;
    int id;
};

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

bool sameWord(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return i == a.size() && !b[i];
}

// The texts of the boxes on the screen now, newest last.
std::vector<std::string> g_openBoxes;

// wait box ["text"]: a message box (whose text contains text) is on the screen.
machine::StepRegistration g_waitBox("wait box", [](machine::Machine&,
                                                   const machine::ScriptLine& line,
                                                   machine::StepState&) {
    for (const auto& text : g_openBoxes)
        if (line.words.size() < 3 || text.find(line.words[2]) != std::string::npos)
            return machine::StepResult::Done;
    return machine::StepResult::Wait;
});

} // namespace

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    machine::Machine& m = machine::Machine::current();
    if (m.takeFault("MessageBoxA")) return 0;

    const std::string text = lpText ? lpText : "";
    const std::string caption = lpCaption ? lpCaption : "Error";
    const std::vector<Button> buttons = buttonsOf(uType);
    const size_t defaultIndex = (uType & MB_DEFMASK) >> 8;
    const Button& defaultButton = buttons[defaultIndex < buttons.size() ? defaultIndex : 0];

    g_openBoxes.push_back(text);
    const auto answer = m.awaitAnswer("box");
    g_openBoxes.pop_back();

    const Button* chosen = nullptr;
    std::string how;
    if (!answer) {
        if (m.profile().text("automation.unanswered") == "fail")
            m.terminate(machine::Machine::kExitScriptFailed,
                        "a message box was not answered: " + machine::quoted(text));
        chosen = &defaultButton;
        how = "unanswered";
    } else {
        for (const Button& b : buttons)
            if (sameWord((*answer)[0], b.name)) chosen = &b;
        if (!chosen)
            m.terminate(machine::Machine::kExitScriptFailed, "the message box " +
                                                                 machine::quoted(text) +
                                                                 " has no button " + (*answer)[0]);
        if (answer->size() > 1 && text.find((*answer)[1]) == std::string::npos)
            m.terminate(machine::Machine::kExitScriptFailed, "the message box shows " +
                                                                 machine::quoted(text) + ", not " +
                                                                 machine::quoted((*answer)[1]));
        how = "answered";
    }

    // The owner by its caption; "(nil)" for a box without owner.
    std::string owner = "(nil)";
    if (hWnd) {
        char ownerCaption[256] = {};
        GetWindowTextA(hWnd, ownerCaption, sizeof ownerCaption);
        owner = machine::quoted(ownerCaption);
    }
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", uType);
    m.record("box", "owner=" + owner + " caption=" + machine::quoted(caption) +
                        " text=" + machine::quoted(text) + " flags=" + flags +
                        " answer=" + chosen->name + " " + how);
    return chosen->id;
}
