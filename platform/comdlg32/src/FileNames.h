#pragma once
// What the file dialog does with names: filter lists, wildcard patterns, Windows paths joined
// and tidied, the default extension.
#include <string>
#include <string_view>
#include <vector>

namespace standin::comdlg32 {

struct FileFilter {
    std::string name;
    std::vector<std::string> patterns; // "*.3d", "*.*", ...
};

// The pairs of a filter text (name NUL patterns NUL ... NUL NUL); patterns split at ';'. Reads
// at most limit bytes.
std::vector<FileFilter> parseFilters(const char* filter, size_t limit = 32768);
// A filter as records show it: "name|patterns|name|patterns".
std::string filterText(const std::vector<FileFilter>& filters);
// Wildcard match without regard to case: '*' any run, '?' one character; "*.*" matches every
// name, also one without a dot.
bool matchesPattern(std::string_view name, std::string_view pattern);
bool hasWildcard(std::string_view name);

// name taken from folder (a Windows path) unless it is absolute ("C:\...", "\..."), with "."
// and ".." resolved and '/' turned into '\'.
std::string joinedPath(const std::string& folder, const std::string& name);
// The folder of a path ("C:\a\b.3d" -> "C:\a", "C:\b" -> "C:\"), and the part after it.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
// name with "." and the default extension added when it has no extension of its own.
std::string withDefaultExtension(const std::string& name, std::string_view extension);
// Where the extension of a path's name starts (after its last '.'), else the path's end.
size_t extensionOffset(const std::string& path);

} // namespace standin::comdlg32
