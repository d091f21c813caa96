#pragma once
// Points, sizes and rectangles: the platform's own records, with the helpers that make them.
#include <windef.h>

namespace standin::vcl {

using TPoint = POINT;
using TSize = SIZE;
// Half-open: Right and Bottom lie outside.
using TRect = RECT;

constexpr TPoint Point(int X, int Y) {
    return {X, Y};
}
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) {
    return {Left, Top, Right, Bottom};
}
constexpr TRect Bounds(int Left, int Top, int Width, int Height) {
    return {Left, Top, Left + Width, Top + Height};
}
constexpr int RectWidth(const TRect& R) {
    return R.right - R.left;
}
constexpr int RectHeight(const TRect& R) {
    return R.bottom - R.top;
}

} // namespace standin::vcl
