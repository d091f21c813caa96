#pragma once
// Kernel services: time, sleep, the process heap, modules, memory, drives, environment, the
// current directory.
#include "windef.h"
#include "winerror.h"

typedef uint64_t DWORDLONG;
// An exported function of unknown type; callers cast it to the function type they expect.
typedef void(WINAPI* FARPROC)();

void WINAPI Sleep(DWORD dwMilliseconds);
DWORD WINAPI GetTickCount();

// The process heap. Blocks always come zero-filled (HEAP_ZERO_MEMORY is accepted and implied);
// an allocation fails (null) when memory runs out or an "alloc" fault is injected.
#define HEAP_ZERO_MEMORY 0x00000008

HANDLE WINAPI GetProcessHeap();
LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
BOOL WINAPI HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);
// The size asked for when the block was allocated; (SIZE_T)-1 for a block of another heap.
SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD dwErrCode);

// Modules. Only the platform's own modules load; names match without regard to case, and
// nothing is ever loaded from a file.
HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
#define LoadLibrary LoadLibraryA
BOOL WINAPI FreeLibrary(HMODULE hLibModule);
FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

// Memory. The 32-bit record caps its byte counts at 0xFFFFFFFF; the extended one does not.
typedef struct _MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    DWORD dwTotalPhys;
    DWORD dwAvailPhys;
    DWORD dwTotalPageFile;
    DWORD dwAvailPageFile;
    DWORD dwTotalVirtual;
    DWORD dwAvailVirtual;
} MEMORYSTATUS, *LPMEMORYSTATUS;

typedef struct _MEMORYSTATUSEX {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    DWORDLONG ullTotalPhys;
    DWORDLONG ullAvailPhys;
    DWORDLONG ullTotalPageFile;
    DWORDLONG ullAvailPageFile;
    DWORDLONG ullTotalVirtual;
    DWORDLONG ullAvailVirtual;
    DWORDLONG ullAvailExtendedVirtual;
} MEMORYSTATUSEX, *LPMEMORYSTATUSEX;

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer);
BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer);

// Drive types, as GetDriveTypeA reports them for a root such as "D:" or "D:\".
#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName);

// Environment and current directory.
DWORD WINAPI GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName);

// The program's entry, which the platform calls with the program's instance.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);
