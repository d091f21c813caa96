#pragma once
// One block of surface memory: the display's framebuffer, or memory of our own in video memory
// (charged to the adapter's budget while it exists) or system memory. Duplicated surfaces share
// one block, and a flip chain owns one per buffer; the lock and DC state belong to the memory.
#include <ddraw/DirectDraw.h>

#include <machine/Display.h>
#include <machine/Machine.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

namespace standin::ddraw {

// Memory that starts on a cache line (64 bytes), so that the blitters' wide stores into a
// surface of whole-line rows never straddle two lines.
template <class T> struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};
    CacheLineAllocator() = default;
    template <class U> CacheLineAllocator(const CacheLineAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kAlignment); }
    template <class U> bool operator==(const CacheLineAllocator<U>&) const { return true; }
};

struct Storage {
    // The framebuffer of the current mode (nothing charged).
    explicit Storage(machine::Machine& machine);
    // Zero-filled memory of our own; for video memory, reservation holds the bytes charged.
    Storage(machine::Machine& machine, MemoryKind kind, int width, int height, int pitch,
            const machine::PixelFormat& format, std::optional<int> reservation);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // The memory; no bits for a framebuffer of another mode than the current one.
    machine::PixelBuffer pixels() const;
    bool busy() const { return locked || dc != nullptr; }
    bool onScreen() const;
    int64_t bytes() const { return int64_t(pitch) * height; }
    int64_t chargedBytes() const { return reservation ? bytes() : 0; }
    // Lost memory comes back (our own filled with the restore.pattern byte).
    void restore();

    machine::Machine& machine;
    const MemoryKind kind;
    const machine::DisplayMode mode; // the framebuffer's mode; width, height, depth otherwise
    const int width;
    const int height;
    const int pitch;
    const machine::PixelFormat format;
    std::vector<uint8_t, CacheLineAllocator<uint8_t>> own;
    const std::optional<int> reservation;
    // A buffer of a flip chain: a flip may put it on the screen.
    bool flippable = false;

    bool lost = false;
    bool locked = false;
    RECT lockedRect{};
    uint8_t* lockedAt = nullptr;
    HDC dc = nullptr;
    // The DC's GDI context was ended because the memory went away under it.
    bool dcEnded = false;
    int lockCount = 0;
    int restoreCount = 0;
};

} // namespace standin::ddraw
