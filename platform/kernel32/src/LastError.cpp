#include <machine/Machine.h>
#include <winbase.h>

namespace {

DWORD g_lastError = ERROR_SUCCESS;
[[maybe_unused]] const bool g_resetHooked = [] {
    standin::machine::Machine::onReset([] { g_lastError = ERROR_SUCCESS; });
    return true;
}();

} // namespace

DWORD WINAPI GetLastError() {
    return g_lastError;
}

void WINAPI SetLastError(DWORD dwErrCode) {
    g_lastError = dwErrCode;
}
