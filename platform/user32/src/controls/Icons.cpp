// The system icons are drawn from shapes: a red disc with a cross (error), a yellow triangle
// with "!" (warning), blue discs with "i" and "?" (information, question), a small window
// (application). Registered icons are pictures, scaled to 32 x 32.
#include "Icons.h"

#include "Draw.h"

#include <machine/PixelFormat.h>
#include <user32/Resources.h>

#include <cmath>
#include <map>
#include <memory>

namespace standin::user32 {
namespace {

enum class Shape { Application, Error, Question, Warning, Information };

struct Icon {
    Shape shape = Shape::Application;
    const machine::Image* picture = nullptr; // a registered icon
};

// LoadIconA picks by id - 32512, so the order is fixed: 32515 has to find Warning at index 3.
Icon g_systemIcons[] = {{Shape::Application},
                        {Shape::Error},
                        {Shape::Question},
                        {Shape::Warning},
                        {Shape::Information}};

// Registered icons, one handle for each resource: kept for the process, as the resources are
// (a handle is the icon's address, the same on every machine).
std::map<const machine::Image*, std::unique_ptr<Icon>>& registeredIcons() {
    // Allocated and not deleted, so no destructor at exit takes the handles away.
    static auto* icons = new std::map<const machine::Image*, std::unique_ptr<Icon>>;
    return *icons;
}

Icon* registeredIcon(const machine::Image* picture) {
    // The first load of a picture makes an empty slot that is filled at once; later loads return
    // the same handle.
    auto& slot = registeredIcons()[picture];
    if (!slot) slot = std::make_unique<Icon>(Icon{Shape::Application, picture});
    return slot.get();
}

// Compares addresses and does not follow the handle, so an unknown value gives null instead of
// being read.
const Icon* iconOf(HICON handle) {
    for (const Icon& icon : g_systemIcons)
        if (reinterpret_cast<HICON>(const_cast<Icon*>(&icon)) == handle) return &icon;
    for (const auto& [picture, icon] : registeredIcons())
        if (reinterpret_cast<HICON>(icon.get()) == handle) return icon.get();
    return nullptr;
}

// right is exclusive, and an empty span draws nothing.
void row(HDC dc, int left, int right, int y, COLORREF colour) {
    if (right <= left) return;
    const RECT r{left, y, right, y + 1};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// A disc of radius 15 centred in the icon, with a darker rim.
void disc(HDC dc, int x, int y, COLORREF fill, COLORREF rim) {
    for (int dy = 0; dy < kIconSize; ++dy) {
        // Measures from the middle of the pixel row. For dy = 1, fy is -14.5 and outer 225 -
        // 210.25 = 14.75, so w rounds to 4 and columns 12 to 19 are drawn; inner is negative
        // there, which leaves a row of rim only. dy = 0 lies outside the disc.
        const double fy = dy + 0.5 - kIconSize / 2.0;
        const double outer = 15.0 * 15.0 - fy * fy, inner = 13.5 * 13.5 - fy * fy;
        if (outer <= 0) continue;
        const int w = int(std::lround(std::sqrt(outer)));
        // The rim colour goes over the full width first; the narrower fill then covers its middle.
        row(dc, x + 16 - w, x + 16 + w, y + dy, rim);
        if (inner > 0) {
            const int v = int(std::lround(std::sqrt(inner)));
            row(dc, x + 16 - v, x + 16 + v, y + dy, fill);
        }
    }
}

void triangle(HDC dc, int x, int y, COLORREF fill, COLORREF rim) {
    for (int dy = 2; dy < 30; ++dy) {
        // Grows by one pixel a side every two rows: 1 at dy = 2 and 3, 14 at dy = 29, the row that
        // is all rim.
        const int half = (dy - 2) / 2 + 1;
        row(dc, x + 16 - half, x + 16 + half, y + dy, dy == 29 ? rim : fill);
        row(dc, x + 16 - half - 1, x + 16 - half, y + dy, rim);
        row(dc, x + 16 + half, x + 16 + half + 1, y + dy, rim);
    }
}

void glyph(HDC dc, int x, int y, const char* s, COLORREF colour, int top) {
    HFONT font = CreateFontA(-22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                             "Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT r{x, y + top, x + kIconSize, y + kIconSize};
    DrawTextA(dc, s, -1, &r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    // The font must be out of the context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
}

void cross(HDC dc, int x, int y) {
    // Two strokes three pixels wide that move one pixel a row in opposite directions; at i = 9
    // they cover columns 8 to 10 and 20 to 22.
    for (int i = 9; i < 23; ++i) {
        row(dc, x + i - 1, x + i + 2, y + i, RGB(255, 255, 255));
        row(dc, x + 31 - i - 2, x + 31 - i + 1, y + i, RGB(255, 255, 255));
    }
}

void paintShape(HDC dc, int x, int y, Shape shape) {
    switch (shape) {
    case Shape::Error:
        disc(dc, x, y, RGB(224, 0, 0), RGB(128, 0, 0));
        cross(dc, x, y);
        break;
    case Shape::Warning:
        triangle(dc, x, y, RGB(255, 224, 0), RGB(0, 0, 0));
        glyph(dc, x, y, "!", RGB(0, 0, 0), 7);
        break;
    case Shape::Information:
        disc(dc, x, y, RGB(32, 64, 224), RGB(0, 0, 128));
        glyph(dc, x, y, "i", RGB(255, 255, 255), 3);
        break;
    case Shape::Question:
        disc(dc, x, y, RGB(32, 64, 224), RGB(0, 0, 128));
        glyph(dc, x, y, "?", RGB(255, 255, 255), 3);
        break;
    case Shape::Application: {
        const RECT window{x + 2, y + 4, x + 30, y + 28};
        fill(dc, window, COLOR_WINDOW);
        frame(dc, window, COLOR_WINDOWFRAME);
        fill(dc, {x + 3, y + 5, x + 29, y + 10}, COLOR_ACTIVECAPTION);
        break;
    }
    }
}

void paintPicture(HDC dc, int x, int y, const machine::Image& image) {
    if (image.width <= 0 || image.height <= 0) return;
    for (int dy = 0; dy < kIconSize; ++dy) {
        // Takes one source row without blending: a picture 16 high gives each row twice, one 64
        // high every second row. 31 * height / 32 stays below height, so the last row is in range.
        const uint8_t* source = image.row(dy * image.height / kIconSize);
        for (int dx = 0; dx < kIconSize; ++dx) {
            const uint32_t raw =
                machine::readPixel(image.format, source, dx * image.width / kIconSize);
            uint32_t rgb = raw;
            // A palette index past the end gives black.
            if (image.format.palettised())
                rgb = raw < image.palette.size() ? image.palette[raw] : 0;
            else
                rgb = machine::rawToRgb(image.format, raw);
            // rgb has red in its high byte, while a COLORREF has it in the low one.
            SetPixel(dc, x + dx, y + dy, RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
        }
    }
}

} // namespace

BOOL paintIcon(HDC dc, int x, int y, HICON handle) {
    const Icon* icon = iconOf(handle);
    if (!dc || !icon) return FALSE;
    if (icon->picture)
        paintPicture(dc, x, y, *icon->picture);
    else
        paintShape(dc, x, y, icon->shape);
    return TRUE;
}

} // namespace standin::user32

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    using standin::user32::g_systemIcons;
    // Without an instance only the five system ids are valid; a string name or another id gives
    // null and leaves the last error as it was.
    if (!hInstance) {
        if (!IS_INTRESOURCE(lpIconName)) return nullptr;
        const uintptr_t id = uintptr_t(lpIconName);
        if (id < 32512 || id > 32516) return nullptr;
        return reinterpret_cast<HICON>(&g_systemIcons[id - 32512]);
    }
    const standin::machine::Image* picture = standin::user32::findIcon(hInstance, lpIconName);
    if (!picture) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HICON>(standin::user32::registeredIcon(picture));
}
