#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace standin::machine {

// The machine's time. Real mode follows the host's monotonic clock; virtual mode moves only when
// told to (waits jump at once), which makes runs deterministic.
class Clock {
public:
    enum class Mode { Real, Virtual };

    Clock(Mode mode, uint32_t startMs);

    Mode mode() const { return mode_; }
    bool isVirtual() const { return mode_ == Mode::Virtual; }

    // Microseconds since the machine started.
    uint64_t nowUs() const;
    // Milliseconds since start plus the start offset, wrapping modulo 2^32.
    uint32_t timeGetTime() const;

    // Virtual mode: time moves on by us. Real mode: the host clock rules, so nothing happens.
    void advanceUs(uint64_t us);
    // Waits until the machine time reaches us: a real sleep, or a jump on the virtual clock.
    void waitUntilUs(uint64_t us);
    void sleepMs(uint32_t ms);

    // Called after every change of virtual time and every real wait (the watchdog uses it).
    void setOnAdvance(std::function<void()> hook) { onAdvance_ = std::move(hook); }

private:
    Mode mode_;
    uint32_t startMs_;
    std::chrono::steady_clock::time_point realStart_;
    uint64_t virtualUs_ = 0;
    std::function<void()> onAdvance_;
};

} // namespace standin::machine
