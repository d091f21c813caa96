#pragma once
// A set of pixels as a list of disjoint half-open rectangles: clip regions, update regions,
// visible regions and clip lists.
#include <sdk/Rects.h>

#include <span>
#include <vector>

namespace standin::sdk {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r) { add(r); }
    // The pixels of rects that lie within bounds.
    Region(std::span<const RECT> rects, const RECT& bounds) {
        for (const RECT& r : rects) add(intersection(r, bounds));
    }

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    // The smallest rectangle holding the region ((0,0,0,0) when empty).
    RECT bounds() const {
        RECT b{0, 0, 0, 0};
        for (const RECT& r : rects_) b = unionOf(b, r);
        return b;
    }
    bool contains(POINT p) const {
        for (const RECT& r : rects_)
            if (sdk::contains(r, p)) return true;
        return false;
    }

    void add(const RECT& r) {
        if (isEmpty(r)) return;
        // Only the parts of r not yet covered join, so the rectangles stay disjoint.
        Region pieces;
        pieces.rects_.push_back(r);
        for (const RECT& have : rects_) pieces.subtract(have);
        rects_.insert(rects_.end(), pieces.rects_.begin(), pieces.rects_.end());
    }
    void add(const Region& other) {
        for (const RECT& r : other.rects_) add(r);
    }
    void subtract(const RECT& cut) {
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
            if (overlap.bottom < r.bottom)
                out.push_back({r.left, overlap.bottom, r.right, r.bottom});
            if (r.left < overlap.left)
                out.push_back({r.left, overlap.top, overlap.left, overlap.bottom});
            if (overlap.right < r.right)
                out.push_back({overlap.right, overlap.top, r.right, overlap.bottom});
        }
        rects_ = std::move(out);
    }
    void subtract(const Region& other) {
        for (const RECT& r : other.rects_) subtract(r);
    }
    void intersect(const RECT& clip) {
        std::vector<RECT> out;
        for (const RECT& r : rects_)
            if (const RECT i = intersection(r, clip); !isEmpty(i)) out.push_back(i);
        rects_ = std::move(out);
    }
    void intersect(const Region& other) {
        std::vector<RECT> out;
        for (const RECT& r : rects_)
            for (const RECT& o : other.rects_)
                if (const RECT i = intersection(r, o); !isEmpty(i)) out.push_back(i);
        rects_ = std::move(out);
    }
    void offset(int dx, int dy) {
        for (RECT& r : rects_) r = offsetBy(r, dx, dy);
    }
    void clear() { rects_.clear(); }

private:
    std::vector<RECT> rects_;
};

} // namespace standin::sdk
