#pragma once
// A clipper: where blits into the surfaces it is attached to may draw. Either a copy of a clip
// list in surface coordinates, or a window whose visible client area (screen coordinates) it
// follows as the window moves, sizes and is overlapped.
#include "DirectDraw.h"

#include <vector>

namespace standin::ddraw {

class Clipper final : public IDirectDrawClipper {
public:
    explicit Clipper(DirectDraw& owner);
    ~Clipper();

    static Clipper* from(IUnknown* object);

    HRESULT WINAPI QueryInterface(REFIID riid, LPVOID* ppvObj) override;
    ULONG WINAPI AddRef() override { return ++references_; }
    ULONG WINAPI Release() override;
    HRESULT WINAPI GetClipList(LPRECT lpRect, LPRGNDATA lpClipList, LPDWORD lpdwSize) override;
    HRESULT WINAPI SetClipList(LPRGNDATA lpClipList, DWORD dwFlags) override;
    HRESULT WINAPI SetHWnd(DWORD dwFlags, HWND hWnd) override;

    // The rectangles blits may draw into now; null when the clipper has neither a list nor a
    // window.
    const std::vector<RECT>* rectangles();
    // The bytes of the last clip list given (empty while a window rules).
    const std::vector<uint8_t>& lastList() const { return listBytes_; }

    void orphan() { owner_ = nullptr; }
    int id() const { return id_; }
    ULONG references() const { return references_; }

private:
    HRESULT getClipList(const RECT* cut, RGNDATA* out, DWORD* size);
    HRESULT setClipList(const std::string& api, const RGNDATA* list, DWORD flags);
    HRESULT setHWnd(DWORD flags, HWND window);

    DirectDraw* owner_;
    machine::Machine& machine_;
    const int id_;
    ULONG references_ = 1;
    bool hasList_ = false;
    std::vector<RECT> list_;
    std::vector<uint8_t> listBytes_;
    HWND window_ = nullptr;
    // The window's visible region as last computed, and what it was computed for.
    std::vector<RECT> windowRects_;
    uint64_t windowLayout_ = 0;
    machine::DisplayMode windowMode_;
    bool windowFresh_ = false;
};

} // namespace standin::ddraw
