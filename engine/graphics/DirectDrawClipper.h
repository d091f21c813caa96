#pragma once
// One DirectDraw clipper: it follows a window, or clips to a list of rectangles.
#include "DirectX.h"
#include "InterfaceRef.h"

#include <vcl/Types.h>

#include <ddraw.h>

#include <span>

class TGameScreen;

class TDirectDrawClipper : public TDirectX {
public:
    // Joins the screen's clipper list and makes the clipper; EDirectDrawClipperError "Unable to
    // create Clipper object." when DirectDraw refuses (the object then leaves the list again).
    explicit TDirectDrawClipper(TGameScreen* Screen);
    // Leaves the list; the clipper is released (a surface holding it keeps it alive).
    ~TDirectDrawClipper() override;

    // Clips to the rectangles, in the order given.
    void SetClipRects(std::span<const standin::vcl::TRect> Rects);
    // Follows the visible part of the window.
    void SetHWnd(HWND Wnd);

    IDirectDrawClipper* Clipper() const { return FClipper.Get(); }
    TGameScreen* Screen() const { return FScreen; }

private:
    TGameScreen* FScreen;
    TInterfaceRef<IDirectDrawClipper> FClipper;
};

// The clipper of a wrapper, nil for a nil wrapper.
inline IDirectDrawClipper* ClipperOf(const TDirectDrawClipper* Clipper) {
    return Clipper ? Clipper->Clipper() : nullptr;
}
