#include <machine/Machine.h>
#include <winbase.h>

#include <cstring>
#include <string>

int WINAPI GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData) {
    if ((Locale != LOCALE_USER_DEFAULT && Locale != LOCALE_SYSTEM_DEFAULT) ||
        LCType != LOCALE_SDECIMAL || cchData < 0 || (cchData > 0 && !lpLCData)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string value =
        standin::machine::Machine::current().profile().text("locale.decimal_separator", ".");
    if (value.empty()) value = ".";
    const int size = int(value.size()) + 1;
    if (cchData == 0) return size;
    if (cchData < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpLCData, value.c_str(), size_t(size));
    return size;
}
