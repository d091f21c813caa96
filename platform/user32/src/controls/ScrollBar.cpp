/*
 * Derives the whole bar from its rectangle and a ScrollModel, with no state of its own. Painting,
 * hit testing and dragging share the same button, track and thumb geometry, so what is drawn is
 * what is hit. A click goes through scrollHit to scrolledTop, a drag through topForThumb; the
 * caller stores the resulting top.
 */
#include "ScrollBar.h"

#include "Draw.h"

#include <algorithm>

namespace standin::user32 {
namespace {

constexpr int kMinThumb = 8;

RECT upButton(const RECT& bar) {
    // Half the height at most, so that the buttons of a short bar do not overlap: 20 pixels give
    // two of 10 and no track.
    const int h = std::min<int>(kScrollBarWidth, (bar.bottom - bar.top) / 2);
    return {bar.left, bar.top, bar.right, bar.top + h};
}

RECT downButton(const RECT& bar) {
    const int h = std::min<int>(kScrollBarWidth, (bar.bottom - bar.top) / 2);
    return {bar.left, bar.bottom - h, bar.right, bar.bottom};
}

RECT track(const RECT& bar) {
    return {bar.left, upButton(bar).bottom, bar.right, downButton(bar).top};
}

bool inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

RECT scrollBarArea(const RECT& client) {
    // A client narrower than the bar gives it the whole width and leaves besideScrollBar an empty
    // rectangle.
    return {std::max<int>(client.left, client.right - kScrollBarWidth), client.top, client.right,
            client.bottom};
}

RECT besideScrollBar(const RECT& client) {
    return {client.left, client.top, scrollBarArea(client).left, client.bottom};
}

RECT scrollThumb(const RECT& bar, const ScrollModel& model) {
    const RECT t = track(bar);
    const int length = t.bottom - t.top;
    // Nothing to scroll, or no room for the smallest thumb: callers test for the empty rectangle.
    if (model.count <= model.page || length <= kMinThumb) return {0, 0, 0, 0};
    // The thumb is to the track as the page is to the count, and its top divides the remaining
    // travel as top divides maxTop. A track of 100 with 50 items and a page of 10 gives a thumb of
    // 20 and a travel of 80; top 20 of 40 puts it 40 down. The 64-bit products keep long lists
    // from overflowing.
    const int thumb = std::max(kMinThumb, int(int64_t(length) * model.page / model.count));
    const int travel = length - thumb;
    const int top = t.top + int(int64_t(travel) * model.top / std::max(1, model.maxTop()));
    return {t.left, top, t.right, top + thumb};
}

ScrollPart scrollHit(const RECT& bar, const ScrollModel& model, POINT p) {
    if (!inside(bar, p)) return ScrollPart::None;
    if (inside(upButton(bar), p)) return ScrollPart::LineUp;
    if (inside(downButton(bar), p)) return ScrollPart::LineDown;
    const RECT thumb = scrollThumb(bar, model);
    // Without a thumb the track does not page, though the arrows still answer.
    if (IsRectEmpty(&thumb)) return ScrollPart::None;
    if (p.y < thumb.top) return ScrollPart::PageUp;
    if (p.y >= thumb.bottom) return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

void paintScrollBar(HDC dc, const RECT& bar, const ScrollModel& model) {
    fill(dc, track(bar), COLOR_SCROLLBAR);
    const bool usable = model.count > model.page;
    for (const bool down : {false, true}) {
        const RECT b = down ? downButton(bar) : upButton(bar);
        fill(dc, b, COLOR_BTNFACE);
        edge(dc, b, Edge::Raised);
        arrow(dc, b, down, usable ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    }
    const RECT thumb = scrollThumb(bar, model);
    if (IsRectEmpty(&thumb)) return;
    fill(dc, thumb, COLOR_BTNFACE);
    edge(dc, thumb, Edge::Raised);
}

int scrolledTop(const ScrollModel& model, ScrollPart part) {
    int top = model.top;
    switch (part) {
    case ScrollPart::LineUp:
        --top;
        break;
    case ScrollPart::LineDown:
        ++top;
        break;
    case ScrollPart::PageUp:
        top -= std::max(1, model.page);
        break;
    case ScrollPart::PageDown:
        top += std::max(1, model.page);
        break;
    default:
        break;
    }
    // Brings a step past either end back into range.
    return std::clamp(top, 0, model.maxTop());
}

int topForThumb(const RECT& bar, const ScrollModel& model, int thumbTop) {
    const RECT t = track(bar);
    const RECT thumb = scrollThumb(bar, model);
    const int travel = (t.bottom - t.top) - (thumb.bottom - thumb.top);
    if (travel <= 0) return model.top;
    const int64_t offset = std::clamp<int64_t>(thumbTop - t.top, 0, travel);
    // The inverse of scrollThumb, rounded to the nearest line by adding half the travel: with
    // travel 80 and maxTop 40, offset 41 gives (1640 + 40) / 80 = 21.
    return int((offset * model.maxTop() + travel / 2) / travel);
}

int topForRequest(const ScrollModel& model, int request, int position) {
    switch (request) {
    case SB_LINEUP:
        return scrolledTop(model, ScrollPart::LineUp);
    case SB_LINEDOWN:
        return scrolledTop(model, ScrollPart::LineDown);
    case SB_PAGEUP:
        return scrolledTop(model, ScrollPart::PageUp);
    case SB_PAGEDOWN:
        return scrolledTop(model, ScrollPart::PageDown);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return std::clamp(position, 0, model.maxTop());
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return model.maxTop();
    default:
        // Other requests, such as SB_ENDSCROLL, leave the position alone.
        return model.top;
    }
}

} // namespace standin::user32
