/*
 * Maps Windows paths to host paths and back, and builds the current-directory and environment
 * calls on that mapping. hostPath picks a starting folder from the drive table or the current
 * directory, then matches the rest name by name against the disk; windowsPath goes the other way
 * through the drive root that holds the path. Host folders are carried without a trailing '/', so
 * the host root is the empty string until a path leaves hostPath. The current directory is the
 * process's own, read again on each call, so a chdir changes later relative lookups.
 */
#include "Drives.h"
#include "Registrations.h"

#include <machine/Machine.h>
#include <kernel32/Paths.h>
#include <winbase.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace standin::kernel32 {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.empty() ? "/" : path.c_str(), &st) == 0;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// The entry of folder named name: exactly, else without regard to case (lowest in byte order),
// else the name as given.
std::string entryOf(const std::string& folder, const std::string& name) {
    if (exists(folder + "/" + name)) return name;
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return name;
    std::string best;
    while (const dirent* e = readdir(dir)) {
        // entry points into storage that the next readdir may overwrite, so best has to be a copy.
        const std::string_view entry = e->d_name;
        // readdir gives no fixed order; keeping the smallest match makes the choice repeatable.
        if (sameIgnoringCase(entry, name) && (best.empty() || entry < best)) best = entry;
    }
    closedir(dir);
    return best.empty() ? name : best;
}

std::string currentHostDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return "/";
    return buffer;
}

// Host folder path without a trailing '/'; "" is the host root.
std::string trimmed(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

} // namespace

// nullopt means the drive is unknown or has no root; a missing file still yields a path, which is
// what lets callers create it.
std::optional<std::string> hostPath(std::string_view windowsPath) {
    std::string base;
    std::string_view rest = windowsPath;
    std::string cwd = trimmed(currentHostDirectory());
    if (rest.size() >= 2 && std::isalpha((unsigned char)rest[0]) && rest[1] == ':') {
        const auto drive = driveOf(rest[0]);
        if (!drive || !drive->hasRoot) return std::nullopt;
        rest.remove_prefix(2);
        base = drive->root;
        // "X:name" starts at the current directory when it lies on drive X.
        if (rest.empty() || !isSeparator(rest[0])) {
            // The qualified name is needed because the parameter windowsPath hides the function.
            const std::string here = kernel32::windowsPath(cwd);
            if (!here.empty() && std::toupper((unsigned char)here[0]) == drive->letter) base = cwd;
        }
    } else if (!rest.empty() && isSeparator(rest[0])) {
        const std::string here = kernel32::windowsPath(cwd);
        const auto drive = here.size() >= 2 && here[1] == ':' ? driveOf(here[0]) : std::nullopt;
        base = drive && drive->hasRoot ? drive->root : "";
    } else {
        base = cwd;
    }
    const size_t rootLength = base.size();

    std::string path = base;
    size_t pos = 0;
    while (pos < rest.size()) {
        size_t end = pos;
        while (end < rest.size() && !isSeparator(rest[end])) ++end;
        const std::string name(rest.substr(pos, end - pos));
        pos = end + 1;
        // Doubled and trailing separators give empty names; skipping them turns "E:\" into the
        // bare root.
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            const size_t slash = path.find_last_of('/');
            if (path.size() > rootLength && slash != std::string::npos && slash >= rootLength)
                path.erase(slash);
            continue;
        }
        // Each lookup reads the folder found so far, so "E:\media\WALL.bmp" needs Media resolved
        // before Wall.BMP can be found in it.
        const std::string entry = entryOf(path, name);
        path += '/';
        path += entry;
    }
    return path.empty() ? "/" : path;
}

std::string windowsPath(std::string_view host) {
    std::string path(host);
    if (path.empty() || path[0] != '/') path = trimmed(currentHostDirectory()) + "/" + path;
    path = trimmed(path);
    // best points into all, so the list must stay alive until the letter is read.
    const Drive* best = nullptr;
    const auto all = drives();
    for (const Drive& d : all) {
        if (!d.hasRoot) continue;
        // The test for '/' after the root keeps "/mnt2" off a drive rooted at "/mnt".
        const bool holds = path.compare(0, d.root.size(), d.root) == 0 &&
                           (path.size() == d.root.size() || path[d.root.size()] == '/');
        // With roots "" and "/mnt", "/mnt/a" belongs to the second and loses four characters,
        // leaving "\a" after the letter.
        if (holds && (!best || d.root.size() > best->root.size())) best = &d;
    }
    std::string rest = best ? path.substr(best->root.size()) : path;
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (!best) return rest;
    std::string out(1, best->letter);
    out += ':';
    // A drive's own root needs the backslash: "C:" alone would be read as the current directory on
    // C.
    out += rest.empty() ? std::string("\\") : rest;
    return out;
}

std::string programHostPath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string("/program");
}

std::string programDirectory() {
    const std::string dir = machine::Machine::current().profile().text("program.dir");
    if (!dir.empty()) return trimmed(dir);
    const std::string exe = programHostPath();
    return exe.substr(0, exe.find_last_of('/'));
}

// The folder may come from the profile while the name comes from the running executable; a name
// without a dot gets ".exe", as in "cube" to "cube.exe".
std::string programWindowsPath() {
    const std::string exe = programHostPath();
    std::string name = exe.substr(exe.find_last_of('/') + 1);
    if (name.find('.') == std::string::npos) name += ".exe";
    return windowsPath(programDirectory() + "/" + name);
}

// Changes the process itself, so plain getenv and relative host paths see the profile too.
void applyProcessProfile() {
    const machine::Profile& profile = machine::Machine::current().profile();
    const std::string cwd = profile.text("process.cwd");
    if (!cwd.empty() && chdir(cwd.c_str()) != 0)
        machine::Machine::current().automation().terminate(2, "process.cwd " + cwd +
                                                                  " does not exist");
    for (const std::string& key : profile.keysWithPrefix("env.")) {
        const std::string name = key.substr(4);
        const std::string value = profile.text(key);
        // An empty value removes the variable, in line with GetEnvironmentVariableA, which reports
        // an empty one as not found.
        if (value.empty())
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

namespace {

// wait file "<path>": a file exists at the Windows path (the program has written it).
constexpr machine::Step g_waitFile("wait file", [](machine::Machine&,
                                                     const machine::ScriptLine& line,
                                                     machine::StepState&) {
    line.expectWords(3, "wait file \"<path>\"");
    // Resolved anew on each check, since the file may appear later in another case; an unknown
    // drive just keeps waiting.
    const auto path = hostPath(line.words[2]);
    return path && exists(*path) ? machine::StepResult::Done : machine::StepResult::Wait;
});

} // namespace

void registerPathSteps() {
    machine::registerSteps({g_waitFile});
}

} // namespace standin::kernel32

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    const std::string path = standin::kernel32::windowsPath(standin::kernel32::currentHostDirectory());
    // The two results count differently: for "E:\Media" a buffer of 3 gives 9, terminator
    // included, while success gives 8.
    if (!lpBuffer || nBufferLength <= path.size()) return DWORD(path.size() + 1);
    std::memcpy(lpBuffer, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName) {
    const auto path = lpPathName ? standin::kernel32::hostPath(lpPathName) : std::nullopt;
    if (!path || chdir(path->c_str()) != 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
    if (!lpName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const standin::machine::Profile& profile = standin::machine::Machine::current().profile();
    const std::string key = std::string("env.") + lpName;
    std::string value;
    // A profile key wins even when empty, which hides a host variable of the same name.
    if (profile.has(key)) {
        value = profile.text(key);
    } else if (const char* host = std::getenv(lpName)) {
        value = host;
    }
    if (value.empty()) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    if (!lpBuffer || nSize <= value.size()) return DWORD(value.size() + 1);
    std::memcpy(lpBuffer, value.c_str(), value.size() + 1);
    return DWORD(value.size());
}
