#pragma once
// Windows paths on the host's file system. "X:" is the root the profile gives drive X
// ("drives"); "\" and "/" both separate; a relative path starts at the current directory. Each
// existing component is matched exactly first, else without regard to case (the lowest match in
// byte order); components that do not exist keep the given case.
#include <optional>
#include <string>
#include <string_view>

namespace standin::kernel32 {

// The host path of a Windows path; none when its drive has no root.
std::optional<std::string> hostPath(std::string_view windowsPath);
// The Windows path of an absolute host path, under the drive with the longest root that holds it.
std::string windowsPath(std::string_view hostPath);

// The program file's host path and its folder (program.dir when the profile sets one).
std::string programHostPath();
std::string programDirectory();
// The program file as the program sees it: a Windows path whose name ends in ".exe".
std::string programWindowsPath();

// Sets up the process as the profile describes it: current directory (process.cwd) and the
// environment overlay (env.<name>; an empty value removes the variable).
void applyProcessProfile();

} // namespace standin::kernel32
