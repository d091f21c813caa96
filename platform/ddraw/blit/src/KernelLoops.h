#pragma once
// The row loops behind Kernels, included by one source file per instruction set. Everything here
// has internal linkage, so each of those files keeps its own compiled copy and no loop built for
// a wider instruction set can stand in for the baseline one at link time.
#include "Kernels.h"

#include <bit>
#include <cstring>

namespace standin::ddraw::blit {
namespace {

static_assert(std::endian::native == std::endian::little, "raw pixel values are little-endian");

template <class T> inline T load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T> inline void store(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

inline uint32_t load24(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
}
inline void store24(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
}

template <class T>
void keyedRow(uint8_t* __restrict d, const uint8_t* __restrict s, int64_t pixels, uint32_t key) {
    const T k = T(key);
    for (int64_t i = 0; i < pixels; ++i) {
        const T v = load<T>(s + i * sizeof(T));
        const T old = load<T>(d + i * sizeof(T));
        store<T>(d + i * sizeof(T), v == k ? old : v);
    }
}

// Eight 24-bit pixels at a time as three 64-bit words: each pixel's compare becomes a 24-bit
// mask, and the masks merge source into destination word by word.
void keyedRow24(uint8_t* __restrict d, const uint8_t* __restrict s, int64_t pixels, uint32_t key) {
    const uint64_t k = key & 0xFFFFFF;
    const auto opaque = [k](uint64_t p) -> uint64_t {
        return -uint64_t((p & 0xFFFFFF) != k) & 0xFFFFFF;
    };
    int64_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const uint8_t* sp = s + 3 * i;
        uint8_t* dp = d + 3 * i;
        const uint64_t s0 = load<uint64_t>(sp), s1 = load<uint64_t>(sp + 8),
                       s2 = load<uint64_t>(sp + 16);
        const uint64_t m0 = opaque(s0), m1 = opaque(s0 >> 24), m2 = opaque(s0 >> 48 | s1 << 16),
                       m3 = opaque(s1 >> 8), m4 = opaque(s1 >> 32), m5 = opaque(s1 >> 56 | s2 << 8),
                       m6 = opaque(s2 >> 16), m7 = opaque(s2 >> 40);
        const uint64_t w0 = m0 | m1 << 24 | m2 << 48;
        const uint64_t w1 = m2 >> 16 | m3 << 8 | m4 << 32 | m5 << 56;
        const uint64_t w2 = m5 >> 8 | m6 << 16 | m7 << 40;
        const uint64_t d0 = load<uint64_t>(dp), d1 = load<uint64_t>(dp + 8),
                       d2 = load<uint64_t>(dp + 16);
        store<uint64_t>(dp, d0 ^ ((d0 ^ s0) & w0));
        store<uint64_t>(dp + 8, d1 ^ ((d1 ^ s1) & w1));
        store<uint64_t>(dp + 16, d2 ^ ((d2 ^ s2) & w2));
    }
    for (; i < pixels; ++i) {
        const uint32_t v = load24(s + 3 * i);
        if (v != k) store24(d + 3 * i, v);
    }
}

// Pixels narrower than 32 bits are gathered into 64-bit words, which halves the stores or more;
// 32-bit pixels go through the compiler's vector gathers.
template <class T>
void sampledRow(uint8_t* __restrict d, const uint8_t* __restrict s, const int32_t* columns,
                int64_t pixels) {
    const auto sample = [&](int64_t i) { return load<T>(s + int64_t(columns[i]) * sizeof(T)); };
    int64_t i = 0;
    if constexpr (sizeof(T) < 4) {
        constexpr int kPerWord = 8 / sizeof(T);
        for (; i + kPerWord <= pixels; i += kPerWord) {
            uint64_t word = 0;
            for (int j = 0; j < kPerWord; ++j)
                word |= uint64_t(sample(i + j)) << (8 * sizeof(T) * j);
            store<uint64_t>(d + i * sizeof(T), word);
        }
    }
    for (; i < pixels; ++i) store<T>(d + i * sizeof(T), sample(i));
}

// Whole 32-bit loads and stores: each store's fourth byte is rewritten by the next pixel, and a
// load's fourth byte belongs to the next source pixel, which exists below the largest column.
void sampledRow24(uint8_t* __restrict d, const uint8_t* __restrict s, const int32_t* columns,
                  int64_t pixels) {
    const int32_t last = columns[0] > columns[pixels - 1] ? columns[0] : columns[pixels - 1];
    int64_t i = 0;
    for (; i + 1 < pixels; ++i) {
        const uint8_t* p = s + 3 * int64_t(columns[i]);
        store<uint32_t>(d + 3 * i, columns[i] < last ? load<uint32_t>(p) : load24(p));
    }
    store24(d + 3 * i, load24(s + 3 * int64_t(columns[i])));
}

template <class T>
void keyedSampledRow(uint8_t* __restrict d, const uint8_t* __restrict s, const int32_t* columns,
                     int64_t pixels, uint32_t key) {
    const T k = T(key);
    for (int64_t i = 0; i < pixels; ++i) {
        const T v = load<T>(s + int64_t(columns[i]) * sizeof(T));
        const T old = load<T>(d + i * sizeof(T));
        store<T>(d + i * sizeof(T), v == k ? old : v);
    }
}

void keyedSampledRow24(uint8_t* __restrict d, const uint8_t* __restrict s, const int32_t* columns,
                       int64_t pixels, uint32_t key) {
    const uint32_t k = key & 0xFFFFFF;
    for (int64_t i = 0; i < pixels; ++i) {
        const uint32_t v = load24(s + 3 * int64_t(columns[i]));
        if (v != k) store24(d + 3 * i, v);
    }
}

template <class T> void fillRow(uint8_t* d, int64_t pixels, uint32_t raw) {
    if constexpr (sizeof(T) == 1) {
        std::memset(d, int(uint8_t(raw)), size_t(pixels));
    } else {
        const T v = T(raw);
        for (int64_t i = 0; i < pixels; ++i) store<T>(d + i * sizeof(T), v);
    }
}

// 24-bit fills repeat a block of 32 pixels, a whole number of vector stores.
void fillRow24(uint8_t* d, int64_t pixels, uint32_t raw) {
    constexpr int kBlock = 96;
    uint8_t block[kBlock];
    for (int i = 0; i < kBlock; i += 3) store24(block + i, raw);
    int64_t bytes = 3 * pixels;
    for (; bytes >= kBlock; bytes -= kBlock, d += kBlock) std::memcpy(d, block, kBlock);
    std::memcpy(d, block, size_t(bytes));
}

constexpr Kernels kernelsNamed(const char* name) {
    return {
        name,
        {{keyedRow<uint8_t>, sampledRow<uint8_t>, keyedSampledRow<uint8_t>, fillRow<uint8_t>},
         {keyedRow<uint16_t>, sampledRow<uint16_t>, keyedSampledRow<uint16_t>, fillRow<uint16_t>},
         {keyedRow24, sampledRow24, keyedSampledRow24, fillRow24},
         {keyedRow<uint32_t>, sampledRow<uint32_t>, keyedSampledRow<uint32_t>, fillRow<uint32_t>}}};
}

} // namespace
} // namespace standin::ddraw::blit
