#pragma once
// What the process heap has handed out on the current machine and not yet taken back. The class library reports it as
// the memory in use; tests check with it that code gives back every block it took.
#include "windef.h"

struct HEAPUSE {
    SIZE_T blocks;
    SIZE_T bytes;
};

HEAPUSE WINAPI GetProcessHeapUse();
