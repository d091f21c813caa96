/*
 * Resets the machine first, then lays each given key over its profile.
 */
#include <testing/MachineBoot.h>

standin::machine::Machine& bootMachine(ProfileKeys keys) {
    standin::machine::Machine& machine = standin::machine::Machine::resetForTest();
    for (const auto& [key, value] : keys) machine.profile().set(key, value);
    return machine;
}
