// Accelerator tables: a key (with its Alt, Ctrl and Shift state) that a table names becomes the
// table's command, sent at once to the window as WM_COMMAND with high word 1, without a menu
// loop. A command whose menu item is grayed or disabled is not sent.
#include "Menus.h"

#include <machine/HandleTable.h>
#include <machine/PerMachine.h>
#include <user32/Resources.h>

#include <vector>

namespace standin::user32 {
namespace {

struct AcceleratorTables {
    machine::HandleTable<HACCEL, std::vector<ACCEL>> tables{0x40000, 4};
};

machine::PerMachine<AcceleratorTables> g_accelerators;

bool down(int vk) {
    return GetKeyState(vk) & 0x8000;
}

bool matches(const ACCEL& a, const MSG& msg) {
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    const bool alt = (msg.lParam & (LPARAM(1) << 29)) != 0;
    if ((a.fVirt & FVIRTKEY) ? !keyDown : !character) return false;
    if (a.key != WORD(msg.wParam) || ((a.fVirt & FALT) != 0) != alt) return false;
    if (!(a.fVirt & FVIRTKEY)) return true;
    return ((a.fVirt & FCONTROL) != 0) == down(VK_CONTROL) &&
           ((a.fVirt & FSHIFT) != 0) == down(VK_SHIFT);
}

} // namespace

} // namespace standin::user32

using standin::user32::g_accelerators;

HACCEL WINAPI CreateAcceleratorTableA(LPACCEL paccel, int cAccel) {
    if (!paccel || cAccel <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return g_accelerators.get().tables.add(std::vector<ACCEL>(paccel, paccel + cAccel));
}

HACCEL WINAPI LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName) {
    const std::vector<ACCEL>* table = standin::user32::findAccelerators(hInstance, lpTableName);
    if (!table || table->empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<ACCEL> copy = *table;
    return CreateAcceleratorTableA(copy.data(), int(copy.size()));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL hAccel) {
    return g_accelerators.get().tables.remove(hAccel) ? TRUE : FALSE;
}

int WINAPI TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    const std::vector<ACCEL>* table = g_accelerators.get().tables.find(hAccTable);
    if (!lpMsg || !table || !IsWindow(hWnd)) return 0;
    for (const ACCEL& a : *table) {
        if (!standin::user32::matches(a, *lpMsg)) continue;
        const standin::user32::MenuItem* item = standin::user32::itemOf(GetMenu(hWnd), a.cmd, MF_BYCOMMAND);
        if (item && !standin::user32::choosable(*item)) return 1;
        SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
