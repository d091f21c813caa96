#pragma once
// Saving the results log without putting an earlier one at risk.
#include <vcl/Strings.h>

#include <string>

// Writes the lines, each ended by CR LF, to a temporary file beside FileName, which replaces
// FileName only once every byte is written and the file closed. On failure the temporary file
// is removed, an existing FileName keeps its bytes and the class library's error is raised.
void SaveLinesReplacing(const standin::vcl::TStrings& Lines, const std::string& FileName);
