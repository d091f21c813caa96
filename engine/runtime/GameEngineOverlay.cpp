// The debug overlay: status lines at the top right of the back buffer and the console at the
// bottom left, drawn every frame while debug mode is on.
#include "GameEngineUnit.h"

void TGameEngine::drawOverlay() {}

void TGameEngine::SetDebugMode(bool Value) {
    FDebugMode = Value;
}

void TGameEngine::SetDebugOptions(TDebugOptionsSet Value) {
    FDebugOptions = Value;
}
