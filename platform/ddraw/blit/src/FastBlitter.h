#pragma once
#include <ddraw/blit/Blitter.h>
#include "Kernels.h"

namespace standin::ddraw::blit {

// Rectangle and overlap handling around one set of row kernels; the case (pixel size, key,
// mapped rows or columns) is decided once per call, outside the row loop. Depths below 8 bits
// go to the reference blitter.
class FastBlitter final : public Blitter {
public:
    explicit FastBlitter(const Kernels& kernels) : kernels_(kernels) {}
    const char* name() const override { return kernels_.name; }
    int64_t blit(const machine::PixelBuffer& dest, const RECT& destRect,
                 const machine::PixelBuffer& source, const RECT& sourceRect, const Effects& effects,
                 const RECT& clip) const override;
    void fill(const machine::PixelBuffer& dest, const RECT& rect, uint32_t raw) const override;

private:
    const Kernels& kernels_;
};

} // namespace standin::ddraw::blit
