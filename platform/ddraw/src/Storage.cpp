/*
 * Creates, restores and destroys blocks of surface memory, each listed in its machine's state from
 * constructor to destructor. Framebuffer blocks own no bytes and ask the display for its bits at
 * each access; the others own theirs. Whether a block is on screen is decided by comparing its
 * address with the display's visible bits.
 */
#include "Storage.h"

#include "State.h"
#include <gdi/SurfaceDC.h>

#include <cstring>

namespace standin::ddraw {

// Members initialise in declaration order, so mode must stay declared ahead of the width, height,
// pitch and format computed from it.
Storage::Storage(machine::Machine& m)
    : machine(m), kind(MemoryKind::Framebuffer), mode(m.display().mode()), width(mode.width),
      height(mode.height), pitch(m.display().pitchOf(mode.width, mode.bitsPerPixel)),
      format(m.display().formatOf(mode.bitsPerPixel)) {
    state(m).storages.push_back(this);
}

Storage::Storage(machine::Machine& m, MemoryKind memoryKind, int w, int h, int rowBytes,
                 const machine::PixelFormat& pixelFormat, std::optional<int> videoMemory)
    : machine(m), kind(memoryKind), mode{w, h, pixelFormat.bitsPerPixel}, width(w), height(h),
      pitch(rowBytes), format(pixelFormat), own(size_t(rowBytes) * size_t(h), 0),
      reservation(videoMemory) {
    state(m).storages.push_back(this);
}

Storage::~Storage() {
    forget(state(machine).storages, this);
    machine::Display& display = machine.display();
    if (dc && !dcEnded) gdi::releaseSurfaceDC(dc);
    if (reservation) display.releaseVideoMemory(*reservation);
    // The display must not keep pointing at memory about to be freed.
    if (!own.empty() && display.visibleBits() == own.data())
        display.setVisibleBits(nullptr);
}

machine::PixelBuffer Storage::pixels() const {
    uint8_t* bits = nullptr;
    if (kind != MemoryKind::Framebuffer)
        bits = const_cast<uint8_t*>(own.data());
    else if (machine.display().mode() == mode)
        bits = machine.display().framebufferBits();
    return {bits, width, height, pitch, format};
}

bool Storage::onScreen() const {
    if (kind != MemoryKind::Framebuffer && !flippable) return false;
    const uint8_t* bits = pixels().bits;
    return bits && machine.display().visibleBits() == bits;
}

void Storage::restore() {
    // Only the low byte of the setting counts: 0x1FF fills with 0xFF.
    if (kind != MemoryKind::Framebuffer)
        std::memset(own.data(), int(machine.profile().number("restore.pattern") & 0xFF),
                    own.size());
    lost = false;
    ++restoreCount;
}

} // namespace standin::ddraw
