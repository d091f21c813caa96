#pragma once
// A palette of 256 entries. Surfaces it is attached to hold a reference; attached to a surface
// that shows on the display in an 8-bit mode, its entries are the display's hardware palette.
#include "DirectDraw.h"

#include <array>
#include <vector>

namespace standin::ddraw {

class Palette final : public IDirectDrawPalette {
public:
    Palette(DirectDraw& owner, DWORD flags, const PALETTEENTRY* entries);
    ~Palette();

    static Palette* from(IUnknown* object);

    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override;
    ULONG WINAPI AddRef() override { return ++references_; }
    ULONG WINAPI Release() override;
    HRESULT WINAPI GetCaps(LPDWORD lpdwCaps) override;
    HRESULT WINAPI GetEntries(DWORD dwFlags, DWORD dwBase, DWORD dwNumEntries,
                              LPPALETTEENTRY lpEntries) override;
    HRESULT WINAPI SetEntries(DWORD dwFlags, DWORD dwStartingEntry, DWORD dwCount,
                              LPPALETTEENTRY lpEntries) override;

    void attach(Surface* surface) { attached_.push_back(surface); }
    void detach(Surface* surface) { forget(attached_, surface); }
    // The colours as 0x00RRGGBB, from entry start on.
    std::vector<uint32_t> colours(int start = 0, int count = 256) const;
    // All 256 colours as 0xAARRGGBB: alpha from the entries' flags for an alpha palette, opaque
    // otherwise.
    std::array<uint32_t, 256> argbColours() const;

    void orphan() { owner_ = nullptr; }
    int id() const { return id_; }
    ULONG references() const { return references_; }

private:
    HRESULT getEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries);
    HRESULT setEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries);

    DirectDraw* owner_;
    machine::Machine& machine_;
    const int id_;
    ULONG references_ = 1;
    const DWORD flags_;
    std::array<PALETTEENTRY, 256> entries_{};
    std::vector<Surface*> attached_;
};

} // namespace standin::ddraw
