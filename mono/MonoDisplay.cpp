/*
 * Writes characters straight into the text memory of the monochrome adapter, one 16-bit cell for
 * each of 80 by 25 positions. Print runs from the cursor and scrolls at the bottom, while PrintAt
 * draws at a given place, cuts at the edges and leaves the cursor alone. Watches hold pointers to
 * variables; RefreshWatches reads them anew, formats each one with FormatWatch and draws it
 * through PrintAt. The enabled flag stops the drawing, but cursor, attribute and watch table can
 * still be changed while it is off.
 */
#include "MonoDisplay.h"

#include <mda.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// The entries of watches are not set here; watchCount at zero keeps RefreshWatches from reading
// them.
MonoDisplay::MonoDisplay()
    : column(0), row(0), attribute(15), enabled(TRUE), cells(MdaTextMemory()), watchCount(0) {}

MonoDisplay::~MonoDisplay() {}

// Does no range check: callers must pass a position on the screen. The attribute goes in the high
// byte, so 'C' with attribute 15 is stored as 0x0F43.
void MonoDisplay::PutCell(int x, int y, unsigned char character, int attr) {
    cells[y * kColumns + x] = uint16_t((attr & 0xFF) << 8 | character);
}

void MonoDisplay::Print(const char* text) {
    if (!enabled) return;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            column = 0;
            ++row;
        } else {
            PutCell(column, row, static_cast<unsigned char>(*p), attribute);
            // The wrap comes as soon as the last column is filled, so a newline right after a full
            // row leaves an empty row.
            if (++column == kColumns) {
                column = 0;
                ++row;
            }
        }
        // Scrolling at once keeps the row below kRows before the next PutCell, which would
        // otherwise write past the last cell.
        if (row == kRows) {
            Scroll(1);
            row = kRows - 1;
        }
    }
}

void MonoDisplay::PrintAt(const char* text, int x, int y, int attr) {
    if (!enabled) return;
    const int len = int(std::strlen(text));
    // Text ending left of column 0 is dropped: "hello" at -5 shows nothing, at -4 just its "o".
    if (y < 0 || y >= kRows || x >= kColumns || x <= -len) return;
    int first = 0;
    if (x < 0) {
        first = -x;
        x = 0;
    }
    for (int i = first; i < len && x < kColumns; ++i, ++x)
        PutCell(x, y, static_cast<unsigned char>(text[i]), attr);
}

// Print writes at the cursor unchecked, so the clamping here is what keeps its first cell on the
// screen.
void MonoDisplay::SetCursor(int x, int y) {
    column = std::clamp(x, 0, kColumns - 1);
    row = std::clamp(y, 0, kRows - 1);
}

void MonoDisplay::GetCursor(int* x, int* y) const {
    *x = column;
    *y = row;
}

void MonoDisplay::SetAttribute(int attr) {
    attribute = (attr < 0 || attr > 255) ? 15 : attr;
}

// A count of zero or less moves nothing. The cursor stays put; Print adjusts its own row
// afterwards.
void MonoDisplay::Scroll(int rows) {
    if (!enabled) return;
    // More than a screenful of scrolling leaves the same blank screen.
    for (int n = std::min(rows, kRows); n > 0; --n) {
        // Source and target overlap, which memcpy does not allow. 24 rows move up, 3840 bytes.
        std::memmove(cells, cells + kColumns, (kRows - 1) * kColumns * sizeof(uint16_t));
        std::fill(cells + (kRows - 1) * kColumns, cells + kRows * kColumns, uint16_t(0));
    }
}

void MonoDisplay::Clear() {
    if (!enabled) return;
    std::fill(cells, cells + kRows * kColumns, uint16_t(0));
    column = 0;
    row = 0;
}

// Empties the table only; lines already drawn stay on the screen.
void MonoDisplay::ClearWatches() {
    watchCount = 0;
    std::memset(watches, 0, sizeof watches);
}

// Returns the index of the new watch, or -1 when the table is full. The name is copied and cut to
// 31 characters, but data is kept as a pointer, so the variable must outlive the watch.
int MonoDisplay::AddWatch(const char* name, const void* data, WatchType type, int x, int y,
                          int width) {
    if (watchCount == kMaxWatches) return -1;
    WatchEntry& watch = watches[watchCount];
    std::snprintf(watch.name, sizeof watch.name, "%s", name ? name : "");
    watch.data = data;
    watch.type = type;
    watch.column = x;
    watch.row = y;
    watch.width = width;
    return watchCount++;
}

bool MonoDisplay::FormatWatch(const WatchEntry& w, char (&line)[kMaxLine + 1]) const {
    if (!w.data) return false;
    const int size = sizeof line;
    switch (w.type) {
    case WATCH_CHAR:
        std::snprintf(line, size, "%s=%c", w.name, *static_cast<const signed char*>(w.data));
        break;
    case WATCH_UCHAR:
        std::snprintf(line, size, "%s=%u", w.name, unsigned(*static_cast<const uint8_t*>(w.data)));
        break;
    case WATCH_SHORT:
        std::snprintf(line, size, "%s=%d", w.name, int(*static_cast<const int16_t*>(w.data)));
        break;
    case WATCH_USHORT:
        std::snprintf(line, size, "%s=%u", w.name, unsigned(*static_cast<const uint16_t*>(w.data)));
        break;
    case WATCH_INT:
        std::snprintf(line, size, "%s=%d", w.name, int(*static_cast<const int32_t*>(w.data)));
        break;
    case WATCH_UINT:
        std::snprintf(line, size, "%s=%u", w.name, unsigned(*static_cast<const uint32_t*>(w.data)));
        break;
    case WATCH_STRING:
        std::snprintf(line, size, "%s=%s", w.name, static_cast<const char*>(w.data));
        break;
    case WATCH_HEXSTRING: {
        // snprintf returns the length it wanted to write, so used can run past the buffer; the
        // loop condition then ends the loop before size - used is used again.
        int used = std::snprintf(line, size, "%s=", w.name);
        for (const unsigned char* p = static_cast<const unsigned char*>(w.data);
             *p && used < size - 1; ++p)
            used += std::snprintf(line + used, size_t(size - used), "%X,", unsigned(*p));
        break;
    }
    case WATCH_FLOAT:
        std::snprintf(line, size, "%s=%f", w.name, double(*static_cast<const float*>(w.data)));
        break;
    case WATCH_PTR:
        std::snprintf(line, size, "%s=%X", w.name, unsigned(*static_cast<const uint32_t*>(w.data)));
        break;
    default:
        return false;
    }

    // Pad the value to its field; a value wider than its field blanks the rest of the row.
    const int length = int(std::strlen(line));
    const int valueLength = length - int(std::strlen(w.name)) - 1;
    // Computed in 64 bits because an extreme width minus the length could overflow an int.
    const int64_t pad = int64_t(w.width) - valueLength;
    // "int i=5" with width 16 has a value length of 1 and gets 15 spaces; a 19-character value
    // gives -3 and so 64 spaces. The outer limit leaves room for the terminator in line.
    const int spaces = std::min(pad >= 0 ? int(std::min<int64_t>(pad, 64)) : 64, kMaxLine - length);
    std::memset(line + length, ' ', size_t(spaces));
    line[length + spaces] = '\0';
    return true;
}

void MonoDisplay::RefreshWatches() {
    if (!enabled) return;
    for (int i = 0; i < watchCount; ++i) {
        char line[kMaxLine + 1];
        if (FormatWatch(watches[i], line)) PrintAt(line, watches[i].column, watches[i].row, 15);
    }
}
