#include <machine/Machine.h>
#include <kernel32/Files.h>
#include <kernel32/Paths.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace standin::kernel32 {
namespace {

struct Claim {
    std::string path;
    unsigned access;
    unsigned share;
};

std::map<int, Claim>& claims() {
    static auto* open = new std::map<int, Claim>;
    return *open;
}

int g_nextClaim = 1;

std::string canonical(const std::string& path) {
    char resolved[4096];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

struct Stream {
    FILE* file;
    int claim;
    std::string windowsPath;
};

ssize_t readStream(void* cookie, char* buffer, size_t size) {
    auto* s = static_cast<Stream*>(cookie);
    const size_t n = std::fread(buffer, 1, size, s->file);
    return n == 0 && std::ferror(s->file) ? -1 : ssize_t(n);
}

ssize_t writeStream(void* cookie, const char* buffer, size_t size) {
    auto* s = static_cast<Stream*>(cookie);
    if (standin::machine::Machine::current().takeFault("fwrite", s->windowsPath)) {
        errno = ENOSPC;
        return -1;
    }
    const size_t n = std::fwrite(buffer, 1, size, s->file);
    return n == 0 && size > 0 ? -1 : ssize_t(n);
}

int seekStream(void* cookie, off64_t* position, int whence) {
    auto* s = static_cast<Stream*>(cookie);
    if (fseeko(s->file, *position, whence) != 0) return -1;
    *position = ftello(s->file);
    return 0;
}

int closeStream(void* cookie) {
    auto* s = static_cast<Stream*>(cookie);
    const int result = std::fclose(s->file);
    releaseFile(s->claim);
    delete s;
    return result;
}

} // namespace

bool isReadOnly(const std::string& hostPath) {
    const std::string path = canonical(hostPath);
    const std::string list = standin::machine::Machine::current().profile().text("files.readonly");
    size_t pos = 0;
    while (pos < list.size()) {
        const size_t end = std::min(list.find(';', pos), list.size());
        const std::string item = list.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) continue;
        if (const auto mapped = standin::kernel32::hostPath(item); mapped && canonical(*mapped) == path)
            return true;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

int claimFile(const std::string& hostPath, unsigned access, unsigned share) {
    const std::string path = canonical(hostPath);
    if ((access & kWriteAccess) && isReadOnly(path)) {
        errno = EACCES;
        return 0;
    }
    for (const auto& [id, c] : claims()) {
        if (c.path != path) continue;
        const bool theyRefuse = ((access & kWriteAccess) && !(c.share & kShareWrite)) ||
                                ((access & kReadAccess) && !(c.share & kShareRead));
        const bool weRefuse = ((c.access & kWriteAccess) && !(share & kShareWrite)) ||
                              ((c.access & kReadAccess) && !(share & kShareRead));
        if (theyRefuse || weRefuse) {
            errno = EACCES;
            return 0;
        }
    }
    const int id = g_nextClaim++;
    claims()[id] = {path, access, share};
    return id;
}

void releaseFile(int claim) {
    claims().erase(claim);
}

FILE* fopen(const char* windowsPath, const char* mode) {
    if (!windowsPath || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    if (standin::machine::Machine::current().takeFault("fopen", windowsPath)) {
        errno = EACCES;
        return nullptr;
    }
    const auto path = standin::kernel32::hostPath(windowsPath);
    if (!path) {
        errno = ENOENT;
        return nullptr;
    }
    const bool writes = std::strpbrk(mode, "wa+") != nullptr;
    const bool reads = mode[0] == 'r' || std::strchr(mode, '+') != nullptr;
    const unsigned access =
        (reads ? unsigned(kReadAccess) : 0u) | (writes ? unsigned(kWriteAccess) : 0u);
    const int claim = claimFile(*path, access, kShareRead | kShareWrite);
    if (!claim) return nullptr;
    FILE* real = std::fopen(path->c_str(), mode);
    if (!real) {
        const int error = errno;
        releaseFile(claim);
        errno = error;
        return nullptr;
    }
    auto* stream = new Stream{real, claim, windowsPath};
    FILE* wrapped = fopencookie(stream, mode, {readStream, writeStream, seekStream, closeStream});
    if (!wrapped) closeStream(stream);
    return wrapped;
}

namespace {

// The host path of a file that may be changed (removed or renamed), or none with errno set.
std::optional<std::string> changeableFile(const char* operation, const char* windowsPath) {
    if (!windowsPath) {
        errno = EINVAL;
        return std::nullopt;
    }
    if (standin::machine::Machine::current().takeFault(operation, windowsPath)) {
        errno = EACCES;
        return std::nullopt;
    }
    auto path = hostPath(windowsPath);
    if (!path) {
        errno = ENOENT;
        return std::nullopt;
    }
    const int claim = claimFile(*path, kWriteAccess, 0);
    if (!claim) return std::nullopt;
    releaseFile(claim);
    return path;
}

} // namespace

int remove(const char* windowsPath) {
    const auto path = changeableFile("remove", windowsPath);
    if (!path) return -1;
    return std::remove(path->c_str());
}

int rename(const char* oldWindowsPath, const char* newWindowsPath) {
    const auto from = changeableFile("rename", oldWindowsPath);
    if (!from) return -1;
    const auto to = newWindowsPath ? hostPath(newWindowsPath) : std::nullopt;
    if (!to) {
        errno = newWindowsPath ? ENOENT : EINVAL;
        return -1;
    }
    struct stat existing;
    if (::stat(to->c_str(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from->c_str(), to->c_str());
}

} // namespace standin::kernel32
