#pragma once
// The plain look of the platform's controls, menus and dialogs, in the system colours: flat
// fills, two-pixel 3D edges, dotted focus rectangles, text, arrow glyphs.
#include <windows.h>

#include <string_view>

namespace standin::user32 {

void fill(HDC dc, const RECT& r, int sysColor);
// A raised edge (buttons), a pressed or sunken one (pressed buttons, edit and list fields) and
// an etched line pair (group boxes), two pixels wide inside r.
enum class Edge { Raised, Sunken, Etched };
void edge(HDC dc, const RECT& r, Edge kind);
// A one-pixel frame inside r.
void frame(HDC dc, const RECT& r, int sysColor);
// A dotted one-pixel rectangle inside r, as keyboard focus shows.
void focusRect(HDC dc, const RECT& r);

// Text in the DC's font with DrawTextA's format, transparent; a disabled text is drawn grey on
// a white shadow.
void text(HDC dc, std::string_view s, RECT r, UINT format, int sysColor);
void disabledText(HDC dc, std::string_view s, RECT r, UINT format);

// A filled triangle pointing down (or up) centred in r.
void arrow(HDC dc, const RECT& r, bool down, int sysColor);
// A check mark centred in r.
void checkMark(HDC dc, const RECT& r, int sysColor);

// Measures text in a font (null: the default GUI font).
class TextMeasure {
public:
    explicit TextMeasure(HFONT font);
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    int width(std::string_view s) const;
    int height() const;
    // The size of a text broken into lines at line ends and, to fit maxWidth, at spaces.
    SIZE block(std::string_view s, int maxWidth) const;
    // The character boundary of s nearest to x pixels from its start.
    size_t columnAt(std::string_view s, int x) const;

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// Size of a text and the line height in a font (null: the default GUI font).
SIZE textExtent(HFONT font, std::string_view s);
int lineHeight(HFONT font);
// The font a control draws with: the one set by WM_SETFONT, else the default GUI font.
HFONT fontOr(HFONT font);

} // namespace standin::user32
