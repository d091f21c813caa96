#pragma once
// The files of CreateFileA for the platform's other file layers: the C runtime's fopen here and
// the class library's file functions open through openFile, under fault names of their own, so
// that sharing, read-only files and the path mapping are the same for every caller.
#include <winbase.h>

#include <cstdio>
#include <string_view>

namespace standin::kernel32 {

// The injected faults an open and the writes through its handle take (filtered by the path).
struct FileFaults {
    std::string_view open;
    std::string_view write;
};

// CreateFileA with the given fault names.
HANDLE openFile(LPCSTR fileName, DWORD access, DWORD share, DWORD disposition, FileFaults faults);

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
