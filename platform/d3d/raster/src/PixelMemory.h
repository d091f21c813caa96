#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

namespace standin::d3d::raster {

static_assert(std::endian::native == std::endian::little, "pixels are stored little-endian");

// A pixel or depth word of 1 to 4 bytes, little-endian, at any alignment.
template <int Bytes> inline uint32_t load(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, Bytes);
    return v;
}

template <int Bytes> inline void store(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, Bytes);
}

// The same for a size known only at run time.
inline void store(uint8_t* p, uint32_t v, int bytes) {
    std::memcpy(p, &v, size_t(bytes));
}

inline uint32_t load(const uint8_t* p, int bytes) {
    switch (bytes) {
    case 1:
        return load<1>(p);
    case 2:
        return load<2>(p);
    case 3:
        return load<3>(p);
    default:
        return load<4>(p);
    }
}

} // namespace standin::d3d::raster
