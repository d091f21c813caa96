#include "machine/PerMachine.h"

#include <map>
#include <utility>

namespace standin::machine {

void* heldValue(const Machine& machine, const void* key, std::shared_ptr<void> (*make)()) {
    // Kept for the life of the process, as the machines are: a retired machine keeps its values
    // for the objects of its run that still point into them.
    static auto* held = new std::map<std::pair<const Machine*, const void*>, std::shared_ptr<void>>;
    std::shared_ptr<void>& value = (*held)[{&machine, key}];
    if (!value) value = make();
    return value.get();
}

} // namespace standin::machine
