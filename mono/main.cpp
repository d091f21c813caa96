// mono: ten live watches over nine sample variables on the monochrome display, redrawn five
// times a second while the variables change, until a key is pressed on the console.
#include "MonoDisplay.h"

#include <conio.h>
#include <windows.h>

#include <cstdint>

int main() {
    signed char c = 0;
    unsigned char uc = 0;
    short s = 0;
    unsigned short us = 0;
    int i = 0;
    unsigned int ui = 0;
    char str[] = "Wrenfeather";
    float f = 0.0f;
    // The pointer watch shows a 32-bit address: it starts at i and grows by one int a cycle.
    uint32_t ptr = uint32_t(reinterpret_cast<uintptr_t>(&i));

    MonoDisplay mono;
    mono.Clear();
    mono.AddWatch("char c", &c, WATCH_CHAR, 0, 0, 16);
    mono.AddWatch("unsigned char uc", &uc, WATCH_UCHAR, 0, 1, 16);
    mono.AddWatch("short s", &s, WATCH_SHORT, 0, 2, 16);
    mono.AddWatch("unsigned short us", &us, WATCH_USHORT, 0, 3, 16);
    mono.AddWatch("int i", &i, WATCH_INT, 0, 4, 16);
    mono.AddWatch("unsigned int ui", &ui, WATCH_UINT, 0, 5, 16);
    mono.AddWatch("string ASCII", str, WATCH_STRING, 0, 6, 16);
    mono.AddWatch("string HEX", str, WATCH_HEXSTRING, 0, 7, 16);
    mono.AddWatch("float f", &f, WATCH_FLOAT, 0, 8, 16);
    mono.AddWatch("ptr", &ptr, WATCH_PTR, 0, 9, 16);

    while (!_kbhit()) {
        mono.RefreshWatches();
        ++c;
        ++uc;
        ++s;
        ++us;
        i = int(unsigned(i) + 1u); // wraps like the 32-bit register it models
        ++ui;
        f += 0.1f;
        ptr += sizeof(int);
        Sleep(200);
    }
    return 0;
}
