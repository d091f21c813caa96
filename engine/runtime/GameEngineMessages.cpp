// The application's message hook: Print Screen, cheat codes and the mouse.
#include "GameEngineUnit.h"

void TGameEngine::ApplicationMessage(MSG&, bool&) {}
