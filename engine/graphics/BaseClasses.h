#pragma once
// The engine's base pieces: the wrapper base class, the game form, control hooks, the integer
// helpers and the library loader.
#include "ControlSubClass.h"
#include "DirectX.h"
#include "GameForm.h"
#include "LoadProc.h"

inline int Max(int A, int B) {
    return A > B ? A : B;
}
inline int Min(int A, int B) {
    return A < B ? A : B;
}
