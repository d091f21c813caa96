#pragma once
// Where the program's file names meet the host's: every file the class library opens, creates,
// tests or deletes is named through HostFileName, and the program's own path comes from
// ProgramFileName.
#include <string>
#include <string_view>

namespace vcl::detail {

// The host path of a program file name: '\' separates, a drive prefix "C:" stands for the host's
// root.
std::string HostFileName(std::string_view FileName);

// A host path as the program sees it.
std::string ProgramFileName(std::string_view HostPath);

} // namespace vcl::detail
