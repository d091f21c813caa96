// The mouse cursor: a picture of Cursors shown on the engine's cursor sprite.
#include "GameEngineUnit.h"

void TGameEngine::SetCursor(int) {}
