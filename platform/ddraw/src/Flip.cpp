// Flipping a chain: the memory behind the members rotates, the front's block becomes what the
// display shows.
#include "CallLog.h"
#include "Surface.h"

namespace standin::ddraw {
namespace {

// The refusal of a flip or rotation while a buffer of the chain is lost or in use, or none.
std::optional<HRESULT> chainUnusable(machine::Machine& machine, const std::string& api,
                                     const Chain& chain) {
    for (const auto& b : chain.buffers)
        if (b->lost) return DDERR_SURFACELOST;
    for (const auto& b : chain.buffers)
        if (b->busy()) {
            protocolWarning(machine, api + " of a chain whose buffer is locked or has a DC");
            return DDERR_SURFACEBUSY;
        }
    return std::nullopt;
}

} // namespace

HRESULT Surface::flip(const std::string& api, Surface* target, DWORD flags) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (machine_.faults().pending(api))
        if (auto code = machine_.takeFault(api, describe(Hex{flags}))) return *code;
    if (!isFront()) return DDERR_NOTFLIPPABLE;
    if ((flags & ~DWORD(DDFLIP_WAIT | DDFLIP_NOVSYNC)) ||
        (flags & (DDFLIP_WAIT | DDFLIP_NOVSYNC)) == (DDFLIP_WAIT | DDFLIP_NOVSYNC))
        return DDERR_INVALIDPARAMS;
    // The only buffer a flip can show is the next one.
    if (target && target != chain_->members[1]) return DDERR_INVALIDPARAMS;
    if (!owner_->exclusive()) return DDERR_NOEXCLUSIVEMODE;
    if (auto refused = chainUnusable(machine_, api, *chain_)) return *refused;
    machine::Display& display = machine_.display();
    if (!(flags & DDFLIP_NOVSYNC)) display.waitForVerticalBlank();
    chain_->rotation = (chain_->rotation + 1) % chain_->buffers.size();
    display.setVisibleBits(chain_->bufferOf(0).pixels().bits);
    display.presented("flip", flags);
    return DD_OK;
}

HRESULT DirectDraw::flipToGDISurface() {
    if (!exclusive() || !primary_ || !primary_->chain()) return DD_OK;
    Chain& chain = *primary_->chain();
    if (chain.rotation == 0) return DD_OK;
    if (auto refused = chainUnusable(machine_, "IDirectDraw::FlipToGDISurface", chain))
        return *refused;
    chain.rotation = 0;
    machine_.display().setVisibleBits(nullptr);
    return DD_OK;
}

} // namespace standin::ddraw
