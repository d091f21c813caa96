// Rectangle helpers. Rectangles are half-open: right and bottom lie outside.
#include <sdk/Rects.h>
#include <winuser.h>

BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc) return FALSE;
    *lprc = {xLeft, yTop, xRight, yBottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT lprc) {
    return SetRect(lprc, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc) {
    if (!lprcDst || !lprcSrc) return FALSE;
    *lprcDst = *lprcSrc;
    return TRUE;
}

// A null rectangle counts as empty.
BOOL WINAPI IsRectEmpty(const RECT* lprc) {
    return !lprc || standin::sdk::isEmpty(*lprc);
}

BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2) {
    if (!lprc1 || !lprc2) return FALSE;
    return standin::sdk::sameRect(*lprc1, *lprc2);
}

BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
    return lprc && standin::sdk::contains(*lprc, pt);
}

BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    *lprc = standin::sdk::offsetBy(*lprc, dx, dy);
    return TRUE;
}

// Each side moves, so the width changes by twice dx: {10, 10, 20, 20} inflated by 2 and 3 becomes
// {8, 7, 22, 23}. Negative amounts shrink it, and nothing stops the sides from crossing.
BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc) return FALSE;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

// A missing source empties the destination as well as failing. The destination may be one of the
// sources, since the result is complete before it is assigned.
BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst) return FALSE;
    if (!lprcSrc1 || !lprcSrc2) {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = standin::sdk::intersection(*lprcSrc1, *lprcSrc2);
    return !standin::sdk::isEmpty(*lprcDst);
}

// Unlike in IntersectRect, a missing source is no failure: it stands for an empty rectangle. FALSE
// with a valid destination means that the union is empty, and it is stored all the same.
BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst) return FALSE;
    *lprcDst = standin::sdk::unionOf(lprcSrc1 ? *lprcSrc1 : RECT{0, 0, 0, 0},
                                     lprcSrc2 ? *lprcSrc2 : RECT{0, 0, 0, 0});
    return !standin::sdk::isEmpty(*lprcDst);
}
