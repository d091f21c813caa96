// Menu objects and their items: made from the program's menu resources or item by item, with
// check marks and enabled states that the program changes by command or by position.
#include "Menus.h"

#include "controls/Controls.h"
#include "windows/WindowManager.h"
#include "MenuBar.h"

#include <user32/Resources.h>

#include <machine/HandleTable.h>
#include <machine/PerMachine.h>
#include <cstring>
#include <map>
#include <memory>

namespace standin::user32 {
namespace {

// Keeps each menu as an object in a handle table held per machine and serves the Win32 menu calls
// on it. Menus from resources and menus made item by item both go through AppendMenuA, so they get
// the same checks and the same item layout. Calls that read or change one item find it through
// itemOf, by position in one menu or by command through nested pop-ups. An item refers to its
// pop-up by handle only, so code that needs the pop-up's contents looks the handle up again.
struct MenuTable {
    machine::HandleTable<HMENU, std::unique_ptr<Menu>> menus{0x30000, 4};
};

machine::PerMachine<MenuTable> g_menus;

HMENU newMenu(bool popup) {
    auto menu = std::make_unique<Menu>();
    menu->popup = popup;
    return g_menus.get().menus.add(std::move(menu));
}

HMENU build(const std::vector<MenuItemTemplate>& items, bool popup) {
    const HMENU menu = newMenu(popup);
    for (const MenuItemTemplate& item : items) {
        // An entry with children becomes a pop-up whatever else it says: its id, check mark and
        // separator flag are not used.
        if (!item.items.empty()) {
            // The pop-up has to exist before its item is appended, because AppendMenuA refuses
            // MF_POPUP with a handle that is not in the table.
            const HMENU sub = build(item.items, true);
            AppendMenuA(menu, MF_POPUP | (item.flags & (MF_GRAYED | MF_DISABLED)),
                        reinterpret_cast<UINT_PTR>(sub), item.text.c_str());
        } else if (item.flags & MF_SEPARATOR) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            // The mask keeps a stray MF_POPUP out of the flags, which would make AppendMenuA read
            // the id as a menu handle.
            AppendMenuA(menu, item.flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED), item.id,
                        item.text.c_str());
        }
    }
    return menu;
}

// Searches depth first in item order, and the first match wins. Pop-up items and separators keep
// id 0 and are never matched themselves, so a search for command 0 does not stop at one of them.
MenuItem* byCommand(HMENU menu, UINT id) {
    Menu* m = menuOf(menu);
    if (!m) return nullptr;
    for (MenuItem& item : m->items) {
        if (item.popup) {
            if (MenuItem* found = byCommand(item.popup, id)) return found;
        } else if (!item.separator && item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

constexpr UINT kNoItem = 0xFFFFFFFF;

} // namespace

Menu* menuOf(HMENU menu) {
    const auto* found = g_menus.get().menus.find(menu);
    return found ? found->get() : nullptr;
}

// Tests only the MF_BYPOSITION bit, so callers can pass their whole flag word, new check or
// enabled state included. The result points into the menu's item vector: use it at once, as a
// later append can move the items.
MenuItem* itemOf(HMENU menu, UINT item, UINT flags) {
    if (!(flags & MF_BYPOSITION)) return byCommand(menu, item);
    Menu* m = menuOf(menu);
    // A negative position arrives here as a huge unsigned number, -1 as 4294967295, and fails the
    // size test.
    return m && item < m->items.size() ? &m->items[item] : nullptr;
}

bool choosable(const MenuItem& item) {
    return !item.separator && !(item.state & (MF_GRAYED | MF_DISABLED));
}

HMENU loadClassMenu(HINSTANCE instance, LPCSTR name) {
    return LoadMenuA(instance, name);
}

} // namespace standin::user32

using standin::user32::Menu;
using standin::user32::MenuItem;
using standin::user32::menuOf;

HMENU WINAPI LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName) {
    const standin::user32::MenuTemplate* t = standin::user32::findMenu(hInstance, lpMenuName);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Each load builds a new menu from the template, so check marks set in one copy do not show in
    // another.
    return standin::user32::build(*t, false);
}

HMENU WINAPI CreateMenu() {
    return standin::user32::newMenu(false);
}

HMENU WINAPI CreatePopupMenu() {
    return standin::user32::newMenu(true);
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
    Menu* m = menuOf(hMenu);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // Pop-ups go first, while the item list can still be walked. One that was destroyed earlier
    // fails its own lookup and sets the last error, but the outer call still succeeds.
    for (const MenuItem& item : m->items)
        if (item.popup) DestroyMenu(item.popup);
    standin::user32::g_menus.get().menus.remove(hMenu);
    return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu) {
    return menuOf(hMenu) ? TRUE : FALSE;
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    Menu* m = menuOf(hMenu);
    // Both handles are checked before anything changes, so a failed call leaves the menu as it
    // was.
    if (!m || ((uFlags & MF_POPUP) && !menuOf(reinterpret_cast<HMENU>(uIDNewItem)))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem item;
    item.separator = uFlags & MF_SEPARATOR;
    item.state = uFlags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    if (!item.separator) item.text = lpNewItem ? lpNewItem : "";
    if (uFlags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(uIDNewItem);
    else if (!item.separator)
        item.id = UINT(uIDNewItem);
    m->items.push_back(std::move(item));
    return TRUE;
}

HMENU WINAPI GetMenu(HWND hWnd) {
    standin::user32::WindowManager& wm = standin::user32::WindowManager::get();
    const standin::user32::Window* w = wm.find(hWnd);
    // For a child window menuOrId holds a control id. Without this test an id such as 100 would be
    // returned as a menu handle.
    if (!w || !wm.isTopLevel(w) || (w->style & WS_CHILD)) return nullptr;
    return reinterpret_cast<HMENU>(w->menuOrId);
}

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
    const MenuItem* item = standin::user32::itemOf(hMenu, UINT(nPos), MF_BYPOSITION);
    return item ? item->popup : nullptr;
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
    const Menu* m = menuOf(hMenu);
    return m ? int(m->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
    const MenuItem* item = standin::user32::itemOf(hMenu, UINT(nPos), MF_BYPOSITION);
    // A pop-up has no command of its own and answers like a position out of range. A separator
    // answers 0, its default id.
    if (!item || item->popup) return standin::user32::kNoItem;
    return item->id;
}

int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
    const MenuItem* item = standin::user32::itemOf(hMenu, uIDItem, flags);
    if (!item) return 0;
    // Without a usable buffer the answer is the text's length, not counting the terminator.
    if (!lpString || cchMax <= 0) return int(item->text.size());
    return int(standin::user32::copyText(item->text, WPARAM(cchMax), LPARAM(lpString)));
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    MenuItem* item = standin::user32::itemOf(hMenu, uIDCheckItem, uCheck);
    if (!item) return standin::user32::kNoItem;
    // The old state is either MF_CHECKED or 0, so it cannot be confused with kNoItem.
    const DWORD previous = item->state & MF_CHECKED;
    item->state = (item->state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    MenuItem* item = standin::user32::itemOf(hMenu, uIDEnableItem, uEnable);
    // As a signed BOOL this is -1, which no combination of the two state bits gives.
    if (!item) return BOOL(standin::user32::kNoItem);
    const UINT previous = item->state & (MF_GRAYED | MF_DISABLED);
    item->state =
        (item->state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return BOOL(previous);
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    const MenuItem* item = standin::user32::itemOf(hMenu, uId, uFlags);
    if (!item) return standin::user32::kNoItem;
    if (item->separator) return MF_SEPARATOR;
    UINT state = item->state;
    if (item->popup) {
        const Menu* sub = menuOf(item->popup);
        // The item count goes in the second byte, above the flags: an enabled pop-up with 3 items
        // gives 0x300 | 0x10 = 0x310. Only the count's low 8 bits fit, so 256 items read as 0.
        state |= MF_POPUP | (UINT(sub ? sub->items.size() : 0) & 0xFF) << 8;
    }
    return state;
}

BOOL WINAPI DrawMenuBar(HWND hWnd) {
    const HMENU menu = GetMenu(hWnd);
    if (!menu) return FALSE;
    standin::user32::repaintMenuBar(hWnd);
    return TRUE;
}
