#pragma once
#include <SDL.h>

#include <cstdint>

namespace standin::host {

// The DirectInput code of an SDL key (0: a key the machine's keyboard lacks).
uint8_t dikOfScancode(SDL_Scancode scancode);

} // namespace standin::host
