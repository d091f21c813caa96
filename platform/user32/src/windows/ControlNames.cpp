#include <machine/PerMachine.h>
#include <user32/ControlNames.h>

#include <map>
#include <strings.h>

namespace standin::user32 {
namespace {

struct NamedControl {
    std::string name;
    ControlPlace place;
};

// The named controls of each machine. Never freed: controls forget their names while the
// program's statics are torn down.
machine::PerMachine<std::map<const void*, NamedControl>> g_namedControls;

std::map<const void*, NamedControl>& namedControls() {
    return g_namedControls.get();
}

} // namespace

void nameControl(const void* control, std::string name, ControlPlace place) {
    if (name.empty())
        namedControls().erase(control);
    else
        namedControls()[control] = {std::move(name), std::move(place)};
}

bool namedControlPlace(std::string_view name, RECT& screenRect) {
    for (const auto& [control, named] : namedControls())
        if (named.name.size() == name.size() &&
            strncasecmp(named.name.data(), name.data(), name.size()) == 0 &&
            named.place(screenRect))
            return true;
    return false;
}

} // namespace standin::user32
