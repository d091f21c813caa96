/*
 * Turns the profile's "drives" list into drive records and answers GetDriveTypeA from them. The
 * list is parsed again on each call and nothing is kept, so a lookup follows the profile of the
 * machine that is current at that moment. GetDriveTypeA reduces its argument to a letter, and
 * driveOf looks that letter up in the parsed list.
 */
#include "Drives.h"

#include <machine/Machine.h>
#include <winbase.h>

#include <cctype>
#include <stdexcept>

namespace standin::kernel32 {
namespace {

UINT typeNamed(const std::string& name) {
    if (name == "fixed") return DRIVE_FIXED;
    if (name == "cdrom") return DRIVE_CDROM;
    if (name == "removable") return DRIVE_REMOVABLE;
    if (name == "remote") return DRIVE_REMOTE;
    if (name == "ramdisk") return DRIVE_RAMDISK;
    return DRIVE_UNKNOWN;
}

} // namespace

std::vector<Drive> drives() {
    std::vector<Drive> out;
    const machine::Profile& profile = machine::Machine::current().profile();
    for (const std::string& item : profile.list("drives", ';')) {
        // In "D:cdrom:" the colons are at 1 and 7, which gives the kind "cdrom" and an empty root.
        // Later colons belong to the folder.
        const size_t first = item.find(':');
        const size_t second = first == std::string::npos ? first : item.find(':', first + 1);
        if (first != 1 || !std::isalpha((unsigned char)item[0]) || second == std::string::npos)
            throw std::runtime_error("drives: '" + item + "' is not <letter>:<kind>:<folder>");
        Drive d;
        d.letter = char(std::toupper((unsigned char)item[0]));
        d.type = typeNamed(item.substr(first + 1, second - first - 1));
        d.root = item.substr(second + 1);
        // Must come before the slashes are stripped: "/" also ends as an empty root, and this flag
        // alone tells it from a drive without a medium.
        d.hasRoot = !d.root.empty();
        while (!d.root.empty() && d.root.back() == '/') d.root.pop_back();
        out.push_back(d);
    }
    return out;
}

std::optional<Drive> driveOf(char letter) {
    letter = char(std::toupper((unsigned char)letter));
    // The first item wins when a letter is listed twice.
    for (const Drive& d : drives())
        if (d.letter == letter) return d;
    return std::nullopt;
}

} // namespace standin::kernel32

UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName) {
    // NULL asks for the drive of the current directory.
    char current[MAX_PATH] = "";
    // "C:\GAMES" is cut to "C:" to pass the test below.
    if (!lpRootPathName && GetCurrentDirectoryA(sizeof current, current) >= 2) current[2] = '\0';
    // "X:", "X:\" and "X:/" name a drive; anything else is no root.
    const std::string root = lpRootPathName ? lpRootPathName : current;
    if (root.size() < 2 || root.size() > 3 || root[1] != ':' ||
        (root.size() == 3 && root[2] != '\\' && root[2] != '/'))
        return DRIVE_NO_ROOT_DIR;
    const auto drive = standin::kernel32::driveOf(root[0]);
    return drive ? drive->type : DRIVE_NO_ROOT_DIR;
}
