/*
 * Wraps a DirectDraw clipper and keeps itself listed with its screen for as long as it lives. The
 * constructor needs the screen's DirectDraw object; after that, the clipper takes either a
 * rectangle list, packed into a Windows region block, or a window to follow.
 */
#include "DirectDrawClipper.h"

#include "GameScreen.h"
#include "GraphicsErrors.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

using namespace standin::vcl;

TDirectDrawClipper::TDirectDrawClipper(TGameScreen* Screen) : FScreen(Screen) {
    FScreen->ClipperList().push_back(this);
    IDirectDraw2* directDraw = FScreen->DirectDraw();
    HRESULT result =
        directDraw ? directDraw->CreateClipper(0, FClipper.Put(), nullptr) : DDERR_NOTINITIALIZED;
    FScreen->SetLastResult(result);
    if (result != DD_OK) {
        // A constructor that throws never reaches its destructor, so the list entry has to be
        // removed here.
        std::erase(FScreen->ClipperList(), this);
        throw EDirectDrawClipperError(SCannotCreate, {"Clipper"});
    }
}

TDirectDrawClipper::~TDirectDrawClipper() {
    std::erase(FScreen->ClipperList(), this);
}

void TDirectDrawClipper::SetClipRects(std::span<const TRect> Rects) {
    RGNDATAHEADER header{};
    header.dwSize = sizeof(RGNDATAHEADER);
    header.iType = RDH_RECTANGLES;
    header.nCount = DWORD(Rects.size());
    header.nRgnSize = DWORD(Rects.size() * sizeof(RECT));
    // Starts inside out so that the first rectangle sets all four sides. (0,0,10,10) and
    // (20,5,30,40) give the bound (0,0,30,40).
    header.rcBound = Rect(INT_MAX, INT_MAX, -INT_MAX, -INT_MAX);
    for (const TRect& r : Rects) {
        header.rcBound.left = std::min(header.rcBound.left, r.left);
        header.rcBound.top = std::min(header.rcBound.top, r.top);
        header.rcBound.right = std::max(header.rcBound.right, r.right);
        header.rcBound.bottom = std::max(header.rcBound.bottom, r.bottom);
    }
    // The header is the size of two rectangles, so one list of rectangles holds it all aligned.
    static_assert(sizeof(RGNDATAHEADER) == 2 * sizeof(RECT));
    // Three rectangles make a list of five: the header fills elements 0 and 1, the rectangles
    // start at 2.
    std::vector<RECT> list(2 + Rects.size());
    std::memcpy(list.data(), &header, sizeof header);
    std::copy(Rects.begin(), Rects.end(), list.begin() + 2);
    SetErrorCode(FClipper->SetClipList(reinterpret_cast<LPRGNDATA>(list.data()), 0));
}

void TDirectDrawClipper::SetHWnd(HWND Wnd) {
    SetErrorCode(FClipper->SetHWnd(0, Wnd));
}
