/*
 * Keeps the region that drawing is clipped to, taken from one of two sources that exclude each
 * other: a checked copy of a caller's clip list, or the visible client area of a window. Setting
 * one source drops the other, and rectangles() answers from whichever is set. The public methods
 * run their private namesakes and log the outcome. Once the owning DirectDraw has orphaned the
 * clipper, the list and window methods refuse with DDERR_INVALIDOBJECT.
 */
#include "Clipper.h"

#include "CallLog.h"
#include <sdk/Rects.h>
#include <user32/WindowRegion.h>

#include <cstring>

namespace standin::ddraw {
namespace {

// More rectangles than any screen's region has; a count beyond it is no clip list.
constexpr DWORD kMaxRects = 65536;

} // namespace

Clipper::Clipper(DirectDraw& owner)
    : owner_(&owner), machine_(owner.machine()), id_(state(owner.machine()).nextId++) {
    state(machine_).clippers.push_back(this);
    owner.adopt(this);
}

Clipper::~Clipper() {
    // An orphaned clipper has no owner left to notify, but it still has to leave the machine's
    // list, which is why machine_ is held separately.
    if (owner_) owner_->disown(this);
    forget(state(machine_).clippers, this);
}

Clipper* Clipper::from(IUnknown* object) {
    return object ? dynamic_cast<Clipper*>(object) : nullptr;
}

HRESULT WINAPI Clipper::QueryInterface(REFIID riid, LPVOID* ppvObj) {
    if (!ppvObj) return DDERR_INVALIDPARAMS;
    *ppvObj = nullptr;
    if (!(riid == IID_IUnknown) && !(riid == IID_IDirectDrawClipper)) return E_NOINTERFACE;
    AddRef();
    *ppvObj = static_cast<IDirectDrawClipper*>(this);
    return DD_OK;
}

ULONG WINAPI Clipper::Release() {
    if (references_ == 0) return 0;
    if (--references_ > 0) return references_;
    delete this;
    return 0;
}

HRESULT WINAPI Clipper::GetClipList(LPRECT lpRect, LPRGNDATA lpClipList, LPDWORD lpdwSize) {
    static const std::string api = "IDirectDrawClipper::GetClipList";
    // The arguments are described after the call has run, so the size logged is the one the call
    // left behind, not necessarily the one passed in.
    return logged(api, getClipList(lpRect, lpClipList, lpdwSize),
                  [&] { return arguments(lpRect, lpdwSize ? *lpdwSize : 0); });
}

HRESULT WINAPI Clipper::SetClipList(LPRGNDATA lpClipList, DWORD dwFlags) {
    static const std::string api = "IDirectDrawClipper::SetClipList";
    return logged(api, setClipList(api, lpClipList, dwFlags), [&] {
        return lpClipList ? arguments(lpClipList->rdh.nCount, Hex{dwFlags})
                          : arguments(lpClipList, Hex{dwFlags});
    });
}

HRESULT WINAPI Clipper::SetHWnd(DWORD dwFlags, HWND hWnd) {
    static const std::string api = "IDirectDrawClipper::SetHWnd";
    return logged(api, setHWnd(dwFlags, hWnd), [&] { return arguments(Hex{dwFlags}, hWnd); });
}

HRESULT Clipper::setClipList(const std::string& api, const RGNDATA* list, DWORD flags) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (flags != 0) return DDERR_INVALIDPARAMS;
    // A null list removes either source, after which GetClipList answers DDERR_NOCLIPLIST.
    if (!list) {
        window_ = nullptr;
        hasList_ = false;
        list_.clear();
        listBytes_.clear();
        return DD_OK;
    }
    const RGNDATAHEADER& h = list->rdh;
    static constexpr machine::RecordSize headerSize{"RGNDATAHEADER", "dwSize",
                                                    "sizeof(RGNDATAHEADER)", sizeof(RGNDATAHEADER)};
    // The count is limited before anything is allocated or copied, which also keeps the product
    // small: at most 65536 * 16 bytes. Three rectangles need an nRgnSize of exactly 48.
    if (!sizeFieldOk(api, headerSize, h.dwSize) || h.iType != RDH_RECTANGLES ||
        h.nCount > kMaxRects || h.nRgnSize != h.nCount * sizeof(RECT))
        return DDERR_INVALIDCLIPLIST;
    // Works on a local copy, so a refused list leaves the current clip as it was. Rectangles of no
    // width or height pass; only inverted ones are refused.
    std::vector<RECT> rects(h.nCount);
    if (h.nCount) std::memcpy(rects.data(), list->Buffer, h.nRgnSize);
    for (const RECT& r : rects)
        if (r.left > r.right || r.top > r.bottom) return DDERR_INVALIDCLIPLIST;
    const auto* bytes = reinterpret_cast<const uint8_t*>(list);
    listBytes_.assign(bytes, bytes + sizeof(RGNDATAHEADER) + h.nRgnSize);
    list_ = std::move(rects);
    hasList_ = true;
    window_ = nullptr;
    return DD_OK;
}

HRESULT Clipper::setHWnd(DWORD flags, HWND window) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    // A null window fails here too, so a window is detached with SetClipList(NULL), not with
    // SetHWnd(NULL).
    if (flags != 0 || !IsWindow(window)) return DDERR_INVALIDPARAMS;
    window_ = window;
    // The cached region belongs to the previous window and would look current if neither the
    // layout nor the mode had changed.
    windowFresh_ = false;
    hasList_ = false;
    list_.clear();
    listBytes_.clear();
    return DD_OK;
}

// Null means no clip source, while an empty vector means a source that lets nothing be drawn. The
// pointer refers to a member, so its contents change with the next set or recomputation.
const std::vector<RECT>* Clipper::rectangles() {
    if (hasList_) return &list_;
    if (!window_) return nullptr;
    const uint64_t layout = user32::windowLayoutVersion();
    const machine::DisplayMode& mode = machine_.display().mode();
    // The region is computed again only after a new window, a change in the window layout or a
    // mode switch.
    if (!windowFresh_ || layout != windowLayout_ || !(mode == windowMode_)) {
        windowRects_ = user32::visibleRegion(window_, user32::WindowArea::Client);
        windowLayout_ = layout;
        windowMode_ = mode;
        windowFresh_ = true;
    }
    return &windowRects_;
}

HRESULT Clipper::getClipList(const RECT* cut, RGNDATA* out, DWORD* size) {
    if (!owner_) return DDERR_INVALIDOBJECT;
    if (!size) return DDERR_INVALIDPARAMS;
    const std::vector<RECT>* rects = rectangles();
    if (!rects) return DDERR_NOCLIPLIST;
    std::vector<RECT> result;
    for (const RECT& r : *rects) {
        // With a cut, (0,0,100,100) against (50,50,200,200) gives (50,50,100,100), and empty
        // pieces are dropped. Without one, rectangles are passed on unchanged, empty ones
        // included.
        const RECT piece = cut ? sdk::intersection(r, *cut) : r;
        if (!cut || !sdk::isEmpty(piece)) result.push_back(piece);
    }
    // Two rectangles need 32 + 2 * 16 = 64 bytes.
    const DWORD needed = DWORD(sizeof(RGNDATAHEADER) + result.size() * sizeof(RECT));
    if (!out) {
        *size = needed;
        return DD_OK;
    }
    // Nothing is written to the buffer when it is too small; the caller gets the size to retry
    // with.
    if (*size < needed) {
        *size = needed;
        return DDERR_REGIONTOOSMALL;
    }
    RGNDATAHEADER& h = out->rdh;
    h.dwSize = sizeof(RGNDATAHEADER);
    h.iType = RDH_RECTANGLES;
    h.nCount = DWORD(result.size());
    h.nRgnSize = DWORD(result.size() * sizeof(RECT));
    h.rcBound = RECT{};
    for (size_t i = 0; i < result.size(); ++i) {
        const RECT& r = result[i];
        // The first rectangle seeds the bounds, since starting from the zero rectangle would
        // stretch them to the origin. (10,10,20,20) and (30,5,40,15) give (10,5,40,20).
        h.rcBound =
            i == 0 ? r
                   : RECT{std::min(h.rcBound.left, r.left), std::min(h.rcBound.top, r.top),
                          std::max(h.rcBound.right, r.right), std::max(h.rcBound.bottom, r.bottom)};
    }
    if (!result.empty()) std::memcpy(out->Buffer, result.data(), h.nRgnSize);
    *size = needed;
    return DD_OK;
}

} // namespace standin::ddraw
