// The activation listeners. They belong to objects of the program, not to one window manager,
// so they outlive a machine reset.
#include "ActivationListeners.h"

#include <user32/Activation.h>

#include <utility>
#include <vector>

namespace {

struct Listeners {
    std::vector<std::pair<int, std::function<void(HWND)>>> all;
    int nextId = 1;
};

Listeners& listeners() {
    static auto* l = new Listeners;
    return *l;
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
