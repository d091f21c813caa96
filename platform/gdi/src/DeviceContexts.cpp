// Device contexts of the three kinds (memory, surface, display), object selection and deletion,
// device capabilities and the state that text and fills use.
#include "Objects.h"

#include <gdi/DisplayDC.h>
#include <gdi/GdiObjects.h>
#include <gdi/SurfaceDC.h>

#include <machine/Machine.h>
#include <sdk/Region.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

using standin::gdi::DeviceContext;
using standin::gdi::HandleTable;

namespace {

// Each kind of context starts with the stock black pen, the stock white brush and the default
// font, all taken here and dropped in endContext. The table owns the context, so the pointer holds
// until its handle is removed. Pixels, clip and bitmap are left to the caller.
DeviceContext* newContext(DeviceContext::Target target) {
    HandleTable& table = HandleTable::instance();
    DeviceContext* dc = table.add(std::make_unique<DeviceContext>(target));
    dc->pen = static_cast<standin::gdi::Pen*>(table.stock(BLACK_PEN));
    dc->brush = static_cast<standin::gdi::Brush*>(table.stock(WHITE_BRUSH));
    dc->font = table.defaultFont();
    standin::gdi::take(dc->pen);
    standin::gdi::take(dc->brush);
    standin::gdi::take(dc->font);
    return dc;
}

// Drops what the context still holds before removing it, because DeleteObject refuses an object
// whose selections are above zero. The dc pointer must not be used afterwards.
void endContext(DeviceContext* dc) {
    standin::gdi::drop(dc->pen);
    standin::gdi::drop(dc->brush);
    standin::gdi::drop(dc->font);
    // Surface and display contexts draw on pixels handed in by their caller and have no bitmap to
    // give back.
    if (dc->bitmap) {
        standin::gdi::drop(dc->bitmap);
        // With the mark cleared, SelectObject lets another context take the bitmap.
        dc->bitmap->selectedInto = nullptr;
    }
    HandleTable::instance().remove(dc->handle);
}

bool drawable(const standin::machine::PixelBuffer& p) {
    const int bits = p.format.bitsPerPixel;
    const bool depthKnown =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // The pitch may be negative, so its magnitude is compared. Widening it first keeps abs from
    // overflowing on the smallest int.
    return p.bits && p.width > 0 && p.height > 0 && depthKnown &&
           std::abs(int64_t(p.pitch)) >= p.format.rowBytes(p.width);
}

// Shared by surface and display contexts. The palette is copied but the pixels are not, so the
// caller's memory must stay valid until the context is released. Pixels that cannot be drawn on
// give a null handle before anything is created.
HDC targetContext(DeviceContext::Target target, const standin::machine::PixelBuffer& pixels,
                  std::span<const uint32_t> palette, std::span<const RECT> visible, POINT origin) {
    if (!drawable(pixels)) return nullptr;
    DeviceContext* dc = newContext(target);
    standin::gdi::Raster& r = dc->raster;
    r.pixels = pixels;
    r.palette.assign(palette.begin(), palette.end());
    r.clip = standin::sdk::Region(visible, standin::sdk::wholeOf(pixels.width, pixels.height)).rects();
    // Added to drawing coordinates to reach buffer coordinates: with origin (100, 50), pixel (3,
    // 4) lands at (103, 54).
    r.origin = origin;
    return HDC(dc->handle);
}

// The target must match, so a display context cannot be ended as a surface one, nor a memory
// context by either release function.
BOOL releaseTarget(HDC hdc, DeviceContext::Target target) {
    DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc || dc->target != target) return FALSE;
    endContext(dc);
    return TRUE;
}

// A context whose pixels are a display in an 8-bit mode.
bool paletteDevice(const DeviceContext& dc) {
    // An 8-bit memory context does not count, so GetDeviceCaps reports no RC_PALETTE and a
    // SIZEPALETTE of 0 for it.
    return dc.target != DeviceContext::Target::Memory && dc.raster.pixels.format.bitsPerPixel == 8;
}

// A null buffer asks for the size needed. A buffer that is too small gets nothing and 0, and a
// larger one is written only up to sizeof(T).
template <class T> int copyOut(const T& value, int c, LPVOID pv) {
    if (!pv) return int(sizeof(T));
    if (c < int(sizeof(T))) return 0;
    std::memcpy(pv, &value, sizeof(T));
    return int(sizeof(T));
}

int bitmapObject(standin::gdi::Bitmap& b, int c, LPVOID pv) {
    BITMAP bm{};
    bm.bmWidth = b.width;
    bm.bmHeight = b.height;
    bm.bmWidthBytes = b.stride;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = WORD(b.format.bitsPerPixel);
    // The pointer leads into the bitmap's own storage, so it must not be used once the bitmap is
    // deleted.
    bm.bmBits = b.dib ? b.memory.data() : nullptr;
    // A DIB section is described by a DIBSECTION if the buffer has room for one, or if only the
    // size is asked. With a smaller buffer it falls back to the plain BITMAP, so callers that pass
    // sizeof(BITMAP) still get an answer.
    if (!b.dib || (pv && c < int(sizeof(DIBSECTION)))) return copyOut(bm, c, pv);

    DIBSECTION ds{};
    ds.dsBm = bm;
    BITMAPINFOHEADER& h = ds.dsBmih;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = b.width;
    // The sign carries the row order: a top-down bitmap of 480 lines reports -480.
    h.biHeight = b.bottomUp ? b.height : -b.height;
    h.biPlanes = 1;
    h.biBitCount = WORD(b.format.bitsPerPixel);
    h.biSizeImage = DWORD(b.stride) * DWORD(b.height);
    h.biClrUsed = DWORD(b.colors.size());
    // These are the layouts dibFormat gives for BI_RGB at 16, 24 and 32 bits, so the zeroed
    // biCompression, which is BI_RGB, already describes them. Another layout, such as 5-6-5, can
    // only be told by its masks.
    const bool plain = b.format == standin::machine::PixelFormat::rgb555() ||
                       b.format == standin::machine::PixelFormat::bgr24() ||
                       b.format == standin::machine::PixelFormat::xrgb32();
    if (!b.format.palettised() && !plain) {
        h.biCompression = BI_BITFIELDS;
        ds.dsBitfields[0] = b.format.redMask;
        ds.dsBitfields[1] = b.format.greenMask;
        ds.dsBitfields[2] = b.format.blueMask;
    }
    return copyOut(ds, c, pv);
}

} // namespace

namespace standin::gdi {

HDC createSurfaceDC(const machine::PixelBuffer& pixels, std::span<const uint32_t> palette) {
    // One visible rectangle over the whole buffer and a zero origin make drawing coordinates equal
    // buffer coordinates.
    const RECT whole{0, 0, pixels.width, pixels.height};
    return targetContext(DeviceContext::Target::Surface, pixels, palette, {&whole, 1}, {0, 0});
}

BOOL releaseSurfaceDC(HDC hdc) {
    return releaseTarget(hdc, DeviceContext::Target::Surface);
}

HDC createDisplayDC(const machine::PixelBuffer& framebuffer, std::span<const uint32_t> palette,
                    std::span<const RECT> visible, POINT origin) {
    return targetContext(DeviceContext::Target::Display, framebuffer, palette, visible, origin);
}

BOOL releaseDisplayDC(HDC hdc) {
    return releaseTarget(hdc, DeviceContext::Target::Display);
}

size_t liveDeviceContexts() {
    return HandleTable::instance().count(Kind::DC);
}

size_t liveGdiObjects() {
    return HandleTable::instance().madeObjects();
}

} // namespace standin::gdi

HDC WINAPI CreateCompatibleDC(HDC hdc) {
    HandleTable& table = HandleTable::instance();
    // A null handle is accepted. Any other is only checked for being a context, since the new one
    // starts on the default bitmap whatever the format of hdc.
    if (hdc && !table.dc(hdc)) return nullptr;
    // Asked before newContext, so a failure here leaves no context or selection behind.
    if (standin::machine::Machine::current().takeFault("CreateCompatibleDC")) return nullptr;
    DeviceContext* dc = newContext(DeviceContext::Target::Memory);
    standin::gdi::Bitmap* bitmap = table.defaultBitmap();
    dc->bitmap = bitmap;
    // selectedInto is not set here, so the default bitmap can sit in several memory contexts at
    // once.
    standin::gdi::take(bitmap);
    standin::gdi::aim(*dc, *bitmap);
    return HDC(dc->handle);
}

BOOL WINAPI DeleteDC(HDC hdc) {
    DeviceContext* dc = HandleTable::instance().dc(hdc);
    // Surface and display contexts are refused; they end through their own release functions.
    if (!dc || dc->target != DeviceContext::Target::Memory) return FALSE;
    endContext(dc);
    return TRUE;
}

// Returns the handle of the object replaced, which callers keep to select back later. On a refusal
// it returns null and leaves the context as it was.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    HandleTable& table = HandleTable::instance();
    DeviceContext* dc = table.dc(hdc);
    standin::gdi::Object* object = table.find(h);
    if (!dc || !object) return nullptr;
    // The old object is remembered before the slot is overwritten, as its handle is the result.
    // Drop and take balance out when the same object is selected again. The cast is sound because
    // the switch has already matched the object's kind to the slot.
    const auto swap = [](auto*& slot, standin::gdi::Object* next) {
        standin::gdi::Object* old = slot;
        standin::gdi::drop(old);
        standin::gdi::take(next);
        slot = static_cast<std::remove_reference_t<decltype(slot)>>(next);
        return old->handle;
    };
    switch (object->kind) {
    case standin::gdi::Kind::Pen:
        return swap(dc->pen, object);
    case standin::gdi::Kind::Brush:
        return swap(dc->brush, object);
    case standin::gdi::Kind::Font:
        return swap(dc->font, object);
    case standin::gdi::Kind::Bitmap: {
        auto* bitmap = static_cast<standin::gdi::Bitmap*>(object);
        if (dc->target != DeviceContext::Target::Memory) return nullptr;
        // A bitmap belongs to one context at a time, but selecting it again into the context that
        // holds it is allowed.
        if (bitmap->selectedInto && bitmap->selectedInto != dc) return nullptr;
        standin::gdi::Bitmap* old = dc->bitmap;
        // Must come before the new mark is set: if the same bitmap is selected again, the other
        // order would leave it unmarked.
        old->selectedInto = nullptr;
        HGDIOBJ previous = swap(dc->bitmap, bitmap);
        if (!bitmap->stock) bitmap->selectedInto = dc;
        // The raster still describes the old bitmap's pixels until it is aimed at the new one.
        standin::gdi::aim(*dc, *bitmap);
        return previous;
    }
    case standin::gdi::Kind::DC:
        return nullptr;
    }
    return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    HandleTable& table = HandleTable::instance();
    standin::gdi::Object* object = table.find(ho);
    if (!object || object->kind == standin::gdi::Kind::DC) return FALSE;
    // Reports success but keeps the object, since new contexts go on using the stock pen and
    // brush.
    if (object->stock) return TRUE;
    // The object stays valid; the caller has to select something else into the context and delete
    // again.
    if (object->selections > 0) return FALSE;
    table.remove(ho);
    return TRUE;
}

HGDIOBJ WINAPI GetStockObject(int i) {
    standin::gdi::Object* object = HandleTable::instance().stock(i);
    return object ? object->handle : nullptr;
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
    standin::gdi::Object* object = HandleTable::instance().find(h);
    if (!object || c < 0) return 0;
    switch (object->kind) {
    case standin::gdi::Kind::Bitmap:
        return bitmapObject(*static_cast<standin::gdi::Bitmap*>(object), c, pv);
    case standin::gdi::Kind::Pen: {
        const auto* p = static_cast<standin::gdi::Pen*>(object);
        // The width travels in the x of the POINT, and y is always 0.
        return copyOut(LOGPEN{UINT(p->style), POINT{p->width, 0}, p->color}, c, pv);
    }
    case standin::gdi::Kind::Brush: {
        const auto* b = static_cast<standin::gdi::Brush*>(object);
        return copyOut(LOGBRUSH{UINT(b->style), b->color, ULONG_PTR(b->hatch)}, c, pv);
    }
    case standin::gdi::Kind::Font: {
        const LOGFONTA& lf = static_cast<standin::gdi::Font*>(object)->logfont;
        // Unlike copyOut, a short buffer is not refused: it gets the first c bytes of the
        // structure, and the result is the number copied.
        if (!pv) return int(sizeof(LOGFONTA));
        const int n = c < int(sizeof(LOGFONTA)) ? c : int(sizeof(LOGFONTA));
        std::memcpy(pv, &lf, size_t(n));
        return n;
    }
    case standin::gdi::Kind::DC:
        return 0;
    }
    return 0;
}

int WINAPI GetDeviceCaps(HDC hdc, int index) {
    const DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc) return 0;
    const standin::machine::PixelBuffer& p = dc->raster.pixels;
    const bool palette = paletteDevice(*dc);
    switch (index) {
    case HORZRES:
        return p.width;
    case VERTRES:
        return p.height;
    case BITSPIXEL:
        return p.format.bitsPerPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // Counts the palette in use, while direct-colour formats report -1.
        return p.format.palettised() ? int(dc->raster.colors().size()) : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
               RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return palette ? 256 : 0;
    case NUMRESERVED:
        return palette ? 20 : 0;
    default:
        return 0;
    }
}

int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
    const DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc || !lprect) return RGN_ERROR;
    *lprect = dc->raster.clipBox();
    const size_t n = dc->raster.clip.size();
    // The number of clip rectangles decides the result: none, exactly one, or more.
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF old = dc->textColor;
    // The top byte is dropped, so 0x02112233 is kept as 0x00112233 and a colour set here can never
    // equal CLR_INVALID.
    dc->textColor = color & 0xFFFFFF;
    return old;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
    const DeviceContext* dc = HandleTable::instance().dc(hdc);
    return dc ? dc->textColor : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = HandleTable::instance().dc(hdc);
    if (!dc) return CLR_INVALID;
    const COLORREF old = dc->bkColor;
    dc->bkColor = color & 0xFFFFFF;
    return old;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
    const DeviceContext* dc = HandleTable::instance().dc(hdc);
    return dc ? dc->bkColor : CLR_INVALID;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = HandleTable::instance().dc(hdc);
    // Zero can mean failure because neither valid mode has that value. An unknown mode leaves the
    // old one in place.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}

int WINAPI GetBkMode(HDC hdc) {
    const DeviceContext* dc = HandleTable::instance().dc(hdc);
    return dc ? dc->bkMode : 0;
}
