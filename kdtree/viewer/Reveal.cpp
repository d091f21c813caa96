#include "Reveal.h"

int g_RevealActive = 0;
int32_t g_RevealRemaining = 0;
int32_t g_RevealedVertices = 0;
int g_RevealFirstFrame = 1;
