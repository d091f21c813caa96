/*
 * Does rectangle arithmetic and builds a set of pixels on top of it. Region holds a plain list of
 * non-empty rectangles that never overlap: add uses subtract to strip what is already covered, and
 * subtract and both intersect forms build a new list and swap it in. An empty list is the empty
 * region, and the order of the rectangles carries no meaning here.
 */
#include "Region.h"

#include <algorithm>

namespace standin::user32 {

// Negative sizes count as empty too, which lets intersection test crossed edges with this one
// call.
bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool contains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Ranges 0..10 and 20..30 give left 20 and right 10; such crossed edges come back as all zeros.
RECT intersection(const RECT& a, const RECT& b) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return isEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT offsetBy(RECT r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

RECT Region::bounds() const {
    if (rects_.empty()) return {0, 0, 0, 0};
    // Starts from a real rectangle, because starting from zeros would stretch the bounds to the
    // origin.
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

void Region::add(const RECT& r) {
    if (isEmpty(r)) return;
    // Keep the rectangles disjoint: add only the parts of r not yet covered.
    Region pieces;
    // Put in directly, since calling add here would recurse without end.
    pieces.rects_.push_back(r);
    for (const RECT& have : rects_) pieces.subtract(have);
    rects_.insert(rects_.end(), pieces.rects_.begin(), pieces.rects_.end());
}

void Region::add(const Region& other) {
    for (const RECT& r : other.rects_) add(r);
}

void Region::subtract(const RECT& cut) {
    if (isEmpty(cut)) return;
    std::vector<RECT> out;
    out.reserve(rects_.size() + 4);
    for (const RECT& r : rects_) {
        const RECT overlap = intersection(r, cut);
        if (isEmpty(overlap)) {
            out.push_back(r);
            continue;
        }
        // Up to four pieces: the bands above and below the cut, then left and right of it.
        if (r.top < overlap.top) out.push_back({r.left, r.top, r.right, overlap.top});
        if (overlap.bottom < r.bottom) out.push_back({r.left, overlap.bottom, r.right, r.bottom});
        if (r.left < overlap.left)
            out.push_back({r.left, overlap.top, overlap.left, overlap.bottom});
        if (overlap.right < r.right)
            out.push_back({overlap.right, overlap.top, r.right, overlap.bottom});
    }
    rects_ = std::move(out);
}

void Region::subtract(const Region& other) {
    for (const RECT& r : other.rects_) subtract(r);
}

void Region::intersect(const RECT& clip) {
    std::vector<RECT> out;
    for (const RECT& r : rects_) {
        const RECT i = intersection(r, clip);
        if (!isEmpty(i)) out.push_back(i);
    }
    rects_ = std::move(out);
}

// The results stay disjoint because both inputs are.
void Region::intersect(const Region& other) {
    std::vector<RECT> out;
    for (const RECT& r : rects_)
        for (const RECT& o : other.rects_) {
            const RECT i = intersection(r, o);
            if (!isEmpty(i)) out.push_back(i);
        }
    rects_ = std::move(out);
}

void Region::offset(int dx, int dy) {
    for (RECT& r : rects_) r = offsetBy(r, dx, dy);
}

} // namespace standin::user32
