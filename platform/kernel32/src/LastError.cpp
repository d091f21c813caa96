#include <machine/PerMachine.h>
#include <winbase.h>

namespace {

standin::machine::PerMachine<DWORD> g_lastError; // ERROR_SUCCESS on a fresh machine

} // namespace

DWORD WINAPI GetLastError() {
    return g_lastError.get();
}

void WINAPI SetLastError(DWORD dwErrCode) {
    g_lastError.get() = dwErrCode;
}
