/*
 * Keeps machine time in microseconds, either as a counter that moves when told to or as real time
 * since construction. Sleeps become waits for a point in time, and the advance callback runs after
 * time has moved.
 */
#include "machine/Clock.h"

#include <thread>

namespace standin::machine {

Clock::Clock(Mode mode, uint32_t startMs)
    : mode_(mode), startMs_(startMs), realStart_(std::chrono::steady_clock::now()) {}

uint64_t Clock::nowUs() const {
    if (mode_ == Mode::Virtual) return virtualUs_;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 realStart_)
        .count();
}

uint32_t Clock::timeGetTime() const {
    // The start offset shows only here, not in nowUs. The result wraps at 2^32 ms, about 49.7
    // days.
    return static_cast<uint32_t>(nowUs() / 1000 + startMs_);
}

void Clock::advanceUs(uint64_t us) {
    // Real time cannot be pushed, so on a real clock this does nothing.
    if (mode_ != Mode::Virtual || us == 0) return;
    virtualUs_ += us;
    if (onAdvance_) onAdvance_();
}

void Clock::waitUntilUs(uint64_t us) {
    const uint64_t now = nowUs();
    if (us <= now) return;
    if (mode_ == Mode::Virtual) {
        advanceUs(us - now);
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(us - now));
    if (onAdvance_) onAdvance_();
}

void Clock::sleepMs(uint32_t ms) {
    if (ms == 0) {
        if (mode_ == Mode::Real) std::this_thread::yield();
        return;
    }
    waitUntilUs(nowUs() + uint64_t(ms) * 1000);
}

} // namespace standin::machine
