#pragma once
// Console input test of the C runtime.

// Nonzero when a key waits on the console; the key stays waiting.
int _kbhit();
