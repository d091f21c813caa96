// The C runtime's streams over the platform's file handles.
#include <kernel32/Files.h>

#include <cerrno>
#include <cstring>

namespace standin::kernel32 {
namespace {

// The cookie behind a FILE. It owns the handle until closeStream closes it and frees the record.
struct Stream {
    HANDLE file;
    bool appends;
};

// Many platform errors fold into few errno values; a sharing violation or a read-only file falls
// to the default, EACCES.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_INVALID_PARAMETER:
    case ERROR_NEGATIVE_SEEK: return EINVAL;
    case ERROR_DISK_FULL: return ENOSPC;
    default: return EACCES;
    }
}

ssize_t readStream(void* cookie, char* buffer, size_t size) {
    auto* s = static_cast<Stream*>(cookie);
    DWORD read = 0;
    if (!ReadFile(s->file, buffer, DWORD(size), &read, nullptr)) {
        errno = errnoOf(GetLastError());
        return -1;
    }
    // 0 tells the C library that the file has ended; it is not an error.
    return ssize_t(read);
}

ssize_t writeStream(void* cookie, const char* buffer, size_t size) {
    auto* s = static_cast<Stream*>(cookie);
    // Moving to the end before each write keeps an earlier seek from making an append stream
    // overwrite old data.
    if (s->appends) SetFilePointer(s->file, 0, nullptr, FILE_END);
    DWORD written = 0;
    if (!WriteFile(s->file, buffer, DWORD(size), &written, nullptr)) {
        // A failed write is a full disk to the C runtime, whatever the fault's code.
        errno = ENOSPC;
        return written > 0 ? ssize_t(written) : -1;
    }
    return ssize_t(written);
}

int seekStream(void* cookie, off64_t* position, int whence) {
    auto* s = static_cast<Stream*>(cookie);
    // The signed 64-bit offset travels as two halves: -1 becomes high -1 and low 0xFFFFFFFF, which
    // SetFilePointer joins to -1 again.
    LONG high = LONG(uint64_t(*position) >> 32);
    const DWORD low = SetFilePointer(s->file, LONG(uint32_t(uint64_t(*position))), &high,
                                     DWORD(whence)); // SEEK_SET/CUR/END are FILE_BEGIN/CURRENT/END
    // 0xFFFFFFFF is also the low half of a valid position such as 4294967295, so the last error
    // decides.
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        errno = errnoOf(GetLastError());
        return -1;
    }
    *position = off64_t(uint64_t(uint32_t(high)) << 32 | low);
    return 0;
}

int closeStream(void* cookie) {
    auto* s = static_cast<Stream*>(cookie);
    const BOOL closed = CloseHandle(s->file);
    // The record goes even when the close fails, since the stream cannot be used again.
    delete s;
    return closed ? 0 : -1;
}

} // namespace

FILE* fopen(const char* windowsPath, const char* mode) {
    if (!windowsPath || !mode || !std::strchr("rwa", mode[0])) {
        errno = EINVAL;
        return nullptr;
    }
    const bool plus = std::strchr(mode, '+') != nullptr;
    // "r" asks for reading, "w" and "a" for writing, and a '+' anywhere in the mode for both.
    const DWORD access = (mode[0] == 'r' || plus ? GENERIC_READ : 0u) |
                         (mode[0] != 'r' || plus ? GENERIC_WRITE : 0u);
    const DWORD disposition = mode[0] == 'r' ? OPEN_EXISTING
                              : mode[0] == 'w' ? CREATE_ALWAYS
                                               : OPEN_ALWAYS;
    // The two names are the operations under which faults can be injected into the open and into
    // later writes.
    const HANDLE file = openFile(windowsPath, access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 disposition, {"fopen", "fwrite"});
    if (file == INVALID_HANDLE_VALUE) {
        errno = errnoOf(GetLastError());
        return nullptr;
    }
    auto* stream = new Stream{file, mode[0] == 'a'};
    FILE* wrapped = fopencookie(stream, mode, {readStream, writeStream, seekStream, closeStream});
    // Without a FILE nobody else would close the handle and free the record.
    if (!wrapped) closeStream(stream);
    return wrapped;
}

} // namespace standin::kernel32
