#pragma once
// A value that belongs to a machine: each machine has its own, made as T{} at its first use and
// kept as long as that machine, so that a fresh machine (Machine::reset) starts from nothing
// without any hook. What must outlive the program's statics is not held this way.
#include <machine/Machine.h>

#include <memory>

namespace standin::machine {

// The value of key held for machine, made by make at its first use.
void* heldValue(const Machine& machine, const void* key, std::shared_ptr<void> (*make)());

template <typename T> class PerMachine {
public:
    T& get() { return of(Machine::current()); }
    T& of(const Machine& machine) {
        return *static_cast<T*>(heldValue(machine, this, [] {
            return std::shared_ptr<void>(std::make_shared<T>());
        }));
    }
};

} // namespace standin::machine
