#pragma once
#include <machine/Machine.h>

// Shows the monochrome display of machine where the person running the program is, live from
// now on (at the program's poll points): in a window of its own with the SDL host, else in the
// program's terminal; headless only the display's file holds it. One person watches one
// display: the first machine this is called for keeps the monitor, later calls do nothing.
void startMdaMonitor(standin::machine::Machine& machine);
