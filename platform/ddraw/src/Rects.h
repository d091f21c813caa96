/*
 * Tests and intersects RECTs whose right and bottom edges lie just outside the area, so rectangles
 * that merely touch share no pixel.
 */
#pragma once
// Half-open rectangles as blits, locks and clip lists use them.
#include <windef.h>

#include <algorithm>

namespace standin::ddraw {

inline bool nonEmpty(const RECT& r) {
    return r.left < r.right && r.top < r.bottom;
}
inline bool inside(const RECT& r, const RECT& bounds) {
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right &&
           r.bottom <= bounds.bottom;
}
// Disjoint inputs give inverted edges, not an error: spans 0 to 10 and 20 to 30 yield left 20,
// right 10, which nonEmpty rejects.
inline RECT intersection(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
inline bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline RECT wholeOf(int width, int height) {
    return {0, 0, width, height};
}

} // namespace standin::ddraw
