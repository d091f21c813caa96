#pragma once
// Files by Windows path, with the sharing rules of the platform kept in this process: a handle
// that does not share writing makes later write opens fail, and read-only files (by their mode
// bits or the profile's files.readonly list of Windows paths) refuse write opens.
#include <cstdio>
#include <string>

namespace standin::kernel32 {

enum FileAccess : unsigned { kReadAccess = 1, kWriteAccess = 2 };
// What others may do with the file while this handle is open.
enum FileShare : unsigned { kShareRead = 1, kShareWrite = 2 };

// Claims an open of the host file; 0 (errno EACCES) when an open handle does not share the
// access, when this claim would not share what an open handle does, or when writing a
// read-only file.
int claimFile(const std::string& hostPath, unsigned access, unsigned share);
void releaseFile(int claim);
bool isReadOnly(const std::string& hostPath);

// The C runtime's fopen for a Windows path (sharing everything, as it does). The stream is an
// ordinary FILE: fread, fwrite, fseek and fclose work on it as usual. Injected faults: "fopen"
// (the open fails) and "fwrite" (a write fails as on a full disk), both filtered by the path.
FILE* fopen(const char* windowsPath, const char* mode);

// The C runtime's remove and rename for Windows paths: 0, or -1 with errno. rename refuses an
// existing target (EEXIST); both refuse read-only files and files that are open (EACCES).
// Injected faults: "remove" and "rename", filtered by the (first) path.
int remove(const char* windowsPath);
int rename(const char* oldWindowsPath, const char* newWindowsPath);

} // namespace standin::kernel32
