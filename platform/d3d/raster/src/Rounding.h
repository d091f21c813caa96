#pragma once
#include <cstdint>

namespace standin::d3d::raster {

// floor for values well inside the range of the result (the library call is slow).
inline int floorToInt(float v) {
    const int i = int(v);
    return i - (v < float(i));
}

inline int64_t floorToInt64(double v) {
    const int64_t i = int64_t(v);
    return i - (v < double(i));
}

} // namespace standin::d3d::raster
