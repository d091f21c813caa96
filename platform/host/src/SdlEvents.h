#pragma once
// SDL's events, handed to the window they belong to: the display's window and a second monitor's
// window of the same program share one event queue.
#include <SDL.h>

#include <cstdint>
#include <functional>

namespace standin::host {

using SdlEventTaker = std::function<void(const SDL_Event&)>;

// The taker of a window's events; window 0 takes the events of no window (quit).
void takeSdlEvents(uint32_t windowId, SdlEventTaker taker);
void stopTakingSdlEvents(uint32_t windowId);

// Hands every waiting event to its taker.
void pollSdlEvents();
// Waits up to timeoutMs for an event, then hands out every waiting one.
void waitSdlEvents(int timeoutMs);

} // namespace standin::host
