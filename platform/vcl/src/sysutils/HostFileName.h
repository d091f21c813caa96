#pragma once
// Where the program's file names meet the host's: every file the class library opens, creates,
// tests or deletes is named through HostFileName.
#include <string>
#include <string_view>

namespace standin::vcl::detail {

// The host path of a program file name, as the platform's paths give it (drives, both
// separators, names matched without regard to case); empty when its drive has no root.
std::string HostFileName(std::string_view FileName);

} // namespace standin::vcl::detail
