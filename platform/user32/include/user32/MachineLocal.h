#pragma once
// The machine's per-machine value for the code above the platform's APIs, which does not see
// the machine itself (the engine's library cache).
#include <machine/PerMachine.h>

namespace standin::user32 {

template <typename T> using MachineLocal = machine::PerMachine<T>;

} // namespace standin::user32
