#pragma once
// A value that belongs to the current machine: back to T{} when the machine is replaced.
#include <machine/Machine.h>

namespace standin::user32 {

template <typename T> class MachineLocal {
public:
    T& get() {
        if (!hooked_) {
            hooked_ = true;
            machine::Machine::onReset([this] { value_ = T{}; });
        }
        return value_;
    }

private:
    T value_{};
    bool hooked_ = false;
};

} // namespace standin::user32
