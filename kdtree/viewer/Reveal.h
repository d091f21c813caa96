#pragma once
// The reveal of the kD tree's split planes, one more with each tick of the reveal timer.
#include <cstdint>

// A reveal is pending or running.
extern int g_RevealActive;
// Records still to reveal.
extern int32_t g_RevealRemaining;
// Line vertices drawn, 8 for each revealed record.
extern int32_t g_RevealedVertices;
// The next reveal frame starts the reveal.
extern int g_RevealFirstFrame;
