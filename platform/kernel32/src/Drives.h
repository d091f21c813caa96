#pragma once
// The drives of the machine profile: "drives = C:fixed:/;D:cdrom:" gives each letter a kind
// and the host folder it stands for (none: no medium).
#include <windef.h>

#include <optional>
#include <string>
#include <vector>

namespace standin::kernel32 {

struct Drive {
    char letter;      // upper case
    UINT type;        // DRIVE_FIXED, DRIVE_CDROM, ...
    std::string root; // host folder without a trailing '/', "" for "/" itself; none: no medium
    bool hasRoot;
};

std::vector<Drive> drives();
std::optional<Drive> driveOf(char letter);

} // namespace standin::kernel32
