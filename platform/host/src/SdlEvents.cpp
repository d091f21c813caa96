#include "SdlEvents.h"

#include <map>

namespace standin::host {
namespace {

// The hosts' windows that take SDL events: the process has one SDL, whatever machine runs;
// never freed, as hosts close while the program's statics are torn down.
std::map<uint32_t, SdlEventTaker>& takers() {
    static auto* all = new std::map<uint32_t, SdlEventTaker>;
    return *all;
}

uint32_t windowOf(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        return e.window.windowID; // these events all name their window at the same place
    default:
        return 0;
    }
}

void handOut(const SDL_Event& e) {
    const auto it = takers().find(windowOf(e));
    if (it == takers().end()) return;
    const SdlEventTaker taker = it->second; // a taker may stop taking
    taker(e);
}

} // namespace

void takeSdlEvents(uint32_t windowId, SdlEventTaker taker) {
    takers()[windowId] = std::move(taker);
}

void stopTakingSdlEvents(uint32_t windowId) {
    takers().erase(windowId);
}

void pollSdlEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handOut(e);
}

void waitSdlEvents(int timeoutMs) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, timeoutMs)) handOut(e);
    pollSdlEvents();
}

} // namespace standin::host
