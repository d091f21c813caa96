/*
 * Both tick counters read the machine's one clock; Sleep hands its wait to that clock and then
 * lets the machine poll.
 */
#include <machine/Machine.h>
#include <mmsystem.h>
#include <winbase.h>

DWORD WINAPI timeGetTime() {
    return standin::machine::Machine::current().clock().timeGetTime();
}

DWORD WINAPI GetTickCount() {
    return standin::machine::Machine::current().clock().timeGetTime();
}

void WINAPI Sleep(DWORD dwMilliseconds) {
    standin::machine::Machine& m = standin::machine::Machine::current();
    m.clock().sleepMs(dwMilliseconds);
    m.poll();
}
