/*
 * Offers integer-handle file access over the platform's calls, and splits file names into path,
 * name and extension. Failures to open, read, write or seek come back as -1 and not as exceptions.
 * The name functions work on the text alone and share two helpers that find where the name and the
 * extension begin.
 */
#include "vcl/Files.h"

#include <kernel32/Files.h>
#include <kernel32/Paths.h>

#include <string>

namespace standin::vcl {
namespace {

// The class library's handles are the platform's file handles.
HANDLE fileHandle(int Handle) {
    // Widening keeps the sign, so -1 turns back into INVALID_HANDLE_VALUE.
    return reinterpret_cast<HANDLE>(intptr_t(Handle));
}

int handleOf(HANDLE file) {
    return file == INVALID_HANDLE_VALUE ? -1 : int(reinterpret_cast<intptr_t>(file));
}

// The platform's sharing of an open mode's sharing part.
DWORD shareOf(uint16_t Mode) {
    // The mode says what to deny and the platform what to allow: denying writes leaves reading
    // shared. Other values share nothing.
    switch (Mode & 0xF0) {
    case fmShareDenyWrite: return FILE_SHARE_READ;
    case fmShareDenyRead: return FILE_SHARE_WRITE;
    case fmShareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    default: return 0;
    }
}

constexpr kernel32::FileFaults kOpenFaults{"FileOpen", "FileWrite"};
constexpr kernel32::FileFaults kCreateFaults{"FileCreate", "FileWrite"};

} // namespace

int FileOpen(std::string_view FileName, uint16_t Mode) {
    // The low two bits hold the access; 3 is no access mode and is refused.
    const int access = Mode & 3;
    if (access > 2) return -1;
    const DWORD desired = access == fmOpenRead    ? GENERIC_READ
                          : access == fmOpenWrite ? GENERIC_WRITE
                                                  : GENERIC_READ | GENERIC_WRITE;
    return handleOf(kernel32::openFile(std::string(FileName).c_str(), desired, shareOf(Mode),
                                       OPEN_EXISTING, kOpenFaults));
}

int FileCreate(std::string_view FileName) {
    // An existing file is emptied, and nobody else can open it while this handle is open.
    return handleOf(kernel32::openFile(std::string(FileName).c_str(), GENERIC_READ | GENERIC_WRITE,
                                       0, CREATE_ALWAYS, kCreateFaults));
}

int FileRead(int Handle, void* Buffer, int Count) {
    DWORD read = 0;
    // Fewer bytes than asked, or 0 at the end of the file, is a success; -1 is a failure.
    if (Count < 0 || !ReadFile(fileHandle(Handle), Buffer, DWORD(Count), &read, nullptr))
        return -1;
    return int(read);
}

int FileWrite(int Handle, const void* Buffer, int Count) {
    DWORD written = 0;
    // A write that fails part way reports the bytes it stored.
    if (Count < 0 || !WriteFile(fileHandle(Handle), Buffer, DWORD(Count), &written, nullptr))
        return written > 0 ? int(written) : -1;
    return int(written);
}

int64_t FileSeek(int Handle, int64_t Offset, int Origin) {
    // Origin is passed on as the platform's move method, so the values of both must agree.
    if (Origin < soFromBeginning || Origin > soFromEnd) return -1;
    LONG high = LONG(uint64_t(Offset) >> 32);
    const DWORD low =
        SetFilePointer(fileHandle(Handle), LONG(uint32_t(uint64_t(Offset))), &high, DWORD(Origin));
    // 0xFFFFFFFF can also be the low half of a valid position, so the last error decides whether
    // the seek failed.
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return -1;
    // Both halves are joined unsigned; a sign carried up from the low one would spoil the high
    // one.
    return int64_t(uint64_t(uint32_t(high)) << 32 | low);
}

void FileClose(int Handle) {
    CloseHandle(fileHandle(Handle));
}

bool FileExists(std::string_view FileName) {
    const DWORD attributes = GetFileAttributesA(std::string(FileName).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(std::string_view FileName) {
    return DeleteFileA(std::string(FileName).c_str());
}

namespace {
// For "C:\a\b.txt" this is 5, where "b.txt" starts. The colon counts, so "C:b.txt" splits after
// the drive.
size_t afterLastDelimiter(std::string_view name) {
    const auto p = name.find_last_of("\\/:");
    return p == std::string_view::npos ? 0 : p + 1;
}
size_t extensionStart(std::string_view name) {
    const auto dot = name.rfind('.');
    // A dot in a folder name, as in "dir.x\name", starts no extension. The result is then the
    // name's length, so ExtractFileExt gives nothing and ChangeFileExt appends.
    return dot == std::string_view::npos || dot < afterLastDelimiter(name) ? name.size() : dot;
}
} // namespace

// Keeps the last delimiter, so path and name joined give FileName again.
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
    // Extension brings its own dot: "a.txt" with ".bak" gives "a.bak".
    return std::string(FileName.substr(0, extensionStart(FileName))) + std::string(Extension);
}

std::string ParamStr(int Index) {
    return Index == 0 ? kernel32::programWindowsPath() : std::string();
}

} // namespace standin::vcl
