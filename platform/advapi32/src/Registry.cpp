// The read-only registry. Values are profile entries named
//   registry.<root>\<key path>\<value name> = <text>
// (root HKEY_LOCAL_MACHINE or HKLM, ...; an empty value name is the key's default value).
// Names match without regard to case; a key exists when some value lies at or below it.
#include <machine/HandleTable.h>
#include <machine/Machine.h>
#include <machine/PerMachine.h>
#include <winreg.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

const char* const kPrefix = "registry.";

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF.
std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

// Gives the predefined roots the same long, lower-case names that canonical produces, so that
// paths built from either side can be compared as plain strings.
std::optional<std::string> rootName(HKEY root) {
    if (root == HKEY_CLASSES_ROOT) return "hkey_classes_root";
    if (root == HKEY_CURRENT_USER) return "hkey_current_user";
    if (root == HKEY_LOCAL_MACHINE) return "hkey_local_machine";
    if (root == HKEY_USERS) return "hkey_users";
    return std::nullopt;
}

// A profile key's registry path in canonical form: lower case, long root name, no doubled or
// trailing separators except the one before an empty value name.
std::string canonical(std::string path) {
    // Lowering comes first, so "HKLM" in a profile entry matches the lower-case short names below.
    path = lower(path);
    static const std::pair<const char*, const char*> shortRoots[] = {{"hkcr", "hkey_classes_root"},
                                                                     {"hkcu", "hkey_current_user"},
                                                                     {"hklm", "hkey_local_machine"},
                                                                     {"hku", "hkey_users"}};
    for (const auto& [brief, full] : shortRoots) {
        const size_t n = std::strlen(brief);
        // The short name must be a whole component: "hklm\software" becomes
        // "hkey_local_machine\software", while "hklmx\software" stays as it is.
        if (path.compare(0, n, brief) == 0 && (path.size() == n || path[n] == '\\'))
            path = full + path.substr(n);
    }
    return path;
}

struct OpenKey {
    std::string path; // canonical, without a trailing separator
};

// The keys the program opened, forgotten with the machine.
struct OpenKeys {
    standin::machine::HandleTable<HKEY, OpenKey> table{0x1004, 4};
};
standin::machine::PerMachine<OpenKeys> g_openKeys;

standin::machine::HandleTable<HKEY, OpenKey>& openKeys() {
    return g_openKeys.get().table;
}

// Predefined roots need no entry in the table and are tried first. An empty result is what the
// callers turn into ERROR_INVALID_HANDLE.
std::optional<std::string> pathOf(HKEY key) {
    if (auto root = rootName(key)) return root;
    if (const OpenKey* open = openKeys().find(key)) return open->path;
    return std::nullopt;
}

// Expects base to be canonical already and lowers just the subkey. A null or empty subkey gives
// base itself, so opening it yields a second handle to the same key.
std::string joined(const std::string& base, const char* sub) {
    std::string path = base + "\\";
    for (const char* p = sub ? sub : ""; *p; ++p) {
        // The path already ends in a separator when the loop starts, so leading ones in sub vanish
        // along with doubled ones: "\Software\\Demo\" under a root ends as "...\software\demo".
        if (*p == '\\' && (path.empty() || path.back() == '\\')) continue;
        path += char(std::tolower((unsigned char)*p));
    }
    while (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

bool keyExists(const standin::machine::Profile& profile, const std::string& path) {
    // The trailing separator makes the match stop at a component boundary; otherwise "...\soft"
    // would seem to exist because of a value under "...\software".
    const std::string below = path + "\\";
    for (const std::string& key : profile.keysWithPrefix(kPrefix))
        if (canonical(key.substr(std::strlen(kPrefix))).compare(0, below.size(), below) == 0)
            return true;
    return false;
}

std::optional<std::string> valueOf(const standin::machine::Profile& profile, const std::string& path,
                                   const std::string& name) {
    // For the default value the name is empty and wanted ends in the separator, which matches an
    // entry written with nothing after its last separator.
    const std::string wanted = path + "\\" + lower(name);
    // Every entry is compared in canonical form, but the text is fetched under the entry's own
    // spelling. With several spellings of one name, the first in the profile's order wins.
    for (const std::string& key : profile.keysWithPrefix(kPrefix))
        if (canonical(key.substr(std::strlen(kPrefix))) == wanted) return profile.text(key);
    return std::nullopt;
}

} // namespace

// The result handle is cleared before the other checks, so a caller finds null there after any
// later failure. Bad arguments return early and are not recorded.
LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    standin::machine::Machine& m = standin::machine::Machine::current();
    if (!phkResult) return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    const auto base = pathOf(hKey);
    if (!base) return ERROR_INVALID_HANDLE;
    const std::string path = joined(*base, lpSubKey);
    LONG result = ERROR_SUCCESS;
    // The order decides which error is reported: an injected fault comes first, then refused write
    // access, then a missing key. Asking to write to a key that does not exist therefore gives
    // ERROR_ACCESS_DENIED.
    if (auto fault = m.takeFault("RegOpenKeyExA", path))
        result = *fault;
    else if (samDesired & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | KEY_CREATE_LINK))
        result = ERROR_ACCESS_DENIED;
    else if (!keyExists(m.profile(), path))
        result = ERROR_FILE_NOT_FOUND;
    m.record("registry", "open " + standin::machine::quoted(path) + " -> " + std::to_string(result));
    if (result != ERROR_SUCCESS) return result;

    *phkResult = openKeys().add(OpenKey{path});
    return ERROR_SUCCESS;
}

// Can be called without a buffer to learn the size, then again with one. Each query that gets past
// the argument checks is recorded with its result, failures included.
LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                             LPDWORD lpcbData) {
    standin::machine::Machine& m = standin::machine::Machine::current();
    const auto path = pathOf(hKey);
    if (!path) return ERROR_INVALID_HANDLE;
    if (lpData && !lpcbData) return ERROR_INVALID_PARAMETER;
    const std::string name = lpValueName ? lpValueName : "";
    const auto value = valueOf(m.profile(), *path, name);
    LONG result = ERROR_SUCCESS;
    if (!value) {
        result = ERROR_FILE_NOT_FOUND;
    } else {
        // The size counts the terminating zero, so the text "abc" needs 4 bytes.
        const DWORD needed = DWORD(value->size() + 1);
        if (lpType) *lpType = REG_SZ;
        // A buffer that is too small is left untouched, not filled in part; the caller still
        // receives the type and the needed size.
        if (lpData && *lpcbData < needed)
            result = ERROR_MORE_DATA;
        else if (lpData)
            std::memcpy(lpData, value->c_str(), needed);
        // Has to come after the comparison above, because it overwrites the caller's capacity with
        // the needed size.
        if (lpcbData) *lpcbData = needed;
    }
    m.record("registry",
             "query " + standin::machine::quoted(*path + "\\" + name) + " -> " + std::to_string(result));
    return result;
}

// Closing a predefined root succeeds and changes nothing, so the root stays usable afterwards.
LONG WINAPI RegCloseKey(HKEY hKey) {
    if (rootName(hKey)) return ERROR_SUCCESS;
    return openKeys().remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
