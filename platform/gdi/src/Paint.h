#pragma once
// Brushes and pens as they paint in a device context.
#include "Objects.h"

#include <cstdint>
#include <optional>

namespace standin::gdi {

class BrushPaint {
public:
    BrushPaint(const DeviceContext& dc, const Brush& brush);
    bool paints() const { return style_ != BS_NULL; }
    bool solid() const { return style_ == BS_SOLID; }
    uint32_t color() const { return color_; }
    // The raw value at logical (x, y); none where the brush leaves the pixel as it is.
    std::optional<uint32_t> at(int x, int y) const;

private:
    int style_;
    int hatch_;
    uint32_t color_;
    uint32_t background_;
    bool opaque_;
};

// The brush of a handle, also of a system-colour value (COLOR_... + 1); nullptr for others.
Brush* brushOf(HBRUSH hbr);

// Paints the logical rectangle with the brush, clipped.
void paintRect(DeviceContext& dc, const Brush& brush, const RECT& r);

} // namespace standin::gdi
