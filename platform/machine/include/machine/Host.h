#pragma once
#include <cstdint>

namespace standin::machine {

// The host a machine is shown on (an SDL window). Without one the machine runs headless.
class HostPort {
public:
    virtual ~HostPort() = default;
    // Takes the host's input into the machine and shows what changed. Called at poll points.
    virtual void pump() = 0;
    // Waits for host input until machine time untilUs (0: no limit), then pumps.
    virtual void wait(uint64_t untilUs) = 0;
};

} // namespace standin::machine
