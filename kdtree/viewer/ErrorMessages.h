#pragma once
// One ownerless box for a result code, with a suffix by kind: 1 the program exits, 2 it goes on
// with the software rasterizer.
#include <windows.h>

int ShowErrorMessage(HRESULT code, int kind);
