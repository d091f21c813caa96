#pragma once
// The items of list boxes and combo boxes: texts with pointer-sized data, in insertion order,
// and how a column of them is drawn and hit.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace standin::user32 {

struct ListItem {
    std::string text;
    LPARAM data = 0;
};

class ListItems {
public:
    int count() const { return int(items_.size()); }
    bool valid(WPARAM index) const { return index < items_.size(); }
    const ListItem& at(size_t index) const { return items_[index]; }
    ListItem& at(size_t index) { return items_[index]; }
    // Inserts at index (past the end or -1: appends); returns where it went.
    int insert(WPARAM index, std::string_view text);
    bool erase(WPARAM index);
    void clear() { items_.clear(); }
    // The first item from after start (wrapping; -1: from the top) whose text equals text
    // without regard to case, else -1.
    int findExact(WPARAM start, std::string_view text) const;
    // The next item after current whose text starts with c (without regard to case), else -1.
    int nextStartingWith(int current, char c) const;
    // Copies the item's text with its terminator (the caller's buffer holds it); its length, or
    // -1 for no such item.
    LRESULT copyText(WPARAM index, LPARAM buffer) const;

private:
    std::vector<ListItem> items_;
};

// Rows of items from top, each rowHeight tall, in area; the highlighted one (-1: none) in the
// selection colours, with a focus rectangle when focus is set.
void paintRows(HDC dc, const RECT& area, const ListItems& items, int top, int highlighted,
               int rowHeight, bool focus);
// The item at a point of area, or -1.
int rowAt(const RECT& area, const ListItems& items, int top, int rowHeight, POINT p);
// The row height for a font.
int rowHeightOf(HFONT font);

} // namespace standin::user32
