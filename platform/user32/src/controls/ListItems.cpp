/*
 * Keeps the items in a vector and addresses them by position, so an insertion or deletion shifts
 * the indexes after it; owners must adjust any index they hold. Painting and hit testing share the
 * same top and row height, which must match for a click to find the row drawn there.
 */
#include "ListItems.h"

#include "Controls.h"
#include "Draw.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace standin::user32 {

int ListItems::insert(WPARAM index, std::string_view text) {
    const size_t at = index < items_.size() ? size_t(index) : items_.size();
    items_.insert(items_.begin() + ptrdiff_t(at), ListItem{std::string(text), 0});
    return int(at);
}

bool ListItems::erase(WPARAM index) {
    if (!valid(index)) return false;
    items_.erase(items_.begin() + ptrdiff_t(index));
    return true;
}

int ListItems::findExact(WPARAM start, std::string_view text) const {
    const int n = count();
    // The search begins after start and comes to start itself last: of 5 items, start 3 gives 4,
    // 0, 1, 2, 3. A negative or invalid start begins at 0.
    const int first = int(int32_t(start)) < 0 || !valid(start) ? 0 : int(start) + 1;
    for (int i = 0; i < n; ++i) {
        const ListItem& item = items_[size_t((first + i) % n)];
        if (item.text.size() == text.size() &&
            strncasecmp(item.text.data(), text.data(), text.size()) == 0)
            return (first + i) % n;
    }
    return -1;
}

int ListItems::nextStartingWith(int current, char c) const {
    const int n = count();
    for (int i = 1; i <= n; ++i) {
        // current is tried last, so a letter typed again moves on to the next match and stays put
        // if it is the only one. With current -1 the first index is 0.
        const int index = ((current < 0 ? -1 : current) + i) % n;
        const std::string& t = items_[size_t(index)].text;
        if (!t.empty() && std::tolower((unsigned char)t[0]) == std::tolower((unsigned char)c))
            return index;
    }
    return -1;
}

LRESULT ListItems::copyText(WPARAM index, LPARAM buffer) const {
    if (!valid(index)) return -1;
    const std::string& t = items_[size_t(index)].text;
    if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), t.c_str(), t.size() + 1);
    return LRESULT(t.size());
}

void paintRows(HDC dc, const RECT& area, const ListItems& items, int top, int highlighted,
               int rowHeight, bool focus) {
    fill(dc, area, COLOR_WINDOW);
    // Goes on while a row starts inside area, so the last one may be cut off.
    for (int i = top < 0 ? 0 : top, y = area.top; i < items.count() && y < area.bottom;
         ++i, y += rowHeight) {
        const RECT row{area.left, y, area.right, y + rowHeight};
        const bool lit = i == highlighted;
        if (lit) fill(dc, row, COLOR_HIGHLIGHT);
        const RECT label{row.left + 2, row.top, row.right - 2, row.bottom};
        text(dc, items.at(size_t(i)).text, label,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
             lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
        if (lit && focus) focusRect(dc, row);
    }
}

int rowAt(const RECT& area, const ListItems& items, int top, int rowHeight, POINT p) {
    if (!sdk::contains(area, p) || rowHeight <= 0) return -1;
    // With top 4 and 18-pixel rows, 40 pixels down is row 4 + 2 = 6.
    const int index = top + (p.y - area.top) / rowHeight;
    return index < items.count() ? index : -1;
}

int rowHeightOf(HFONT font) {
    return lineHeight(font) + 2;
}

} // namespace standin::user32
