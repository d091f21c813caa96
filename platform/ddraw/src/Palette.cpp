/*
 * Holds the 256 entries of a palette and passes changes on to the display. A palette is listed
 * both in the machine's state and with the DirectDraw that made it, and it deletes itself when its
 * count reaches zero. Once owner_ is null, the entry and caps methods answer DDERR_INVALIDOBJECT,
 * while reference counting goes on working.
 */
#include "Palette.h"

#include "CallLog.h"
#include "Surface.h"

#include <algorithm>

namespace standin::ddraw {
namespace {

// Adds in 64 bits: start 0xFFFFFFFF with count 2 would wrap to 1 in a DWORD and pass. Start 256
// with count 0 is accepted.
bool rangeOk(DWORD start, DWORD count, const PALETTEENTRY* entries) {
    return entries && uint64_t(start) + count <= 256;
}

} // namespace

// entries must point to 256 readable records; nothing is checked here.
Palette::Palette(DirectDraw& owner, DWORD flags, const PALETTEENTRY* entries)
    : owner_(&owner), machine_(owner.machine()), id_(state(owner.machine()).nextId++), flags_(flags) {
    std::copy(entries, entries + 256, entries_.begin());
    state(machine_).palettes.push_back(this);
    owner.adopt(this);
}

// Both lists hold raw pointers, so the palette must leave them before it goes. owner_ is null if
// the owner went first.
Palette::~Palette() {
    if (owner_) owner_->disown(this);
    forget(state(machine_).palettes, this);
}

Palette* Palette::from(IUnknown* object) {
    return object ? dynamic_cast<Palette*>(object) : nullptr;
}

HRESULT WINAPI Palette::QueryInterface(REFIID riid, LPVOID* ppvObj) {
    if (!ppvObj) return DDERR_INVALIDPARAMS;
    *ppvObj = nullptr;
    if (!(riid == IID_IUnknown) && !(riid == IID_IDirectDrawPalette)) return E_NOINTERFACE;
    AddRef();
    *ppvObj = static_cast<IDirectDrawPalette*>(this);
    return DD_OK;
}

ULONG WINAPI Palette::Release() {
    if (references_ == 0) return 0;
    if (--references_ > 0) return references_;
    // No member may be read after this, hence the literal 0.
    delete this;
    return 0;
}

HRESULT WINAPI Palette::GetCaps(LPDWORD lpdwCaps) {
    static const std::string api = "IDirectDrawPalette::GetCaps";
    HRESULT hr = DDERR_INVALIDPARAMS;
    // Tested before the argument, so an orphan answers DDERR_INVALIDOBJECT even for a null
    // pointer.
    if (!owner_)
        hr = DDERR_INVALIDOBJECT;
    else if (lpdwCaps) {
        *lpdwCaps = flags_;
        hr = DD_OK;
    }
    return logged(api, hr, [] { return std::string(); });
}

HRESULT WINAPI Palette::GetEntries(DWORD dwFlags, DWORD dwBase, DWORD dwNumEntries,
                                   LPPALETTEENTRY lpEntries) {
    static const std::string api = "IDirectDrawPalette::GetEntries";
    return logged(api, getEntries(dwFlags, dwBase, dwNumEntries, lpEntries),
                  [&] { return arguments(Hex{dwFlags}, dwBase, dwNumEntries); });
}

HRESULT WINAPI Palette::SetEntries(DWORD dwFlags, DWORD dwStartingEntry, DWORD dwCount,
                                   LPPALETTEENTRY lpEntries) {
    static const std::string api = "IDirectDrawPalette::SetEntries";
    return logged(api, setEntries(dwFlags, dwStartingEntry, dwCount, lpEntries),
                  [&] { return arguments(Hex{dwFlags}, dwStartingEntry, dwCount); });
}

HRESULT Palette::getEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (flags != 0 || !rangeOk(base, count, entries)) return DDERR_INVALIDPARAMS;
    std::copy_n(entries_.begin() + base, count, entries);
    return DD_OK;
}

HRESULT Palette::setEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (flags != 0 || !rangeOk(start, count, entries)) return DDERR_INVALIDPARAMS;
    std::copy_n(entries, count, entries_.begin() + start);
    // The stored entries are updated first because colours reads them. Only the changed range is
    // sent: start 10, count 5 sends entries 10 to 14. One surface that drives the hardware palette
    // is enough, so the loop stops there.
    for (Surface* s : attached_)
        if (s->drivesHardwarePalette()) {
            const std::vector<uint32_t> c = colours(int(start), int(count));
            machine_.display().setPaletteEntries(int(start), c.data(), int(count));
            break;
        }
    return DD_OK;
}

// Packs entries as 0x00RRGGBB: red 0x12, green 0x34, blue 0x56 give 0x123456. The caller must keep
// start + count within 256.
std::vector<uint32_t> Palette::colours(int start, int count) const {
    std::vector<uint32_t> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries_[size_t(start + i)];
        out[size_t(i)] = uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
    }
    return out;
}

std::array<uint32_t, 256> Palette::argbColours() const {
    const std::vector<uint32_t> rgb = colours();
    std::array<uint32_t, 256> out{};
    for (size_t i = 0; i < out.size(); ++i) {
        // With DDPCAPS_ALPHA, peFlags carries the alpha: 0x80 over 0x123456 gives 0x80123456.
        // Otherwise peFlags is ignored and the colour is opaque.
        const uint32_t alpha = (flags_ & DDPCAPS_ALPHA) ? entries_[i].peFlags : 0xFF;
        out[i] = alpha << 24 | rgb[i];
    }
    return out;
}

} // namespace standin::ddraw
