#pragma once
// The DirectDraw object: one per DirectDrawCreate, for one driver of the profile. It holds the
// cooperative level, changes the display mode, answers the queries and makes surfaces, palettes
// and clippers. Its interfaces of versions 1, 2 and 4 (and those other layers add) share one
// reference count; the objects it made hold none, and become orphans when it goes.
#include "Drivers.h"
#include "State.h"

#include <machine/Machine.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace standin::ddraw {

class DirectDraw;

// The interfaces of versions 1, 2 and 4, forwarding to the object.
class DirectDrawV1;
class DirectDrawV2;
class DirectDrawV4;

class DirectDraw {
public:
    DirectDraw(machine::Machine& machine, const Driver& driver);
    ~DirectDraw();
    DirectDraw(const DirectDraw&) = delete;
    DirectDraw& operator=(const DirectDraw&) = delete;

    // The object behind one of its interfaces; null for anything else.
    static DirectDraw* from(IUnknown* object);

    IDirectDraw* v1();
    IDirectDraw2* v2();
    IDirectDraw4* v4();

    HRESULT queryInterface(REFIID iid, void** out);
    ULONG addRef() { return ++references_; }
    ULONG release();
    ULONG references() const { return references_; }
    int id() const { return id_; }
    const std::string& driverName() const { return driver_.name; }
    machine::Machine& machine() { return machine_; }

    HRESULT setCooperativeLevel(const std::string& api, HWND window, DWORD flags);
    HRESULT testCooperativeLevel(const std::string& api);
    HRESULT setDisplayMode(const std::string& api, DWORD width, DWORD height, DWORD bits,
                           DWORD refresh, DWORD flags);
    HRESULT restoreDisplayMode();
    HRESULT enumDisplayModes(const std::string& api, DWORD flags, const DDSURFACEDESC2* filter,
                             const std::function<HRESULT(DDSURFACEDESC2&)>& callback);
    HRESULT getDisplayMode(const std::string& api, DDSURFACEDESC2& desc);
    HRESULT getCaps(const std::string& api, DDCAPS* hardware, DDCAPS* emulation);
    HRESULT getAvailableVidMem(const std::string& api, DWORD caps, DWORD* total, DWORD* free);
    HRESULT getMonitorFrequency(const std::string& api, DWORD* hertz);
    HRESULT waitForVerticalBlank(DWORD flags, HANDLE event);
    HRESULT flipToGDISurface();
    HRESULT compact();

    // Creation: the new object with one reference for the caller.
    HRESULT createSurface(const std::string& api, const DDSURFACEDESC2& desc, Surface** out);
    HRESULT duplicateSurface(const std::string& api, Surface* original, Surface** out);
    HRESULT createPalette(const std::string& api, DWORD flags, const PALETTEENTRY* entries,
                          Palette** out);
    HRESULT createClipper(const std::string& api, DWORD flags, Clipper** out);

    // The object owns the display exclusively (its mode is suspended while the program has lost
    // the focus).
    bool exclusive() const;
    HWND window() const { return window_; }

    // Bookkeeping of the objects it made.
    void adopt(Surface* surface) { surfaces_.push_back(surface); }
    void adopt(Palette* palette) { palettes_.push_back(palette); }
    void adopt(Clipper* clipper) { clippers_.push_back(clipper); }
    void disown(Surface* surface);
    void disown(Palette* palette) { forget(palettes_, palette); }
    void disown(Clipper* clipper) { forget(clippers_, clipper); }

private:
    // Leaves exclusive mode: the desktop mode comes back and the GDI surface is shown.
    void endExclusive();
    // Refusal of a call that needs the cooperative level set, or none.
    std::optional<HRESULT> needLevel() const;
    HRESULT createPrimary(const DDSURFACEDESC2& desc, const DDSCAPS2& caps, Surface** out);
    HRESULT createPlain(const std::string& api, const DDSURFACEDESC2& desc, const DDSCAPS2& caps,
                        Surface** out);

    machine::Machine& machine_;
    const Driver driver_;
    const int id_;
    ULONG references_ = 1;
    std::unique_ptr<DirectDrawV1> v1_;
    std::unique_ptr<DirectDrawV2> v2_;
    std::unique_ptr<DirectDrawV4> v4_;
    std::map<std::string, std::unique_ptr<Extension>> extensions_; // by interface name

    DWORD level_ = 0; // the flags of the last SetCooperativeLevel that succeeded
    HWND window_ = nullptr;
    machine::DisplayMode modeAtLevel_; // the mode the level was set in, or this object set
    Surface* primary_ = nullptr;
    std::vector<Surface*> surfaces_;
    std::vector<Palette*> palettes_;
    std::vector<Clipper*> clippers_;
};

} // namespace standin::ddraw
