#include "EnumMachine.h"

#include "D3DEnum.h"

#include <kernel32/Modules.h>
#include <windows.h>

namespace {

// The text field of a box record: text="..." with escapes.
std::string TextOf(const std::string& record) {
    const std::string start = " text=\"";
    size_t at = record.find(start);
    if (at == std::string::npos) return {};
    std::string text;
    for (at += start.size(); at < record.size() && record[at] != '"'; ++at) {
        if (record[at] == '\\' && at + 1 < record.size()) {
            ++at;
            text += record[at] == 'n' ? '\n' : record[at];
        } else {
            text += record[at];
        }
    }
    return text;
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

HWND CreateTestWindow(int x, int y, int width, int height) {
    const HINSTANCE module = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlainWindowProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = "TestWindow";
    RegisterClassA(&windowClass); // once a machine; a second registration is refused
    return CreateWindowExA(0, "TestWindow", "Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width,
                           height, nullptr, nullptr, module, nullptr);
}

standin::machine::Machine& StartMachine(const ProfileKeys& keys) {
    // The module never frees its lists; earlier machines' lists stay reachable here.
    static auto* earlier = new std::vector<D3DEnum_Driver*>; // kept past the static destructors
    earlier->push_back(g_DriverList);
    g_DriverList = nullptr;
    g_SelectedDriver = nullptr;
    standin::machine::Machine& m = standin::machine::Machine::resetForTest();
    m.profile().set("automation.unanswered", "default"); // boxes take their default button
    for (const auto& [key, value] : keys) m.profile().set(key, value);
    m.display().setMode(m.display().desktopMode()); // as if it had started with these keys
    standin::kernel32::declareImports({"DDraw.dll"}); // as the viewer does
    standin::kernel32::loadDeclaredImports();
    return m;
}

std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const standin::machine::EventRecord& r : standin::machine::Machine::current().log().recordsOf("box"))
        texts.push_back(TextOf(r.text));
    return texts;
}

bool BoxesArePlainErrors() {
    for (const standin::machine::EventRecord& r : standin::machine::Machine::current().log().recordsOf("box"))
        if (!r.text.starts_with("owner=(nil) caption=\"Error\" ") ||
            r.text.find(" flags=0x10 ") == std::string::npos)
            return false;
    return true;
}
