/*
 * Shows the texts one by one, each box waiting to be closed.
 */
#include "ErrorBoxes.h"

#include <windows.h>

void ShowErrorBoxes(std::initializer_list<const char*> texts) {
    for (const char* text : texts) MessageBoxA(nullptr, text, nullptr, MB_ICONERROR);
}
