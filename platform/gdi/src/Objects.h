#pragma once
// The GDI objects behind the handles, and the table that maps one to the other.
#include "Raster.h"

#include <machine/HandleTable.h>
#include <wingdi.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace standin::gdi {

class FontFace;
struct DeviceContext;

enum class Kind { DC, Bitmap, Pen, Brush, Font };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    HGDIOBJ handle = nullptr;
    bool stock = false; // stock and system-colour objects are never deleted
    int selections = 0; // device contexts it is selected into
};

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    machine::PixelFormat format;
    int width = 0;
    int height = 0;
    int stride = 0;        // bytes from one stored row to the next, a multiple of 4
    bool bottomUp = false; // memory holds the bottom row first
    bool dib = false;      // a DIB section, whose memory the program may address
    bool monochrome = false;
    std::vector<uint8_t> memory;
    std::vector<uint32_t> colors; // colour table of an index format
    DeviceContext* selectedInto = nullptr;

    // Top row first, whatever the memory order.
    machine::PixelBuffer view() {
        uint8_t* top =
            bottomUp ? memory.data() + size_t(height - 1) * size_t(stride) : memory.data();
        return {top, width, height, bottomUp ? -stride : stride, format};
    }
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    int style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
};

struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTA logfont{};
    std::shared_ptr<FontFace> face; // resolved on first use
};

struct DeviceContext : Object {
    enum class Target { Memory, Surface, Display };
    explicit DeviceContext(Target t) : Object(Kind::DC), target(t) {}
    Target target;
    Raster raster;
    Bitmap* bitmap = nullptr; // memory contexts: the selected bitmap
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    POINT position{};
};

// Every live object by handle. Made on first use and never destroyed, so that handles stay valid
// while program statics are torn down.
class HandleTable {
public:
    // The table of the current machine.
    static HandleTable& instance();
    HandleTable();

    template <class T> T* add(std::unique_ptr<T> object) {
        T* raw = object.get();
        insert(std::move(object));
        return raw;
    }
    Object* find(HGDIOBJ handle) const;
    template <class T> T* find(HGDIOBJ handle, Kind kind) const {
        Object* o = find(handle);
        return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
    }
    DeviceContext* dc(HDC hdc) const { return find<DeviceContext>(hdc, Kind::DC); }
    void remove(HGDIOBJ handle) { objects_.remove(handle); }
    size_t count(Kind kind) const;
    // Bitmaps, pens, brushes and fonts that are not the table's own.
    size_t madeObjects() const;

    Object* stock(int index) const;
    Brush* sysColorBrush(int index) const;
    Bitmap* defaultBitmap() const { return defaultBitmap_; }
    Font* defaultFont() const { return defaultFont_; }

private:
    void insert(std::unique_ptr<Object> object);
    Brush* solidBrush(COLORREF color, int style = BS_SOLID);
    Pen* pen(int style, COLORREF color);

    machine::HandleTable<HGDIOBJ, std::unique_ptr<Object>> objects_{0x10000, 4};
    std::unordered_map<int, Object*> stock_;
    std::vector<Brush*> sysColorBrushes_;
    Bitmap* defaultBitmap_ = nullptr;
    Font* defaultFont_ = nullptr;
};

// Selects into or out of a context: counts the selection.
void take(Object* o);
void drop(Object* o);

// A memory context's raster after its bitmap changed.
void aim(DeviceContext& dc, Bitmap& bitmap);

} // namespace standin::gdi
