/*
 * Implements the Win32 file calls, and the remove and rename of the C runtime, on host file
 * descriptors. Opens go through openFile, which maps the Windows path, applies injected faults,
 * read-only rules and sharing rules, and enters the descriptor in the current machine's handle
 * table. The calls that take a handle find that record through fileOf and check its access before
 * they read or write. Calls that change files by name consult the same table, so an open file is
 * neither deleted, renamed nor replaced. Sharing is enforced by this table alone; no lock is taken
 * on the host.
 */
#include <machine/HandleTable.h>
#include <machine/Machine.h>
#include <machine/PerMachine.h>
#include <kernel32/Files.h>
#include <kernel32/Paths.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace standin::kernel32 {
namespace {

// One open handle. The access and share values stay as granted at the open, because later opens
// are tested against them.
struct OpenFile {
    int fd;
    std::string path; // canonical host path: the key of the sharing rules
    // The name as the program gave it; WriteFile hands it to takeFault.
    std::string windowsPath;
    // Holds just the GENERIC_READ and GENERIC_WRITE bits; openFile masks out the rest and demands
    // at least one.
    DWORD access;
    DWORD share;
    // The operation name under which WriteFile looks for an injected fault, chosen by whoever
    // opened the file.
    std::string writeFault;
};

// The files open on each machine. A stream may be closed after main by a program's statics: the
// tables are never freed. A retired machine's files stay open, for the objects of its run.
struct OpenFiles {
    machine::HandleTable<HANDLE, OpenFile> table{4, 4};
};

machine::PerMachine<OpenFiles> g_openFiles;

machine::HandleTable<HANDLE, OpenFile>& openFiles() {
    return g_openFiles.get().table;
}

// Sets the last error itself, so a caller can return its own failure value at once when it gets
// null.
OpenFile* fileOf(HANDLE handle) {
    if (OpenFile* file = openFiles().find(handle)) return file;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// Resolves links, so that two names of one file compare equal. realpath fails for a file that does
// not exist; the path then comes back unchanged, which is why openFile calls this again after it
// has created the file.
std::string canonical(const std::string& path) {
    char resolved[4096];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool isReadOnly(const std::string& canonicalPath) {
    for (const std::string& item :
         machine::Machine::current().profile().list("files.readonly", ';'))
        if (const auto mapped = hostPath(item); mapped && canonical(*mapped) == canonicalPath)
            return true;
    // Tests run as root, whom the host lets write anywhere: a file without any write permission
    // is read-only here.
    struct stat st;
    // Mode 0444 counts as read-only and 0644 does not. A missing file is not read-only, so it can
    // still be created.
    return stat(canonicalPath.c_str(), &st) == 0 && !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

// Whether an open with access and share may join the handles open on path.
bool sharesWithOpenHandles(const std::string& path, DWORD access, DWORD share) {
    // The test runs both ways: the new access must be allowed by each open handle's share mode,
    // and each open handle's access by the new share mode. If a reader shares only reading, a new
    // writer is refused even when that writer itself shares everything.
    for (const auto& [handle, open] : openFiles()) {
        if (open.path != path) continue;
        const bool theyRefuse = ((access & GENERIC_WRITE) && !(open.share & FILE_SHARE_WRITE)) ||
                                ((access & GENERIC_READ) && !(open.share & FILE_SHARE_READ));
        const bool weRefuse = ((open.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) ||
                              ((open.access & GENERIC_READ) && !(share & FILE_SHARE_READ));
        if (theyRefuse || weRefuse) return false;
    }
    return true;
}

bool folderExists(const std::string& path) {
    const std::string folder = path.substr(0, path.find_last_of('/'));
    struct stat st;
    // For "/a.txt" the folder part is empty; that is the host's root, which needs no test.
    return folder.empty() || (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

HANDLE fail(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

} // namespace

// Opens a file for CreateFileA and for the streams. The checks run before the host file is
// touched, so a refused open neither creates nor truncates anything, and their order decides which
// error the program sees when several apply.
HANDLE openFile(LPCSTR fileName, DWORD access, DWORD share, DWORD disposition, FileFaults faults) {
    if (!fileName || disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
        !(access & (GENERIC_READ | GENERIC_WRITE)))
        return fail(ERROR_INVALID_PARAMETER);
    // Taken after the parameter check, so an invalid call does not use up a fault.
    if (const auto code = machine::Machine::current().takeFault(faults.open, fileName))
        return fail(DWORD(*code));
    const auto host = hostPath(fileName);
    if (!host) return fail(ERROR_PATH_NOT_FOUND);
    const std::string path = canonical(*host);
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
    // The two errors tell a missing file from a missing folder, and programs may react differently
    // to each.
    if (!exists && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING))
        return fail(folderExists(path) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    if (!exists && !folderExists(path)) return fail(ERROR_PATH_NOT_FOUND);
    if (exists && disposition == CREATE_NEW) return fail(ERROR_FILE_EXISTS);
    // These two dispositions empty an existing file, so they count as a change even if the caller
    // asked for reading alone.
    const bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if (exists && ((access & GENERIC_WRITE) || truncates) && isReadOnly(path))
        return fail(ERROR_ACCESS_DENIED);
    // Has to precede ::open, where O_TRUNC would empty the file under the handles that already
    // hold it. A path that does not exist yet has nothing to share.
    if (exists && !sharesWithOpenHandles(path, access, share)) return fail(ERROR_SHARING_VIOLATION);

    // Truncating a file opened for reading only needs a writable descriptor too.
    const bool writes = (access & GENERIC_WRITE) || truncates;
    int flags = (access & GENERIC_READ) && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    if (disposition != OPEN_EXISTING && disposition != TRUNCATE_EXISTING) flags |= O_CREAT;
    if (truncates) flags |= O_TRUNC;
    // O_CLOEXEC keeps the descriptor out of programs started with exec. The host's umask narrows
    // 0666.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    // The path is resolved a second time because the file may exist only since the ::open above.
    // If its folder is reached through a link, the unresolved path would not match later opens of
    // the same file.
    const HANDLE handle =
        openFiles().add({fd, canonical(path), fileName, access & (GENERIC_READ | GENERIC_WRITE),
                         share, std::string(faults.write)});
    // The last error is set on success too: it is how a caller of CREATE_ALWAYS or OPEN_ALWAYS
    // learns whether the file was there before.
    SetLastError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                     ? ERROR_ALREADY_EXISTS
                     : ERROR_SUCCESS);
    return handle;
}

namespace {

// The host path of a file that may be changed (removed or renamed), or none with errno set.
std::optional<std::string> changeableFile(const char* operation, const char* windowsPath) {
    if (!windowsPath) {
        errno = EINVAL;
        return std::nullopt;
    }
    // Only the presence of a fault counts here; its code is dropped, and the caller sees EACCES.
    if (machine::Machine::current().takeFault(operation, windowsPath)) {
        errno = EACCES;
        return std::nullopt;
    }
    auto path = hostPath(windowsPath);
    if (!path) {
        errno = ENOENT;
        return std::nullopt;
    }
    // As DeleteFileA: a read-only file, or one that a handle holds open, stays as it is.
    const std::string open = canonical(*path);
    // Asks as a writer that shares nothing. Each open handle has read or write access, so any
    // handle on the file makes this fail, whatever share mode it was opened with.
    if (isReadOnly(open) || !sharesWithOpenHandles(open, GENERIC_WRITE, 0)) {
        errno = EACCES;
        return std::nullopt;
    }
    // The unresolved path is returned, so the change applies to the name given and not to the
    // target of a link that was followed for the checks.
    return path;
}

} // namespace

int remove(const char* windowsPath) {
    const auto path = changeableFile("remove", windowsPath);
    // changeableFile has already set errno. It does not ask whether the file exists; for a missing
    // one std::remove fails with ENOENT.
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
    // The host's rename would silently replace an existing target, so it is refused here first.
    if (::stat(to->c_str(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from->c_str(), to->c_str());
}

} // namespace standin::kernel32

// The security attributes, the flags and the template handle are ignored. The fault names differ
// from those of fopen, so a script can fail one interface and leave the other working.
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES, DWORD dwCreationDisposition, DWORD, HANDLE) {
    return standin::kernel32::openFile(lpFileName, dwDesiredAccess, dwShareMode,
                                       dwCreationDisposition, {"CreateFileA", "WriteFile"});
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                     LPDWORD lpNumberOfBytesRead, LPOVERLAPPED) {
    // Zeroed before any check, so a failed call does not leave an old count behind.
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    const auto* file = standin::kernel32::fileOf(hFile);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_READ) || (!lpBuffer && nNumberOfBytesToRead)) {
        // Missing access is reported ahead of a null buffer. A null buffer is accepted when no
        // bytes are asked for.
        SetLastError(file->access & GENERIC_READ ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    DWORD total = 0;
    // The host may deliver fewer bytes than asked, so the loop goes on until the request is filled
    // or the file ends. With 30 bytes left, a request for 100 succeeds with a count of 30, and the
    // next one succeeds with 0.
    while (total < nNumberOfBytesToRead) {
        const ssize_t n = ::read(file->fd, static_cast<char*>(lpBuffer) + total,
                                 size_t(nNumberOfBytesToRead - total));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (n == 0) break;
        total += DWORD(n);
    }
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = total;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED) {
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
    const auto* file = standin::kernel32::fileOf(hFile);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_WRITE) || (!lpBuffer && nNumberOfBytesToWrite)) {
        SetLastError(file->access & GENERIC_WRITE ? ERROR_INVALID_PARAMETER : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The fault comes before the first byte, so an injected failure leaves the file unchanged and
    // the count at 0.
    if (const auto code =
            standin::machine::Machine::current().takeFault(file->writeFault, file->windowsPath)) {
        SetLastError(DWORD(*code));
        return FALSE;
    }
    DWORD total = 0;
    while (total < nNumberOfBytesToWrite) {
        const ssize_t n = ::write(file->fd, static_cast<const char*>(lpBuffer) + total,
                                  size_t(nNumberOfBytesToWrite - total));
        if (n < 0 && errno == EINTR) continue;
        // A disk that fills up may first take part of the data and fail on the next round. The
        // bytes already written stay in the file and are reported with the failure.
        if (n <= 0) {
            SetLastError(ERROR_DISK_FULL);
            if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
            return FALSE;
        }
        total += DWORD(n);
    }
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = total;
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LPLONG lpDistanceToMoveHigh,
                            DWORD dwMoveMethod) {
    const auto* file = standin::kernel32::fileOf(hFile);
    if (!file) return INVALID_SET_FILE_POINTER;
    // With a high part, both halves form one signed 64-bit distance; without it the low part alone
    // is signed. A low part of -16 means 16 bytes back without a high part or with -1 there, but
    // 4294967280 bytes forward with a high part of 0.
    const int64_t distance = lpDistanceToMoveHigh
                                 ? int64_t(uint64_t(uint32_t(*lpDistanceToMoveHigh)) << 32 |
                                           uint32_t(lDistanceToMove))
                                 : int64_t(lDistanceToMove);
    const int whence = dwMoveMethod == FILE_BEGIN   ? SEEK_SET
                       : dwMoveMethod == FILE_CURRENT ? SEEK_CUR
                       : dwMoveMethod == FILE_END     ? SEEK_END
                                                      : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t base = whence == SEEK_SET ? 0 : ::lseek(file->fd, 0, whence);
    // Caught here to give the program its own error: from position 10, FILE_CURRENT with -20 would
    // end at -10.
    if (base + distance < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t position = ::lseek(file->fd, off_t(base + distance), SEEK_SET);
    if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = LONG(uint64_t(position) >> 32);
    // Callers need this cleared, since the low half of a valid position can equal
    // INVALID_SET_FILE_POINTER.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(position));
}

BOOL WINAPI SetEndOfFile(HANDLE hFile) {
    const auto* file = standin::kernel32::fileOf(hFile);
    if (!file) return FALSE;
    // The current position becomes the size: at 100, a file of 300 bytes is cut to 100, and one of
    // 50 grows to 100 with zero bytes.
    if (!(file->access & GENERIC_WRITE) ||
        ::ftruncate(file->fd, ::lseek(file->fd, 0, SEEK_CUR)) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    const auto* file = standin::kernel32::fileOf(hFile);
    struct stat st;
    if (!file || ::fstat(file->fd, &st) != 0) return INVALID_FILE_SIZE;
    // A file of 5368709120 bytes gives high 1 and low 1073741824. A caller that passes no high
    // pointer sees the low half alone.
    if (lpFileSizeHigh) *lpFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(st.st_size));
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
    const auto* file = standin::kernel32::fileOf(hObject);
    if (!file) return FALSE;
    ::close(file->fd);
    // Comes after ::close, because the record that holds the descriptor goes away here.
    standin::kernel32::openFiles().remove(hObject);
    return TRUE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
    const auto host = lpFileName ? standin::kernel32::hostPath(lpFileName) : std::nullopt;
    struct stat st;
    if (!host || stat(host->c_str(), &st) != 0) {
        // A null name or a drive without a root also ends as ERROR_PATH_NOT_FOUND.
        SetLastError(host && standin::kernel32::folderExists(*host) ? ERROR_FILE_NOT_FOUND
                                                                    : ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    return standin::kernel32::isReadOnly(standin::kernel32::canonical(*host))
               ? FILE_ATTRIBUTE_READONLY
               : FILE_ATTRIBUTE_NORMAL;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
    const DWORD attributes = GetFileAttributesA(lpFileName);
    if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
    // Has a value, since GetFileAttributesA has just resolved the same name; a null name was
    // turned away there as well.
    const auto host = standin::kernel32::hostPath(lpFileName);
    // Resolved like OpenFile::path, or the comparison below would miss a file opened under another
    // name.
    const std::string path = standin::kernel32::canonical(*host);
    // No handle here shares deletion: an open file stays.
    for (const auto& [handle, open] : standin::kernel32::openFiles()) {
        if (open.path == path) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) ||
        ::unlink(path.c_str()) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

// Of the flags only MOVEFILE_REPLACE_EXISTING has an effect; the others are ignored.
BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    // The checks of the C runtime's rename, for both files, in the platform's errors.
    const auto fail = [](DWORD error) {
        SetLastError(error);
        return FALSE;
    };
    const auto failWithErrno = [&] {
        return fail(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED);
    };
    const auto from = standin::kernel32::changeableFile("MoveFileExA", lpExistingFileName);
    if (!from) return failWithErrno();
    struct stat st;
    // changeableFile accepts a path that does not exist, so existence is tested separately.
    if (::stat(from->c_str(), &st) != 0) return fail(ERROR_FILE_NOT_FOUND);
    const auto to = lpNewFileName ? standin::kernel32::hostPath(lpNewFileName) : std::nullopt;
    if (!to || !standin::kernel32::folderExists(*to)) return fail(ERROR_PATH_NOT_FOUND);
    if (::stat(to->c_str(), &st) == 0) {
        if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) return fail(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED);
        // A target about to be replaced must pass the same checks as the source: not read-only and
        // not open. This also asks for a fault again, now with the target's name.
        if (!standin::kernel32::changeableFile("MoveFileExA", lpNewFileName)) return failWithErrno();
    }
    if (::rename(from->c_str(), to->c_str()) != 0) return fail(ERROR_ACCESS_DENIED);
    return TRUE;
}
