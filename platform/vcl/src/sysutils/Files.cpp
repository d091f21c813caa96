#include "vcl/Files.h"

#include "HostFileName.h"

#include <kernel32/Paths.h>

#include <machine/Machine.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <map>

namespace standin::vcl {
namespace {

// The sharing of every handle this process holds, so that opens of the same file can refuse one
// another as they would between programs.
struct OpenFile {
    dev_t device;
    ino_t inode;
    bool reads, writes;           // access of the handle
    bool sharesRead, sharesWrite; // what it lets later handles do
};

std::map<int, OpenFile>& openFiles() {
    static std::map<int, OpenFile> files;
    return files;
}

bool compatible(const OpenFile& a, const OpenFile& b) {
    if (a.device != b.device || a.inode != b.inode) return true;
    return (!b.reads || a.sharesRead) && (!b.writes || a.sharesWrite) &&
           (!a.reads || b.sharesRead) && (!a.writes || b.sharesWrite);
}

// Opens the host file with flags and registers it with the given access and sharing; -1 when the
// host refuses or an open handle's sharing does.
int openShared(std::string_view fileName, int flags, bool reads, bool writes, bool sharesRead,
               bool sharesWrite) {
    const std::string host = detail::HostFileName(fileName);
    struct stat st;
    const bool exists = ::stat(host.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return -1;
    // Tests run as root, whom the host lets write anywhere: a file without any write permission
    // refuses write access here.
    if (exists && writes && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return -1;
    if (exists) {
        const OpenFile wanted{st.st_dev, st.st_ino, reads, writes, sharesRead, sharesWrite};
        for (const auto& [handle, open] : openFiles())
            if (!compatible(open, wanted)) return -1;
    }
    const int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    openFiles()[fd] = {st.st_dev, st.st_ino, reads, writes, sharesRead, sharesWrite};
    return fd;
}

} // namespace

int FileOpen(std::string_view FileName, uint16_t Mode) {
    if (standin::machine::Machine::current().takeFault("FileOpen", FileName)) return -1;
    const int access = Mode & 3;
    if (access > 2) return -1;
    const bool reads = access != fmOpenWrite, writes = access != fmOpenRead;
    const int share = Mode & 0xF0;
    const bool sharesRead = share == fmShareDenyWrite || share == fmShareDenyNone;
    const bool sharesWrite = share == fmShareDenyRead || share == fmShareDenyNone;
    const int flags = access == fmOpenRead ? O_RDONLY : access == fmOpenWrite ? O_WRONLY : O_RDWR;
    return openShared(FileName, flags, reads, writes, sharesRead, sharesWrite);
}

int FileCreate(std::string_view FileName) {
    if (standin::machine::Machine::current().takeFault("FileCreate", FileName)) return -1;
    return openShared(FileName, O_RDWR | O_CREAT | O_TRUNC, true, true, false, false);
}

int FileRead(int Handle, void* Buffer, int Count) {
    if (Count < 0 || !openFiles().contains(Handle)) return -1;
    int total = 0;
    while (total < Count) {
        const ssize_t n = ::read(Handle, static_cast<char*>(Buffer) + total, size_t(Count - total));
        if (n < 0) return total > 0 ? total : -1;
        if (n == 0) break;
        total += int(n);
    }
    return total;
}

int FileWrite(int Handle, const void* Buffer, int Count) {
    if (Count < 0 || !openFiles().contains(Handle)) return -1;
    int total = 0;
    while (total < Count) {
        const ssize_t n =
            ::write(Handle, static_cast<const char*>(Buffer) + total, size_t(Count - total));
        if (n <= 0) return total > 0 ? total : -1;
        total += int(n);
    }
    return total;
}

int64_t FileSeek(int Handle, int64_t Offset, int Origin) {
    if (!openFiles().contains(Handle) || Origin < 0 || Origin > 2) return -1;
    const int whence = Origin == soFromBeginning ? SEEK_SET
                       : Origin == soFromCurrent ? SEEK_CUR
                                                 : SEEK_END;
    const off_t r = ::lseek(Handle, off_t(Offset), whence);
    return r < 0 ? -1 : int64_t(r);
}

void FileClose(int Handle) {
    if (openFiles().erase(Handle)) ::close(Handle);
}

bool FileExists(std::string_view FileName) {
    struct stat st;
    return ::stat(detail::HostFileName(FileName).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFile(std::string_view FileName) {
    return ::unlink(detail::HostFileName(FileName).c_str()) == 0;
}

namespace {
size_t afterLastDelimiter(std::string_view name) {
    const auto p = name.find_last_of("\\/:");
    return p == std::string_view::npos ? 0 : p + 1;
}
size_t extensionStart(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos || dot < afterLastDelimiter(name) ? name.size() : dot;
}
} // namespace

std::string ExtractFilePath(std::string_view FileName) {
    return std::string(FileName.substr(0, afterLastDelimiter(FileName)));
}

std::string ExtractFileName(std::string_view FileName) {
    return std::string(FileName.substr(afterLastDelimiter(FileName)));
}

std::string ExtractFileExt(std::string_view FileName) {
    return std::string(FileName.substr(extensionStart(FileName)));
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Extension) {
    return std::string(FileName.substr(0, extensionStart(FileName))) + std::string(Extension);
}

std::string ParamStr(int Index) {
    return Index == 0 ? standin::kernel32::programWindowsPath() : std::string();
}

} // namespace standin::vcl
