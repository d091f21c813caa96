#pragma once
// The process-wide default game screen: the first screen made, or the last one that asked.
class TGameScreen;

// Nil when there is none. A screen's constructor sets it when it is nil, its Default property
// moving from False to True sets it, and its destructor clears it when it names that screen.
extern TGameScreen* DefaultGameScreen;

// DefaultGameScreen; Exception "No game screen created." when there is none.
TGameScreen* GetGameScreen();
// DefaultGameScreen or nil.
TGameScreen* FindGameScreen();
