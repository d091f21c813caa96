#pragma once
// A value that belongs to a machine: each machine has its own, made as T{} at its first use, so
// that a fresh machine (Machine::reset) starts from nothing without any hook.
// The values are never destroyed: a retired machine keeps its values for the objects of its run
// that still point into them, and every value outlives the program's statics (objects released
// while they are torn down still find their tables).
#include <machine/Machine.h>

#include <memory>

namespace standin::machine {

// The value of key held for machine, made by make at its first use.
void* heldValue(const Machine& machine, const void* key, std::shared_ptr<void> (*make)());

template <typename T> class PerMachine {
public:
    T& get() { return of(Machine::current()); }
    T& of(const Machine& machine) {
        // The value of the machine asked for last is kept at hand: calls in a loop pay no
        // look-up. Machines are never freed, so the address names one machine for good.
        if (&machine != lastMachine_) {
            lastValue_ = static_cast<T*>(heldValue(machine, this, [] {
                return std::shared_ptr<void>(std::make_shared<T>());
            }));
            lastMachine_ = &machine;
        }
        return *lastValue_;
    }

private:
    const Machine* lastMachine_ = nullptr;
    T* lastValue_ = nullptr;
};

} // namespace standin::machine
