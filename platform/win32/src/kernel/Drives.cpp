// The machine's drives come from its profile: "drives" lists letter:kind:root entries, as in
// "C:fixed:/;D:cdrom:". A letter not listed has no root.
#include <machine/Machine.h>
#include <winbase.h>

#include <string>
#include <string_view>

namespace {

// The match is exact, including case. A listed drive of an unrecognised kind is unknown, which
// differs from a letter that is not listed.
UINT driveType(std::string_view kind) {
    if (kind == "fixed") return DRIVE_FIXED;
    if (kind == "cdrom") return DRIVE_CDROM;
    if (kind == "removable") return DRIVE_REMOVABLE;
    if (kind == "remote") return DRIVE_REMOTE;
    if (kind == "ramdisk") return DRIVE_RAMDISK;
    return DRIVE_UNKNOWN;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

} // namespace

UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName) {
    const std::string_view root = lpRootPathName ? lpRootPathName : "";
    // Accepts "D:", "D:\" and "D:/" only; null counts as empty and fails here.
    const bool wellFormed =
        root.size() >= 2 && root[1] == ':' &&
        (root.size() == 2 || (root.size() == 3 && (root[2] == '\\' || root[2] == '/')));
    if (!wellFormed) return DRIVE_NO_ROOT_DIR;
    const std::string drives = machine::Machine::current().profile().text("drives");
    // The views below point into the local string, which has to outlive the loop.
    std::string_view rest = drives;
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Letters match in either case, and the first entry for a letter wins.
        if (entry.size() >= 2 && entry[1] == ':' && upper(entry[0]) == upper(root[0])) {
            // For "D:cdrom:" the second colon is at 7, so 7 - 2 = 5 characters give "cdrom".
            // Without a second colon the count is huge and substr takes the rest.
            const std::string_view kind = entry.substr(2, entry.find(':', 2) - 2);
            return driveType(kind);
        }
    }
    return DRIVE_NO_ROOT_DIR;
}
