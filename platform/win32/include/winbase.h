#pragma once
// Kernel services: time, sleep.
#include "windef.h"

void WINAPI Sleep(DWORD dwMilliseconds);
DWORD WINAPI GetTickCount();
