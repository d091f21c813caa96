#pragma once
// Files by name and by handle. Names are the program's (Windows) file names.
#include <cstdint>
#include <string>
#include <string_view>

namespace standin::vcl {

// Open modes: one access mode combined with one sharing mode; fmCreate alone.
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareCompat = 0x0000;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyRead = 0x0030;
inline constexpr uint16_t fmShareDenyNone = 0x0040;
inline constexpr uint16_t fmCreate = 0xFFFF;

// Seek origins.
inline constexpr uint16_t soFromBeginning = 0;
inline constexpr uint16_t soFromCurrent = 1;
inline constexpr uint16_t soFromEnd = 2;

// Handles are the system's file handles (CreateFileA), -1 when an open or create failed; its
// sharing and read-only rules apply. Injected faults, filtered by the name: "FileOpen",
// "FileCreate", and "FileWrite" for the writes through a handle either made.
// Opens an existing file. While a handle is open, the sharing it allowed decides which later
// opens of the same file succeed, and a later open is refused when it would deny an access an
// open handle already has. A read-only file refuses write access.
int FileOpen(std::string_view FileName, uint16_t Mode);
// Creates the file, or empties an existing one, open for reading and writing, not shared.
int FileCreate(std::string_view FileName);
// Bytes read or written, -1 on failure; a negative Count fails.
int FileRead(int Handle, void* Buffer, int Count);
int FileWrite(int Handle, const void* Buffer, int Count);
// The new position from the file's start, -1 on failure (a position before the start fails).
int64_t FileSeek(int Handle, int64_t Offset, int Origin);
void FileClose(int Handle);
bool FileExists(std::string_view FileName);
// An open or read-only file is not deleted.
bool DeleteFile(std::string_view FileName);

// Path parts. Delimiters are '\', '/' and the drive colon.
std::string ExtractFilePath(std::string_view FileName); // up to and with the last delimiter
std::string ExtractFileName(std::string_view FileName); // after the last delimiter
std::string ExtractFileExt(std::string_view FileName);  // from the last dot after it, or ""
std::string ChangeFileExt(std::string_view FileName, std::string_view Extension);

// ParamStr(0): the program's file name; other indexes: the command line's arguments (none).
std::string ParamStr(int Index);

} // namespace standin::vcl
