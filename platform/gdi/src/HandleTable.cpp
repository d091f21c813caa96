/*
 * Keeps one table of GDI objects per machine, fills it with the system's own objects, and connects
 * bitmaps to device contexts. The constructor adds stock objects the same way as program objects,
 * so they have ordinary handles, and their stock flag keeps them out of madeObjects. objects_ owns
 * every object, while stock_, sysColorBrushes_ and the two default members are plain pointers into
 * it. take and drop maintain an object's selection count, and aim prepares a raster for a bitmap.
 */
#include "Objects.h"
#include "SystemColors.h"

#include <machine/PerMachine.h>

#include <cstring>

namespace standin::gdi {

HandleTable& HandleTable::instance() {
    // Each machine numbers its objects from the start. Objects are still released after main
    // (by the program's statics): per-machine values are never destroyed, so the table is there.
    static machine::PerMachine<HandleTable> tables;
    return tables.get();
}

HandleTable::HandleTable() {
    stock_[WHITE_BRUSH] = solidBrush(RGB(255, 255, 255));
    stock_[LTGRAY_BRUSH] = solidBrush(RGB(192, 192, 192));
    stock_[GRAY_BRUSH] = solidBrush(RGB(128, 128, 128));
    stock_[DKGRAY_BRUSH] = solidBrush(RGB(64, 64, 64));
    stock_[BLACK_BRUSH] = solidBrush(RGB(0, 0, 0));
    stock_[NULL_BRUSH] = solidBrush(0, BS_NULL);
    stock_[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    stock_[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    stock_[NULL_PEN] = pen(PS_NULL, 0);
    // Pushed in index order, as sysColorBrush uses the colour index as the position in the vector.
    for (int i = 0; i < kSysColorCount; ++i) sysColorBrushes_.push_back(solidBrush(sysColor(i)));

    auto font = std::make_unique<Font>();
    font->stock = true;
    // Negative, so the em is 11 pixels and the cell comes out taller.
    font->logfont.lfHeight = -11;
    font->logfont.lfWeight = FW_NORMAL;
    std::strcpy(font->logfont.lfFaceName, "Sans Serif");
    defaultFont_ = add(std::move(font));
    stock_[SYSTEM_FONT] = defaultFont_;
    stock_[DEFAULT_GUI_FONT] = defaultFont_;

    auto bitmap = std::make_unique<Bitmap>();
    bitmap->stock = true;
    bitmap->format = machine::PixelFormat::indexed(1);
    bitmap->width = bitmap->height = 1;
    // Stored rows are multiples of 4 bytes, so even this single one-bit pixel takes four.
    bitmap->stride = 4;
    bitmap->monochrome = true;
    bitmap->memory.assign(4, 0);
    defaultBitmap_ = add(std::move(bitmap));
}

// The raw pointer is taken first because the handle is known only once objects_ has taken
// ownership and emptied the unique_ptr.
void HandleTable::insert(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    raw->handle = objects_.add(std::move(object));
}

// The result is borrowed: it stays valid until the handle is removed, even as the table grows,
// since the table holds pointers to the objects.
Object* HandleTable::find(HGDIOBJ handle) const {
    const auto* found = objects_.find(handle);
    return found ? found->get() : nullptr;
}

size_t HandleTable::count(Kind kind) const {
    size_t n = 0;
    for (const auto& [value, object] : objects_)
        if (object->kind == kind) ++n;
    return n;
}

size_t HandleTable::madeObjects() const {
    size_t n = 0;
    for (const auto& [value, object] : objects_)
        if (object->kind != Kind::DC && !object->stock) ++n;
    return n;
}

Object* HandleTable::stock(int index) const {
    const auto it = stock_.find(index);
    return it == stock_.end() ? nullptr : it->second;
}

Brush* HandleTable::sysColorBrush(int index) const {
    return index >= 0 && size_t(index) < sysColorBrushes_.size() ? sysColorBrushes_[size_t(index)]
                                                                 : nullptr;
}

Brush* HandleTable::solidBrush(COLORREF color, int style) {
    auto brush = std::make_unique<Brush>();
    brush->stock = true;
    brush->style = style;
    brush->color = color;
    return add(std::move(brush));
}

Pen* HandleTable::pen(int style, COLORREF color) {
    auto p = std::make_unique<Pen>();
    p->stock = true;
    p->style = style;
    p->color = color;
    return add(std::move(p));
}

void take(Object* o) {
    if (o) ++o->selections;
}

void drop(Object* o) {
    if (o) --o->selections;
}

// The pixels are a view into the bitmap's memory, while the palette is a copy. Call this again
// after either changes, and keep the bitmap alive while the context draws on it. Any earlier clip
// and origin are lost.
void aim(DeviceContext& dc, Bitmap& bitmap) {
    Raster& r = dc.raster;
    r.pixels = bitmap.view();
    r.palette = bitmap.colors;
    r.monochrome = bitmap.monochrome;
    r.clip = {RECT{0, 0, bitmap.width, bitmap.height}};
    r.origin = {0, 0};
}

} // namespace standin::gdi
