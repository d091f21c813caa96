/*
 * Keeps one global screen pointer, not owned here, with a throwing and a nil-returning lookup.
 */
#include "DefaultScreen.h"

#include <vcl/Exceptions.h>

TGameScreen* DefaultGameScreen = nullptr;

TGameScreen* GetGameScreen() {
    if (!DefaultGameScreen) throw standin::vcl::Exception("No game screen created.");
    return DefaultGameScreen;
}

TGameScreen* FindGameScreen() {
    return DefaultGameScreen;
}
