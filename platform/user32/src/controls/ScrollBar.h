#pragma once
// The vertical scroll bar that edit controls and lists with WS_VSCROLL draw along the right of
// their client area: an arrow button at each end and a thumb on a track between them.
#include <windows.h>

namespace standin::user32 {

struct ScrollModel {
    int count = 0; // lines or items
    int page = 1;  // how many show at once
    int top = 0;   // the first one shown
    int maxTop() const { return count > page ? count - page : 0; }
};

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

constexpr int kScrollBarWidth = 16;

// The bar's rectangle at the right of a client rectangle, and what is left for the content.
RECT scrollBarArea(const RECT& client);
RECT besideScrollBar(const RECT& client);
RECT scrollThumb(const RECT& bar, const ScrollModel& model);
ScrollPart scrollHit(const RECT& bar, const ScrollModel& model, POINT p);
void paintScrollBar(HDC dc, const RECT& bar, const ScrollModel& model);
// The first line after a click on part (Thumb: unchanged), within 0 ... maxTop.
int scrolledTop(const ScrollModel& model, ScrollPart part);
// The first line when the thumb's top is dragged to y.
int topForThumb(const RECT& bar, const ScrollModel& model, int thumbTop);
// The first line after a WM_VSCROLL request (SB_*; position for SB_THUMBPOSITION/THUMBTRACK).
int topForRequest(const ScrollModel& model, int request, int position);

// A thumb being dragged: where in the thumb the pointer took it.
struct ThumbDrag {
    bool active = false;
    int grab = 0;
};

} // namespace standin::user32
