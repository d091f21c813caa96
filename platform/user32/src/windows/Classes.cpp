// Window classes: registered per instance, names compared without regard to case.
#include "SystemClasses.h"
#include "WindowManager.h"

#include <machine/RecordSize.h>

#include <cstring>

namespace standin::user32 {
namespace {

// Keeps the window classes in the window manager's list and lets programs register, query and
// change them. Both registration calls end in registerClass, the shorter record being widened
// first, while the built-in classes are added directly by addSystemClasses. Later calls find a
// class by name and instance, or through a window, which holds a pointer to its class. A value set
// through one window therefore holds for the other windows of that class too.
ATOM registerClass(const WNDCLASSEXA& wc) {
    WindowManager& wm = WindowManager::get();
    // Negative sizes must be refused here: the conversion to size_t further down would turn -1
    // into an enormous allocation.
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !wc.lpfnWndProc ||
        wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Only a class of the same instance counts as a duplicate. A program can thus register its own
    // class under a name that the lookup finds for another instance.
    if (WindowClass* existing = wm.findClass(wc.lpszClassName, wc.hInstance);
        existing && existing->instance == wc.hInstance) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_unique<WindowClass>();
    c->name = wc.lpszClassName;
    c->atom = wm.nextAtom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->classExtraBytes = wc.cbClsExtra;
    c->windowExtraBytes = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->smallIcon = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    // The text is copied, as the caller's buffer need not outlive the call. menuName then points
    // into the object's own string, so a WindowClass must stay at its address; the list holds it
    // by unique_ptr and can grow without moving it.
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
        c->menuNameText = wc.lpszMenuName;
        c->menuName = c->menuNameText.c_str();
    } else {
        // A null or a resource number packed into the pointer has no text to copy and is kept as
        // it is.
        c->menuName = wc.lpszMenuName;
    }
    c->extra.assign(size_t(wc.cbClsExtra), 0);
    // Read before the move, which leaves c null.
    const ATOM atom = c->atom;
    wm.classes().push_back(std::move(c));
    return atom;
}

WindowClass* classOfWindow(HWND hwnd) {
    Window* w = WindowManager::get().find(hwnd);
    return w ? w->cls : nullptr;
}

} // namespace

void addSystemClasses(WindowManager& wm, std::initializer_list<SystemClass> classes) {
    for (const SystemClass& s : classes) {
        auto c = std::make_unique<WindowClass>();
        c->name = s.name;
        // The atom follows from the list's length, which grows with each class added: with one
        // class present the first gets 0x8001 and the next 0x8002.
        c->atom = ATOM(0x8000 + wm.classes().size()); // after the desktop's class
        c->style = s.style | CS_GLOBALCLASS;
        c->proc = s.proc;
        c->windowExtraBytes = s.windowExtraBytes;
        c->cursor = LoadCursorA(nullptr, s.cursor);
        // The background is given as a system colour index plus one, so that 0 can mean none: 6
        // gives index 5, COLOR_WINDOW.
        c->background = s.background ? HBRUSH(GetSysColorBrush(s.background - 1)) : nullptr;
        wm.classes().push_back(std::move(c));
    }
}

} // namespace standin::user32

using standin::user32::WindowClass;
using standin::user32::WindowManager;

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* lpWndClass) {
    static constexpr standin::machine::RecordSize classSize{
        "WNDCLASSEXA", "cbSize", "sizeof(WNDCLASSEXA)", sizeof(WNDCLASSEXA)};
    // The size field is checked before the other fields are read, since it tells whether the
    // caller's record has the expected layout.
    if (!lpWndClass ||
        !standin::machine::sizeFieldOk("RegisterClassExA", classSize, lpWndClass->cbSize)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return standin::user32::registerClass(*lpWndClass);
}

ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass) {
    if (!lpWndClass) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const WNDCLASSA& c = *lpWndClass;
    // The values stand in the order of WNDCLASSEXA's members. The last one, the small icon, does
    // not exist in the older record and stays null.
    const WNDCLASSEXA ex{sizeof(WNDCLASSEXA), c.style,        c.lpfnWndProc,   c.cbClsExtra,
                         c.cbWndExtra,        c.hInstance,    c.hIcon,         c.hCursor,
                         c.hbrBackground,     c.lpszMenuName, c.lpszClassName, nullptr};
    return standin::user32::registerClass(ex);
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance) {
    WindowManager& wm = WindowManager::get();
    WindowClass* c = wm.findClass(lpClassName, hInstance);
    // The lookup may return a class of another instance, which this caller may not unregister.
    if (!c || c->instance != hInstance) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // The class is marked, not erased, because windows may still point to it.
    c->unregistered = true;
    return TRUE;
}

// The name and menu name handed out are pointers into the class itself, not copies, so the caller
// must not free or change them.
BOOL WINAPI GetClassInfoExA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSEXA lpWndClass) {
    WindowClass* c = WindowManager::get().findClass(lpClassName, hInstance);
    if (!c || !lpWndClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *lpWndClass = WNDCLASSEXA{sizeof(WNDCLASSEXA), c->style,    c->proc,         c->classExtraBytes,
                              c->windowExtraBytes, c->instance, c->icon,         c->cursor,
                              c->background,       c->menuName, c->name.c_str(), c->smallIcon};
    // The atom doubles as the success value, being nonzero for a registered class.
    return c->atom;
}

BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass) {
    WNDCLASSEXA ex;
    if (!lpWndClass || !GetClassInfoExA(hInstance, lpClassName, &ex)) return FALSE;
    *lpWndClass =
        WNDCLASSA{ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                  ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
    WindowClass* c = standin::user32::classOfWindow(hWnd);
    if (!c || !lpClassName || nMaxCount <= 0) return 0;
    // One byte is kept for the terminator: with room for 5, "Button" becomes "Butt" and the result
    // is 4.
    const size_t n = std::min(c->name.size(), size_t(nMaxCount - 1));
    std::memcpy(lpClassName, c->name.data(), n);
    lpClassName[n] = '\0';
    return int(n);
}

// Named fields have negative indexes; an index from 0 up is a byte offset into the class's extra
// bytes.
ULONG_PTR WINAPI GetClassLongA(HWND hWnd, int nIndex) {
    WindowClass* c = standin::user32::classOfWindow(hWnd);
    if (!c) return 0;
    switch (nIndex) {
    case GCL_MENUNAME:
        return reinterpret_cast<ULONG_PTR>(c->menuName);
    case GCL_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c->background);
    case GCL_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCL_HICON:
        return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCL_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCL_CBWNDEXTRA:
        return ULONG_PTR(c->windowExtraBytes);
    case GCL_CBCLSEXTRA:
        return ULONG_PTR(c->classExtraBytes);
    case GCL_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE:
        return c->style;
    default:
        // The whole value must fit: with 8 extra bytes and 8-byte values, offset 0 passes and
        // offset 1 fails, as 9 is more than 8. The sign is tested first because -1 as size_t plus
        // 8 wraps round to 7 and would pass.
        if (nIndex >= 0 && size_t(nIndex) + sizeof(LONG_PTR) <= c->extra.size()) {
            LONG_PTR v;
            // Copied bytewise, as the offset need not be aligned for a LONG_PTR.
            std::memcpy(&v, c->extra.data() + nIndex, sizeof v);
            return ULONG_PTR(v);
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

ULONG_PTR WINAPI SetClassLongA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    WindowClass* c = standin::user32::classOfWindow(hWnd);
    if (!c) return 0;
    // Taken before the switch overwrites the field, since the previous value is the result.
    const ULONG_PTR old = GetClassLongA(hWnd, nIndex);
    switch (nIndex) {
    case GCL_HBRBACKGROUND:
        c->background = reinterpret_cast<HBRUSH>(dwNewLong);
        break;
    case GCL_HCURSOR:
        c->cursor = reinterpret_cast<HCURSOR>(dwNewLong);
        break;
    case GCL_HICON:
        c->icon = reinterpret_cast<HICON>(dwNewLong);
        break;
    case GCL_WNDPROC:
        c->proc = reinterpret_cast<WNDPROC>(dwNewLong);
        break;
    case GCL_STYLE:
        c->style = UINT(dwNewLong);
        break;
    // Fields without a case above, such as GCL_MENUNAME and GCL_HMODULE, can be read but not set:
    // their negative indexes fail the test here and end as invalid.
    default:
        if (nIndex >= 0 && size_t(nIndex) + sizeof(LONG_PTR) <= c->extra.size()) {
            std::memcpy(c->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
            break;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // This can be 0 on success too, when the field was empty before, so 0 alone does not prove a
    // failure.
    return old;
}
