#include <machine/Machine.h>
#include <mmsystem.h>
#include <winbase.h>

DWORD WINAPI timeGetTime() {
    return machine::Machine::current().clock().timeGetTime();
}

DWORD WINAPI GetTickCount() {
    return machine::Machine::current().clock().timeGetTime();
}

void WINAPI Sleep(DWORD dwMilliseconds) {
    machine::Machine& m = machine::Machine::current();
    m.clock().sleepMs(dwMilliseconds);
    m.poll();
}
