/*
 * Answers one locale question, the decimal separator, from the profile, and refuses other types
 * and locales.
 */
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
    const std::string setting =
        standin::machine::Machine::current().profile().text("locale.decimal_separator", ".");
    // An empty setting falls back to the point.
    const char* value = setting.empty() ? "." : setting.c_str();
    const int size = int(std::strlen(value)) + 1;
    // A zero buffer size asks for the space needed, the final zero included: 2 for ".".
    if (cchData == 0) return size;
    if (cchData < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpLCData, value, size_t(size));
    return size;
}
