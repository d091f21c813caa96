// Cursors: the pointer's shape (LoadCursorA, SetCursor, ShowCursor), its position
// (SetCursorPos, GetCursorPos) and the images (GetIconInfo, DrawIcon).
#include "Cursor.h"

#include "windows/GdiBridge.h"
#include "WindowManager.h"

#include <array>
#include <cstring>

namespace standin::user32 {
namespace {

// Pixel (x, y) lives in byte y * 4 + x / 8 under bit 0x80 >> (x & 7), so (10, 2) is byte 9, bit
// 0x20. Clearing the AND bit makes the pixel opaque and the XOR bit then picks white or black.
// Points outside 32 x 32 are dropped, since they would index past the masks or into a neighbouring
// row.
void setPixel(CursorImage& c, int x, int y, bool white) {
    if (x < 0 || y < 0 || x >= 32 || y >= 32) return;
    const uint8_t bit = uint8_t(0x80 >> (x & 7));
    c.andMask[y * 4 + x / 8] &= uint8_t(~bit);
    if (white)
        c.xorMask[y * 4 + x / 8] |= bit;
    else
        c.xorMask[y * 4 + x / 8] &= uint8_t(~bit);
}

// With the AND bits all 1 and the XOR bits all 0, the image leaves the screen unchanged, so a
// picture starts out transparent and setPixel adds to it.
CursorImage blank(int resource, machine::CursorShape shape, int hotX, int hotY) {
    CursorImage c{resource, shape, hotX, hotY, {}, {}};
    std::memset(c.andMask, 0xFF, sizeof c.andMask);
    return c;
}

// A black-edged white arrow with its point at (0, 0).
CursorImage arrow() {
    CursorImage c = blank(32512, machine::CursorShape::Arrow, 0, 0);
    // Row y runs from column 0 to y, but not past column 11. The left edge, the diagonal and row
    // 16 are black: in row 5, columns 0 and 5 are black and 1 to 4 white.
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x <= y && x < 12; ++x) setPixel(c, x, y, !(x == 0 || x == y || y == 16));
    // The tail is two black lines that step one column right every second row: columns 5 and 7 in
    // row 12, 9 and 11 in row 20.
    for (int y = 12; y < 21; ++y) {
        setPixel(c, 5 + (y - 12) / 2, y, false);
        setPixel(c, 7 + (y - 12) / 2, y, false);
    }
    return c;
}

// Two black lines crossing at the hot spot (15, 15).
CursorImage cross() {
    CursorImage c = blank(32515, machine::CursorShape::Cross, 15, 15);
    // 31 pixels (0 to 30) leave 15 on either side of the hot spot; 32 would make the cross
    // lopsided.
    for (int i = 0; i < 31; ++i) {
        setPixel(c, 15, i, false);
        setPixel(c, i, 15, false);
    }
    return c;
}

// A shape without a picture of its own shows as the arrow's image with its own host shape.
CursorImage like(const CursorImage& image, int resource, machine::CursorShape shape) {
    CursorImage c = image;
    c.resource = resource;
    c.shape = shape;
    return c;
}

// A cursor handle is the address of an element in this table, so the table is built once and
// handed out by reference. A copy would have other addresses, and handles already given out would
// no longer match.
const std::array<CursorImage, 12>& systemCursors() {
    static const CursorImage a = arrow();
    static const std::array<CursorImage, 12> all = {
        a,
        like(a, 32513, machine::CursorShape::IBeam),
        like(a, 32514, machine::CursorShape::Wait),
        cross(),
        like(a, 32516, machine::CursorShape::Arrow),
        like(a, 32642, machine::CursorShape::SizeAll),
        like(a, 32643, machine::CursorShape::SizeAll),
        like(a, 32644, machine::CursorShape::SizeWE),
        like(a, 32645, machine::CursorShape::SizeNS),
        like(a, 32646, machine::CursorShape::SizeAll),
        like(a, 32648, machine::CursorShape::No),
        like(a, 32649, machine::CursorShape::Hand),
    };
    return all;
}

} // namespace

// The handle is compared as an address and not read through, so null or a foreign handle just
// finds nothing.
const CursorImage* cursorImage(HCURSOR cursor) {
    for (const CursorImage& c : systemCursors())
        if (reinterpret_cast<HCURSOR>(const_cast<CursorImage*>(&c)) == cursor) return &c;
    return nullptr;
}

// Call this after changing cursor or cursorShowCount; the host's pointer doesn't follow those
// fields by itself. A null or unknown handle hides the pointer, as a negative count does.
void WindowManager::showCursorShape() {
    const CursorImage* image = cursorImage(cursor);
    machine_.input().setCursor(cursorShowCount < 0 || !image ? machine::CursorShape::Hidden
                                                             : image->shape);
}

} // namespace standin::user32

using standin::user32::CursorImage;
using standin::user32::WindowManager;

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (hInstance || !IS_INTRESOURCE(lpCursorName)) return nullptr; // no cursor resources
    for (const CursorImage& c : standin::user32::systemCursors())
        if (c.resource == int(uintptr_t(lpCursorName)))
            return reinterpret_cast<HCURSOR>(const_cast<CursorImage*>(&c));
    return nullptr;
}

// A null cursor is stored like any other and hides the pointer. The previous handle is returned so
// that the caller can put it back.
HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    WindowManager& wm = WindowManager::get();
    const HCURSOR previous = wm.cursor;
    wm.cursor = hCursor;
    wm.showCursorShape();
    return previous;
}

HCURSOR WINAPI GetCursor() {
    return WindowManager::get().cursor;
}

// This is a counter, not a switch: from 0, two hides give -2, and one show then gives -1, which
// still leaves the pointer hidden.
int WINAPI ShowCursor(BOOL bShow) {
    WindowManager& wm = WindowManager::get();
    wm.cursorShowCount += bShow ? 1 : -1;
    wm.showCursorShape();
    return wm.cursorShowCount;
}

BOOL WINAPI SetCursorPos(int X, int Y) {
    WindowManager::get().machine().input().placePointer(X, Y);
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint) return FALSE;
    const standin::machine::Input& input = WindowManager::get().machine().input();
    *lpPoint = {input.x(), input.y()};
    return TRUE;
}

BOOL WINAPI DestroyCursor(HCURSOR hCursor) {
    return standin::user32::cursorImage(hCursor) ? TRUE : FALSE; // shared cursors stay
}

BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
    const CursorImage* image = standin::user32::cursorImage(hIcon);
    if (!image || !piconinfo) return FALSE;
    // The mask bitmap is the AND mask above the XOR mask, 32 x 64, rows padded to 16 bits.
    uint8_t bits[256];
    // Each mask is 32 rows of 4 bytes, 128 in all, so the XOR mask starts at byte 128, which is
    // row 32 of the bitmap.
    std::memcpy(bits, image->andMask, 128);
    std::memcpy(bits + 128, image->xorMask, 128);
    piconinfo->fIcon = FALSE;
    piconinfo->xHotspot = DWORD(image->hotX);
    piconinfo->yHotspot = DWORD(image->hotY);
    // Each call makes a new bitmap, which the caller has to delete. A null hbmColor marks the
    // image as monochrome, with both masks in hbmMask.
    piconinfo->hbmMask = standin::user32::createMonochromeBitmap(32, 64, bits);
    piconinfo->hbmColor = nullptr;
    return TRUE;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
    const CursorImage* image = standin::user32::cursorImage(hIcon);
    if (!image || !hDC) return FALSE;
    return standin::user32::drawCursorImage(hDC, X, Y, *image);
}
