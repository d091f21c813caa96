#pragma once
#include <cstdint>

// Shows the monochrome display where the person running the program is, live from now on (at
// the program's poll points): in a window of its own with the SDL host, else in the program's
// terminal; headless only the display's file holds it.
void startMdaMonitor(const uint16_t* cells);
