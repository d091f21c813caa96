// The activation listeners of each machine: objects of the program's run that follow which
// window is active.
#include "ActivationListeners.h"

#include <machine/PerMachine.h>
#include <user32/Activation.h>

#include <utility>
#include <vector>

namespace {

struct Listeners {
    std::vector<std::pair<int, std::function<void(HWND)>>> all;
    int nextId = 1;
};

standin::machine::PerMachine<Listeners> g_listeners;

Listeners& listeners() {
    return g_listeners.get();
}

} // namespace

namespace standin::user32 {

int addActivationListener(std::function<void(HWND)> listener) {
    Listeners& l = listeners();
    l.all.emplace_back(l.nextId, std::move(listener));
    return l.nextId++;
}

void removeActivationListener(int id) {
    std::erase_if(listeners().all, [id](const auto& entry) { return entry.first == id; });
}

} // namespace standin::user32

namespace standin::user32 {

void activationChanged(HWND active) {
    const auto current = listeners().all; // a listener may remove itself
    for (const auto& entry : current) entry.second(active);
}

} // namespace standin::user32
