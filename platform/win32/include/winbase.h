#pragma once
// Kernel services: time, sleep, the process heap, drives.
#include "windef.h"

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

// Drive types, as GetDriveTypeA reports them for a root such as "D:" or "D:\".
#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName);
