#pragma once
// A set of pixels as non-overlapping rectangles (half-open), for visible and update regions.
#include <windef.h>

#include <vector>

namespace standin::user32 {

bool isEmpty(const RECT& r);
bool sameRect(const RECT& a, const RECT& b);
bool contains(const RECT& r, POINT p);
RECT intersection(const RECT& a, const RECT& b);
RECT offsetBy(RECT r, int dx, int dy);

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r) { add(r); }

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    // The smallest rectangle holding the region ((0,0,0,0) when empty).
    RECT bounds() const;

    void add(const RECT& r);
    void add(const Region& other);
    void subtract(const RECT& r);
    void subtract(const Region& other);
    void intersect(const RECT& r);
    void intersect(const Region& other);
    void offset(int dx, int dy);
    void clear() { rects_.clear(); }

private:
    std::vector<RECT> rects_;
};

} // namespace standin::user32
