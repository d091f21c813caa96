// Image lists: images of one size with a transparency mask, taken from bitmaps and drawn pixel
// by pixel into any device context.
#include "ImageLists.h"

#include <gdi/Bitmaps.h>
#include <gdi/Colors.h>
#include <machine/PerMachine.h>

#include <map>
#include <memory>
#include <vector>

// A handle is the address of one of these. pixels and clear run in parallel: image i has an entry
// in both, so they must grow and shrink together.
struct _IMAGELIST {
    int cx = 0;
    int cy = 0;
    bool masked = false;
    // Per image cx * cy colours (0x00RRGGBB), and 1 where a pixel is transparent.
    std::vector<std::vector<uint32_t>> pixels;
    std::vector<std::vector<uint8_t>> clear;
};

namespace standin::user32 {
namespace {

// The image lists of each machine.
machine::PerMachine<std::map<HIMAGELIST, std::unique_ptr<_IMAGELIST>>> g_lists;

std::map<HIMAGELIST, std::unique_ptr<_IMAGELIST>>& lists() {
    return g_lists.get();
}

// Looks the handle up as a key without following it; a null or unknown one gives null, which the
// callers test for.
_IMAGELIST* find(HIMAGELIST himl) {
    const auto it = lists().find(himl);
    return it == lists().end() ? nullptr : it->second.get();
}

// The colours of a bitmap, top row first; false for no bitmap.
bool colours(HBITMAP bitmap, int& width, int& height, std::vector<uint32_t>& out) {
    machine::PixelBuffer pixels;
    std::vector<uint32_t> table;
    if (!bitmap || !gdi::bitmapPixels(bitmap, pixels, table)) return false;
    width = pixels.width;
    height = pixels.height;
    out.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[size_t(y) * size_t(width) + size_t(x)] = gdi::rgbOfPixel(
                pixels.format, table, machine::readPixel(pixels.format, pixels.row(y), x));
    return true;
}

// Adds the images of a bitmap; clearOf tells for a pixel (x, y of the bitmap, its colour)
// whether it is transparent.
template <typename Clear> int add(_IMAGELIST& list, HBITMAP image, Clear clearOf) {
    int width = 0, height = 0;
    std::vector<uint32_t> source;
    // colours has to run first, as it sets the sizes compared after it. On -1 nothing has been
    // added.
    if (!colours(image, width, height, source) || width < list.cx || height < list.cy) return -1;
    const int first = int(list.pixels.size());
    // Cuts the bitmap into whole images from left to right: 100 pixels at cx = 32 give 3 and drop
    // the last 4 columns. Rows from cy down are ignored.
    for (int n = 0; n < width / list.cx; ++n) {
        std::vector<uint32_t> pixels(size_t(list.cx) * size_t(list.cy));
        std::vector<uint8_t> clear(pixels.size());
        for (int y = 0; y < list.cy; ++y)
            for (int x = 0; x < list.cx; ++x) {
                const int sx = n * list.cx + x;
                const uint32_t rgb = source[size_t(y) * size_t(width) + size_t(sx)];
                const size_t at = size_t(y) * size_t(list.cx) + size_t(x);
                pixels[at] = rgb;
                // A list made without ILC_MASK has no transparent pixels, whatever clearOf would
                // say.
                clear[at] = list.masked && clearOf(sx, y, rgb) ? 1 : 0;
            }
        list.pixels.push_back(std::move(pixels));
        list.clear.push_back(std::move(clear));
    }
    return first;
}

} // namespace

BOOL drawImage(HIMAGELIST himl, int i, HDC dc, int x, int y, bool disabled) {
    const _IMAGELIST* list = find(himl);
    if (!list || i < 0 || size_t(i) >= list->pixels.size() || !dc) return FALSE;
    const auto& pixels = list->pixels[size_t(i)];
    const auto& clear = list->clear[size_t(i)];
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    // A normal image takes one pass, a disabled one two: light first, then shadow, which so wins
    // where both fall on the same pixel. In the other order the light would cut into the dark
    // shapes.
    for (int pass = disabled ? 0 : 1; pass < 2; ++pass) {
        for (int py = 0; py < list->cy; ++py)
            for (int px = 0; px < list->cx; ++px) {
                const size_t at = size_t(py) * size_t(list->cx) + size_t(px);
                if (clear[at]) continue;
                const uint32_t rgb = pixels[at];
                if (!disabled) {
                    SetPixel(dc, x + px, y + py, gdi::colorrefOfRgb(rgb));
                    continue;
                }
                // Dark pixels of the image make the relief: light below right, shadow on top.
                const int lum =
                    int((rgb >> 16 & 0xFF) * 3 + (rgb >> 8 & 0xFF) * 6 + (rgb & 0xFF)) / 10;
                // Bright pixels are left out of the relief: grey 0x808080 has lum 128 and is
                // drawn, yellow 0xFFFF00 has 2295 / 10 = 229 and is not.
                if (lum >= 192) continue;
                // The light copy can reach one pixel beyond the image at the right and bottom.
                if (pass == 0)
                    SetPixel(dc, x + px + 1, y + py + 1, light);
                else
                    SetPixel(dc, x + px, y + py, shadow);
            }
    }
    return TRUE;
}

} // namespace standin::user32

using standin::user32::find;
using standin::user32::lists;

// The two unnamed counts are not used, as the vectors grow by themselves.
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int, int) {
    if (cx <= 0 || cy <= 0 || cx > 256 || cy > 256) return nullptr;
    auto list = std::make_unique<_IMAGELIST>();
    list->cx = cx;
    list->cy = cy;
    list->masked = (flags & ILC_MASK) != 0;
    // Taken before the move below, which leaves list empty.
    const HIMAGELIST handle = list.get();
    lists()[handle] = std::move(list);
    return handle;
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl) {
    return lists().erase(himl) ? TRUE : FALSE;
}

int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
    _IMAGELIST* list = find(himl);
    if (!list) return -1;
    int width = 0, height = 0;
    std::vector<uint32_t> mask;
    // White mask pixels are the transparent ones. Where the mask is missing or smaller than the
    // image bitmap, pixels stay opaque; hasMask is tested first because mask is empty without it.
    const bool hasMask = hbmMask && standin::user32::colours(hbmMask, width, height, mask);
    return standin::user32::add(*list, hbmImage, [&](int x, int y, uint32_t) {
        return hasMask && x < width && y < height &&
               mask[size_t(y) * size_t(width) + size_t(x)] == 0xFFFFFF;
    });
}

int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
    _IMAGELIST* list = find(himl);
    if (!list) return -1;
    // A COLORREF has red in the low byte, the stored pixels in the high one, so the key is
    // converted before it is compared. Only an exact match is transparent, and CLR_NONE leaves
    // every pixel opaque.
    const uint32_t key = standin::gdi::rgbOfColorref(crMask);
    return standin::user32::add(
        *list, hbmImage, [&](int, int, uint32_t rgb) { return crMask != CLR_NONE && rgb == key; });
}

BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i) {
    _IMAGELIST* list = find(himl);
    if (!list) return FALSE;
    if (i == -1) {
        list->pixels.clear();
        list->clear.clear();
        return TRUE;
    }
    if (i < 0 || size_t(i) >= list->pixels.size()) return FALSE;
    // Both vectors lose the same entry. Images after it move down by one, so indexes held by
    // callers change meaning.
    list->pixels.erase(list->pixels.begin() + i);
    list->clear.erase(list->clear.begin() + i);
    return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST himl) {
    const _IMAGELIST* list = find(himl);
    return list ? int(list->pixels.size()) : 0;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
    const _IMAGELIST* list = find(himl);
    if (!list || !cx || !cy) return FALSE;
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

// The drawing flags are ignored; the image is drawn in its normal form.
BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT) {
    return standin::user32::drawImage(himl, i, hdcDst, x, y, false);
}
