#pragma once
// Rectangle algebra for the platform's libraries. Rectangles are half-open: right and bottom lie
// outside, so a rectangle with right <= left or bottom <= top holds no pixel.
#include <windef.h>

#include <algorithm>

namespace standin::sdk {

inline int widthOf(const RECT& r) {
    return int(r.right - r.left);
}
inline int heightOf(const RECT& r) {
    return int(r.bottom - r.top);
}
inline bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
inline bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// Whether r lies within bounds (edges may touch).
inline bool inside(const RECT& r, const RECT& bounds) {
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right &&
           r.bottom <= bounds.bottom;
}
// The common part; (0,0,0,0) when there is none.
inline RECT intersection(const RECT& a, const RECT& b) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return isEmpty(r) ? RECT{0, 0, 0, 0} : r;
}
// The smallest rectangle holding both (an empty one adds nothing); (0,0,0,0) when both are empty.
inline RECT unionOf(const RECT& a, const RECT& b) {
    if (isEmpty(a)) return isEmpty(b) ? RECT{0, 0, 0, 0} : b;
    if (isEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}
inline RECT offsetBy(RECT r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}
inline RECT wholeOf(int width, int height) {
    return {0, 0, width, height};
}

} // namespace standin::sdk
