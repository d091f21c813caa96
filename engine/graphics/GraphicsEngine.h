#pragma once
// The graphics engine: the game screen with its display settings, the DirectDraw surface,
// palette, clipper and canvas wrappers, the colour converters and the software pixel effects.
#include "BaseClasses.h"
#include "DefaultScreen.h"
#include "DirectDrawClipper.h"
#include "DirectDrawDisplay.h"
#include "DirectDrawPalette.h"
#include "DirectDrawSurface.h"
#include "GameScreen.h"
#include "GraphicsErrors.h"
#include "PaletteColors.h"
#include "SurfaceCanvas.h"
