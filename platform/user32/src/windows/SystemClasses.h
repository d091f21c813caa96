#pragma once
// The window classes every program finds registered (CS_GLOBALCLASS). The layers above windows
// add theirs when user32 starts on a machine; they get atoms from 0x8001 in the order added.
#include <windows.h>

#include <initializer_list>

namespace standin::user32 {

class WindowManager;

struct SystemClass {
    const char* name;
    WNDPROC proc;
    UINT style;
    int windowExtraBytes;
    LPCSTR cursor;
    int background; // a system colour + 1, or 0
};

void addSystemClasses(WindowManager& wm, std::initializer_list<SystemClass> classes);

} // namespace standin::user32
