/*
 * Splits and joins Windows paths, reads filter lists and matches names against wildcards, purely
 * on text: nothing here looks at the disk. joinedPath resolves what a user typed into a tidy path,
 * which folderOf, nameOf and extensionOffset then take apart at the last separator or dot.
 * parseFilters yields the patterns that matchesPattern later tests one at a time. The functions
 * keep no state, so they can be called in any order.
 */
#include "FileNames.h"

#include <cctype>
#include <cstring>

namespace standin::comdlg32 {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// A drive letter and colon are enough, so "C:x" counts as absolute and joinedPath makes "C:\x" of
// it.
bool isAbsolute(const std::string& name) {
    return (name.size() >= 2 && std::isalpha((unsigned char)name[0]) && name[1] == ':') ||
           (!name.empty() && isSeparator(name[0]));
}

char lower(char c) {
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    return char(std::tolower((unsigned char)c));
}

bool match(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        // Tries the rest of the pattern on each tail of the name, the empty one included. For
        // "cube.3ds" and "*.3d" the tail ".3ds" leaves an "s" over, so nothing matches.
        for (size_t skip = 0; skip <= name.size(); ++skip)
            if (match(name.substr(skip), pattern.substr(1))) return true;
        return false;
    }
    if (name.empty()) return false;
    if (pattern[0] != '?' && lower(pattern[0]) != lower(name[0])) return false;
    return match(name.substr(1), pattern.substr(1));
}

} // namespace

std::vector<FileFilter> parseFilters(const char* filter, size_t limit) {
    std::vector<FileFilter> out;
    if (!filter) return out;
    size_t at = 0;
    auto next = [&](std::string& part) {
        if (at >= limit) return false;
        const size_t length = strnlen(filter + at, limit - at);
        part.assign(filter + at, length);
        at += length + 1;
        // An empty part is the list's end. A part whose NUL would lie beyond the limit is refused
        // as well, since its end was not seen.
        return !part.empty() && at <= limit;
    };
    std::string name, patterns;
    // A name with no patterns after it is dropped.
    while (at < limit && next(name) && next(patterns)) {
        FileFilter f{name, {}};
        size_t start = 0;
        while (start <= patterns.size()) {
            // With no further ';' the end becomes the text's length, and the next start lies
            // beyond it, which ends the loop.
            const size_t end = std::min(patterns.find(';', start), patterns.size());
            std::string p = patterns.substr(start, end - start);
            while (!p.empty() && p.front() == ' ') p.erase(p.begin());
            while (!p.empty() && p.back() == ' ') p.pop_back();
            if (!p.empty()) f.patterns.push_back(p);
            start = end + 1;
        }
        out.push_back(std::move(f));
    }
    return out;
}

std::string filterText(const std::vector<FileFilter>& filters) {
    std::string out;
    for (const FileFilter& f : filters) {
        if (!out.empty()) out += '|';
        out += f.name + '|';
        for (size_t i = 0; i < f.patterns.size(); ++i) out += (i ? ";" : "") + f.patterns[i];
    }
    return out;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Matched literally, "*.*" would demand a dot and miss README.
    if (pattern == "*.*" || pattern == "*") return true;
    return match(name, pattern);
}

bool hasWildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

std::string joinedPath(const std::string& folder, const std::string& name) {
    std::string path = isAbsolute(name) ? name : folder + "\\" + name;
    // A path on the current drive keeps that drive.
    if (!path.empty() && isSeparator(path[0]) && folder.size() >= 2 && folder[1] == ':')
        path = folder.substr(0, 2) + path;
    std::string root;
    size_t at = 0;
    // The drive is set aside so that ".." cannot remove it.
    if (path.size() >= 2 && path[1] == ':') {
        root = path.substr(0, 2);
        at = 2;
    }
    std::vector<std::string> parts;
    while (at < path.size()) {
        while (at < path.size() && isSeparator(path[at])) ++at;
        size_t end = at;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        const std::string part = path.substr(at, end - at);
        at = end;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string out = root + "\\";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
    return out;
}

std::string folderOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return "";
    // Keeps the backslash, because "C:" alone does not name the root.
    if (cut == 2 && path[1] == ':') return path.substr(0, 3);
    if (cut == 0) return path.substr(0, 1);
    return path.substr(0, cut);
}

std::string nameOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string withDefaultExtension(const std::string& name, std::string_view extension) {
    // Looks at the name alone, so the dot in C:\d.x\cube does not count as an extension.
    if (extension.empty() || nameOf(name).find('.') != std::string::npos) return name;
    return name + "." + std::string(extension);
}

size_t extensionOffset(const std::string& path) {
    const size_t nameStart = path.size() - nameOf(path).size();
    const size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: C:\a.b\cube gives 11, the path's length.
    return dot == std::string::npos || dot < nameStart ? path.size() : dot + 1;
}

} // namespace standin::comdlg32
