/*
 * Implements the single object behind the three DirectDraw interface versions, which share its
 * reference count, cooperative level and children. Setting the level comes first: it takes or
 * gives up the display's exclusive mode, and the display mode can be changed or restored only
 * while this object holds that. Methods given an api name first ask the machine for an injected
 * failure and return it before checking arguments or changing anything. Surfaces, palettes and
 * clippers are tracked by plain pointers and orphaned when the object goes, so they may outlive
 * it.
 */
#include "DirectDraw.h"

#include "DirectDrawFacets.h"

#include <winuser.h>

#include <cstdio>

namespace standin::ddraw {
namespace {

std::string hex(uintptr_t value) {
    char text[24];
    // The cast makes the argument match %llX whether pointers are 32 or 64 bits wide.
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// An injected failure of api, consumed, or none; args are made only when one is pending.
template <class Args>
std::optional<HRESULT> injected(machine::Machine& machine, const std::string& api, Args args) {
    if (!machine.faults().pending(api)) return std::nullopt;
    return machine.takeFault(api, args());
}

void fillCaps(DDCAPS& caps, const Driver& driver, bool hardware, machine::Display& display) {
    // Clears the whole record, so the caller's size field must have been checked beforehand.
    caps = DDCAPS{};
    caps.dwSize = DDCAPS_SIZE;
    caps.dwCaps = DDCAPS_BLT | DDCAPS_BLTCOLORFILL | DDCAPS_BLTSTRETCH | DDCAPS_COLORKEY |
                  DDCAPS_PALETTE | DDCAPS_CANCLIP;
    caps.dwCaps2 = driver.caps2;
    caps.dwCKeyCaps = DDCKEYCAPS_SRCBLT;
    caps.dwFXCaps = DDFXCAPS_BLTMIRRORLEFTRIGHT | DDFXCAPS_BLTMIRRORUPDOWN | DDFXCAPS_BLTSTRETCHX |
                    DDFXCAPS_BLTSTRETCHY;
    caps.dwPalCaps = DDPCAPS_8BIT;
    caps.dwZBufferBitDepths = DDBD_16 | DDBD_24 | DDBD_32;
    caps.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX | DDSCAPS_FLIP |
                          DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY |
                          DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE | DDSCAPS_ZBUFFER;
    // The emulation record ends here, with no video memory capability and both memory counts at
    // zero.
    if (!hardware) return;
    caps.ddsCaps.dwCaps |= DDSCAPS_VIDEOMEMORY;
    // A display that reports no video memory counts as having 0 bytes here, whereas
    // getAvailableVidMem fails in that case.
    const int64_t total = display.reportedVideoMemory().value_or(0);
    // The fields are 32 bits wide. Without the clamp a total of exactly 4 GiB would wrap to 0;
    // with it the field reads 0xFFFFFFFF.
    caps.dwVidMemTotal = DWORD(std::clamp<int64_t>(total, 0, 0xFFFFFFFF));
    caps.dwVidMemFree =
        DWORD(std::clamp<int64_t>(total - display.chargedVideoMemory(), 0, 0xFFFFFFFF));
}

} // namespace

// The three facets are made once and live as long as the object, so repeated queries for a version
// give the same pointer. The current mode is noted as the first one to compare against in
// testCooperativeLevel.
DirectDraw::DirectDraw(machine::Machine& machine, const Driver& driver)
    : machine_(machine), driver_(driver), id_(state(machine).nextId++),
      v1_(std::make_unique<DirectDrawV1>(*this)), v2_(std::make_unique<DirectDrawV2>(*this)),
      v4_(std::make_unique<DirectDrawV4>(*this)), modeAtLevel_(machine.display().mode()) {
    state(machine).objects.push_back(this);
    watchMachine(machine);
}

DirectDraw::~DirectDraw() {
    // Extensions were created on the version-4 facet, so they go first, while the facet, the level
    // and the children still exist.
    extensions_.clear();
    endExclusive();
    // Orphaning clears the children's way back to this object. A clipper released later would
    // otherwise call disown on an owner that is gone.
    for (Surface* s : surfaces_) s->orphan();
    for (Palette* p : palettes_) p->orphan();
    for (Clipper* c : clippers_) c->orphan();
    forget(state(machine_).objects, this);
}

// Each facet is an object of its own, so a caller's pointer may be any of the three. A foreign
// object gives null.
DirectDraw* DirectDraw::from(IUnknown* object) {
    if (!object) return nullptr;
    if (auto* f = dynamic_cast<DirectDrawV1*>(object)) return &f->object();
    if (auto* f = dynamic_cast<DirectDrawV2*>(object)) return &f->object();
    if (auto* f = dynamic_cast<DirectDrawV4*>(object)) return &f->object();
    return nullptr;
}

IDirectDraw* DirectDraw::v1() {
    return v1_.get();
}
IDirectDraw2* DirectDraw::v2() {
    return v2_.get();
}
IDirectDraw4* DirectDraw::v4() {
    return v4_.get();
}

HRESULT DirectDraw::queryInterface(REFIID iid, void** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // Identifiers without a known name skip fault injection but can still be answered by an
    // extension below.
    const std::string name = interfaceName(iid);
    if (!name.empty())
        if (auto code = machine_.takeFault("QueryInterface(IID_" + name + ")")) return *code;
    void* found = nullptr;
    // IUnknown is answered with the version-1 facet, the same pointer each time, because COM
    // callers compare IUnknown pointers to tell whether two interfaces belong to one object.
    if (iid == IID_IUnknown || iid == IID_IDirectDraw)
        found = v1();
    else if (iid == IID_IDirectDraw2)
        found = v2();
    else if (iid == IID_IDirectDraw4)
        found = v4();
    else
        found = extensionInterface(iid, &InterfaceHook::makeObject, v4(), extensions_);
    if (!found) return E_NOINTERFACE;
    // The reference is taken on the whole object, not on the facet, and only once an interface has
    // been found, so a failed query leaves the count alone.
    addRef();
    *out = found;
    return DD_OK;
}

ULONG DirectDraw::release() {
    if (references_ == 0) return 0;
    if (--references_ > 0) return references_;
    delete this;
    return 0;
}

bool DirectDraw::exclusive() const {
    const auto& e = machine_.display().exclusive();
    return e && e->owner == this;
}

void DirectDraw::endExclusive() {
    // Does nothing unless this object is the holder, so a second DirectDraw object going to the
    // normal level or being destroyed cannot end the exclusive mode of the first.
    if (!exclusive()) return;
    machine::Display& display = machine_.display();
    display.releaseExclusive(this);
    display.setVisibleBits(nullptr);
    // What the windows show comes back however the mode went.
    InvalidateRect(nullptr, nullptr, TRUE);
}

void DirectDraw::disown(Surface* surface) {
    forget(surfaces_, surface);
    // The primary surface is also remembered separately, and that pointer would dangle if only the
    // list entry were removed.
    if (primary_ == surface) primary_ = nullptr;
}

std::optional<HRESULT> DirectDraw::needLevel() const {
    // 0 can stand for "not set" because setCooperativeLevel accepts no flags without NORMAL or
    // EXCLUSIVE.
    if (level_ == 0) return DDERR_NOCOOPERATIVELEVELSET;
    return std::nullopt;
}

HRESULT DirectDraw::setCooperativeLevel(const std::string& api, HWND window, DWORD flags) {
    if (auto code = injected(machine_, api, [&] { return hex(flags); })) return *code;
    constexpr DWORD kKnown = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_NORMAL | DDSCL_EXCLUSIVE |
                             DDSCL_ALLOWMODEX | DDSCL_FPUSETUP;
    const bool wantsExclusive = flags & DDSCL_EXCLUSIVE;
    const bool normal = flags & DDSCL_NORMAL;
    // Exactly one of NORMAL and EXCLUSIVE is required, and FULLSCREEN must accompany EXCLUSIVE and
    // nothing else. EXCLUSIVE | FULLSCREEN passes; EXCLUSIVE alone, NORMAL | FULLSCREEN and NORMAL
    // | ALLOWMODEX are refused.
    if ((flags & ~kKnown) || wantsExclusive == normal ||
        wantsExclusive != bool(flags & DDSCL_FULLSCREEN) || (normal && (flags & DDSCL_ALLOWMODEX)))
        return DDERR_INVALIDPARAMS;
    // The normal level may do without a window. The exclusive level needs one, since
    // setDisplayMode sizes it to the screen.
    if ((window && !IsWindow(window)) || (wantsExclusive && !window)) return DDERR_INVALIDPARAMS;
    machine::Display& display = machine_.display();
    if (wantsExclusive) {
        // Acquired before the fields below are written, so a refusal leaves the previous level and
        // window in force.
        if (!display.acquireExclusive(this, reinterpret_cast<uintptr_t>(window), flags))
            return DDERR_EXCLUSIVEMODEALREADYSET;
    } else {
        endExclusive();
    }
    level_ = flags;
    window_ = window;
    // The mode that testCooperativeLevel later compares with to report DDERR_WRONGMODE.
    modeAtLevel_ = display.mode();
    machine_.record("coop", hex(reinterpret_cast<uintptr_t>(window)) + " " + hex(flags));
    return DD_OK;
}

HRESULT DirectDraw::testCooperativeLevel(const std::string& api) {
    if (auto code = injected(machine_, api, [] { return std::string(); })) return *code;
    if (auto refused = needLevel()) return *refused;
    const machine::Display& display = machine_.display();
    // The holder is judged only by whether its hold is in effect; a mode change matters only to
    // objects at the normal level.
    if (exclusive())
        return display.takenByOther() || display.exclusiveSuspended() ? DDERR_NOEXCLUSIVEMODE
                                                                      : DD_OK;
    // This object's own hold was handled above, so an exclusive owner found here is another one.
    if (display.takenByOther() || display.exclusive()) return DDERR_EXCLUSIVEMODEALREADYSET;
    return display.mode() == modeAtLevel_ ? DD_OK : DDERR_WRONGMODE;
}

HRESULT DirectDraw::setDisplayMode(const std::string& api, DWORD width, DWORD height, DWORD bits,
                                   DWORD refresh, DWORD flags) {
    if (auto code = injected(machine_, api, [&] {
            return std::to_string(width) + "x" + std::to_string(height) + "x" +
                   std::to_string(bits);
        }))
        return *code;
    machine::Display& display = machine_.display();
    // Holding exclusive mode is not enough: while another program has the screen or the mode is
    // suspended, the display must not be switched.
    if (!exclusive() || display.takenByOther() || display.exclusiveSuspended())
        return DDERR_NOEXCLUSIVEMODE;
    if (flags & ~DWORD(DDSDM_STANDARDVGAMODE)) return DDERR_INVALIDPARAMS;
    // Checked before the conversion to int, where a width of 0xFFFFFFFF would become negative.
    if (width > 0xFFFF || height > 0xFFFF || bits > 32) return DDERR_UNSUPPORTED;
    const machine::DisplayMode mode{int(width), int(height), int(bits)};
    const machine::DisplayMode standardVga{320, 200, 8};
    // A refresh rate of 0 accepts the display's own; any other value must equal it, as the rate is
    // not switched here. The standard VGA flag is valid only with 320x200x8.
    if (!display.offers(mode) || (refresh != 0 && int(refresh) != display.refreshHz()) ||
        ((flags & DDSDM_STANDARDVGAMODE) && !(mode == standardVga)))
        return DDERR_UNSUPPORTED;
    // A mode that is already set succeeds without a switch.
    if (!(display.mode() == mode) && !display.setMode(mode)) return DDERR_UNSUPPORTED;
    modeAtLevel_ = mode;
    // Makes the window cover the new mode, for example 640x480 at the origin, without activating
    // it.
    SetWindowPos(window_, HWND_TOPMOST, 0, 0, mode.width, mode.height, SWP_NOACTIVATE);
    return DD_OK;
}

HRESULT DirectDraw::restoreDisplayMode() {
    // Only the mode goes back to the desktop's; the cooperative level and the exclusive hold stay.
    if (!exclusive()) return DDERR_NOEXCLUSIVEMODE;
    machine::Display& display = machine_.display();
    const machine::DisplayMode desktop = display.desktopMode();
    if (!(display.mode() == desktop)) display.setMode(desktop);
    modeAtLevel_ = desktop;
    return DD_OK;
}

HRESULT DirectDraw::enumDisplayModes(const std::string& api, DWORD flags,
                                     const DDSURFACEDESC2* filter,
                                     const std::function<HRESULT(DDSURFACEDESC2&)>& callback) {
    if (auto code = injected(machine_, api, [] { return std::string(); })) return *code;
    if (flags != 0) return DDERR_INVALIDPARAMS;
    machine::Display& display = machine_.display();
    std::vector<machine::DisplayMode> reported;
    for (const machine::DisplayMode& mode : display.modes()) {
        // A mode the display lists twice is reported once.
        if (std::find(reported.begin(), reported.end(), mode) != reported.end()) continue;
        if (filter) {
            // Only the fields flagged in the filter count, and of the pixel format only the bit
            // count is compared, not the masks.
            const DWORD f = filter->dwFlags;
            if (((f & DDSD_WIDTH) && filter->dwWidth != DWORD(mode.width)) ||
                ((f & DDSD_HEIGHT) && filter->dwHeight != DWORD(mode.height)) ||
                ((f & DDSD_PIXELFORMAT) &&
                 filter->ddpfPixelFormat.dwRGBBitCount != DWORD(mode.bitsPerPixel)))
                continue;
        }
        reported.push_back(mode);
        DDSURFACEDESC2 desc = modeDescription(display, mode, 0);
        // Any other answer from the callback ends the enumeration early, which still counts as
        // success.
        if (callback(desc) != DDENUMRET_OK) break;
    }
    return DD_OK;
}

HRESULT DirectDraw::getDisplayMode(const std::string& api, DDSURFACEDESC2& desc) {
    if (auto code = injected(machine_, api, [] { return std::string(); })) return *code;
    machine::Display& display = machine_.display();
    // A mode fixed by the driver settings takes precedence over the display's actual one.
    const machine::DisplayMode mode = driver_.mode.value_or(display.mode());
    desc = modeDescription(display, mode, DWORD(display.refreshHz()));
    return DD_OK;
}

HRESULT DirectDraw::getCaps(const std::string& api, DDCAPS* hardware, DDCAPS* emulation) {
    if (auto code = injected(machine_, api, [] { return std::string(); })) return *code;
    static constexpr machine::RecordSize capsSize{"DDCAPS", "dwSize", "DDCAPS_SIZE", DDCAPS_SIZE};
    // Both records are checked before either is filled, so a wrong size in the second leaves the
    // first untouched. One of the two may be null, but not both.
    if ((!hardware && !emulation) || (hardware && !sizeFieldOk(api, capsSize, hardware->dwSize)) ||
        (emulation && !sizeFieldOk(api, capsSize, emulation->dwSize)))
        return DDERR_INVALIDPARAMS;
    if (hardware) fillCaps(*hardware, driver_, true, machine_.display());
    if (emulation) fillCaps(*emulation, driver_, false, machine_.display());
    return DD_OK;
}

HRESULT DirectDraw::getAvailableVidMem(const std::string& api, DWORD caps, DWORD* total,
                                       DWORD* free) {
    if (auto code = injected(machine_, api, [&] { return hex(caps); })) return *code;
    if (!total && !free) return DDERR_INVALIDPARAMS;
    if (caps & DDSCAPS_SYSTEMMEMORY) return DDERR_INVALIDCAPS;
    const machine::Display& display = machine_.display();
    const auto reported = display.reportedVideoMemory();
    if (!reported) return DDERR_GENERIC;
    const int64_t all = std::clamp<int64_t>(*reported, 0, 0xFFFFFFFF);
    if (total) *total = DWORD(all);
    // Charged memory comes off the capped total, and the result stops at 0 when more is charged
    // than reported.
    if (free) *free = DWORD(std::max<int64_t>(0, all - display.chargedVideoMemory()));
    return DD_OK;
}

HRESULT DirectDraw::getMonitorFrequency(const std::string& api, DWORD* hertz) {
    if (auto code = injected(machine_, api, [] { return std::string(); })) return *code;
    if (!hertz) return DDERR_INVALIDPARAMS;
    const auto reported = machine_.display().reportedRefreshHz();
    // A display that reports no rate is an error, while a negative rate is given as 0.
    if (!reported) return DDERR_UNSUPPORTED;
    *hertz = DWORD(std::max(0, *reported));
    return DD_OK;
}

HRESULT DirectDraw::waitForVerticalBlank(DWORD flags, HANDLE event) {
    // Only the plain blocking wait is accepted; an event handle or any other flag is refused
    // before waiting.
    if (flags != DDWAITVB_BLOCKBEGIN || event) return DDERR_INVALIDPARAMS;
    machine_.display().waitForVerticalBlank();
    return DD_OK;
}

HRESULT DirectDraw::compact() {
    // Succeeds without moving any memory, whatever the cooperative level.
    return DD_OK;
}

HRESULT DirectDraw::duplicateSurface(const std::string& api, Surface* original, Surface** out) {
    if (auto code = injected(
            machine_, api, [&] { return std::string("#").append(std::to_string(original->id())); }))
        return *code;
    // original must not be null: it is read here without a test. Surfaces of another DirectDraw
    // object are refused.
    if (original->owner() != this) return DDERR_INVALIDOBJECT;
    // Members of a flipping chain and the primary surface cannot be duplicated. On refusal out is
    // left unwritten.
    if (original->chain() || (original->caps().dwCaps & DDSCAPS_PRIMARYSURFACE))
        return DDERR_CANTDUPLICATE;
    *out = original->duplicate();
    return DD_OK;
}

HRESULT DirectDraw::createPalette(const std::string& api, DWORD flags, const PALETTEENTRY* entries,
                                  Palette** out) {
    if (auto code = injected(machine_, api, [&] { return hex(flags); })) return *code;
    constexpr DWORD kKnown = DDPCAPS_8BIT | DDPCAPS_INITIALIZE | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA;
    // Only 256-entry palettes can be made, so DDPCAPS_8BIT is mandatory, and the entries are
    // needed even without DDPCAPS_INITIALIZE.
    if (!(flags & DDPCAPS_8BIT) || (flags & ~kKnown) || !entries) return DDERR_INVALIDPARAMS;
    *out = new Palette(*this, flags, entries);
    return DD_OK;
}

HRESULT DirectDraw::createClipper(const std::string& api, DWORD flags, Clipper** out) {
    if (auto code = injected(machine_, api, [&] { return hex(flags); })) return *code;
    // On success the new clipper starts with one reference, which belongs to the caller.
    if (flags != 0) return DDERR_INVALIDPARAMS;
    *out = new Clipper(*this);
    return DD_OK;
}

} // namespace standin::ddraw
