#pragma once
// The row loops behind Kernels, included by one source file per instruction set. Everything here
// has internal linkage, so each of those files keeps its own compiled copy and no loop built for
// a wider instruction set can stand in for the baseline one at link time.
#include "Kernels.h"

#include <bit>
#include <cstring>
#include <utility>

#ifdef __AVX2__
#include <immintrin.h>
#endif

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

// A vector of Bytes bytes in lanes of T, which the compiler maps onto the instruction set's own.
template <class T, int Bytes> struct VectorOf {
    typedef T type __attribute__((vector_size(Bytes)));
};
// The widest vector of the instruction set.
#ifdef __AVX2__
constexpr int kVectorBytes = 32;
#else
constexpr int kVectorBytes = 16;
#endif

// One vector of pixels: d = s unless s == key, lane by lane.
template <class T, int Bytes>
inline void keyedVector(uint8_t* d, const uint8_t* s, typename VectorOf<T, Bytes>::type key) {
    using V = typename VectorOf<T, Bytes>::type;
    const V from = load<V>(s), to = load<V>(d);
    store<V>(d, from == key ? to : from);
}

// Whole vectors, the last one ending with the row (it may repeat pixels already done: since
// source and destination never overlap, a pixel done twice comes out the same). bytes >= Bytes.
template <class T, int Bytes>
inline void keyedVectors(uint8_t* d, const uint8_t* s, int64_t bytes, uint32_t key) {
    using V = typename VectorOf<T, Bytes>::type;
    const V k = V{} + T(key);
    int64_t i = 0;
    for (; i + Bytes <= bytes; i += Bytes) keyedVector<T, Bytes>(d + i, s + i, k);
    if (i < bytes) keyedVector<T, Bytes>(d + bytes - Bytes, s + bytes - Bytes, k);
}

template <class T>
void keyedRow(uint8_t* __restrict d, const uint8_t* __restrict s, int64_t pixels, uint32_t key) {
    const int64_t bytes = pixels * int64_t(sizeof(T));
    if (bytes >= kVectorBytes) return keyedVectors<T, kVectorBytes>(d, s, bytes, key);
    if (bytes >= 16) return keyedVectors<T, 16>(d, s, bytes, key);
    if (bytes >= 8) return keyedVectors<T, 8>(d, s, bytes, key);
    const T k = T(key);
    for (int64_t i = 0; i < pixels; ++i) {
        const T v = load<T>(s + i * sizeof(T));
        if (v != k) store<T>(d + i * sizeof(T), v);
    }
}

inline void keyedPixel24(uint8_t* d, const uint8_t* s, uint32_t key) {
    if (const uint32_t v = load24(s); v != key) store24(d, v);
}

#ifdef __AVX2__
// The byte shuffles of keyedBlock24.
struct Key24Shuffles {
    // A window's four pixels (its first twelve bytes) into four 32-bit lanes.
    alignas(16) int8_t widen[16];
    // narrow[v][h]: for each byte of the block's vector v, the lane of window v + h that holds
    // its pixel's verdict (-1 for a byte whose pixel is in the other window: a zero).
    alignas(16) int8_t narrow[3][2][16];
};
constexpr Key24Shuffles key24Shuffles() {
    Key24Shuffles k{};
    for (int i = 0; i < 16; ++i) k.widen[i] = int8_t(i % 4 == 3 ? -1 : i / 4 * 3 + i % 4);
    for (int v = 0; v < 3; ++v)
        for (int h = 0; h < 2; ++h)
            for (int i = 0; i < 16; ++i) {
                const int pixel = (16 * v + i) / 3;
                k.narrow[v][h][i] = int8_t(pixel / 4 == v + h ? 4 * (pixel % 4) : -1);
            }
    return k;
}

// Sixteen pixels, three 16-byte vectors: four windows of four pixels each are widened to 32-bit
// lanes and compared with the key, and each lane's verdict narrowed back onto its pixel's bytes.
inline void keyedBlock24(uint8_t* d, const uint8_t* s, __m128i keys) {
    static constexpr Key24Shuffles k = key24Shuffles();
    const auto vector = [](const int8_t* bytes) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(bytes));
    };
    __m128i from[3], to[3];
    for (int v = 0; v < 3; ++v) {
        from[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * v));
        to[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16 * v));
    }
    const __m128i windows[4] = {from[0], _mm_alignr_epi8(from[1], from[0], 12),
                                _mm_alignr_epi8(from[2], from[1], 8), _mm_srli_si128(from[2], 4)};
    __m128i transparent[4];
    for (int w = 0; w < 4; ++w)
        transparent[w] = _mm_cmpeq_epi32(_mm_shuffle_epi8(windows[w], vector(k.widen)), keys);
    for (int v = 0; v < 3; ++v) {
        const __m128i keep =
            _mm_or_si128(_mm_shuffle_epi8(transparent[v], vector(k.narrow[v][0])),
                         _mm_shuffle_epi8(transparent[v + 1], vector(k.narrow[v][1])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * v),
                         _mm_blendv_epi8(from[v], to[v], keep));
    }
}

// Whole blocks, the last one ending with the row (as above, pixels done twice come out the same).
void keyedRow24(uint8_t* __restrict d, const uint8_t* __restrict s, int64_t pixels, uint32_t key) {
    const int64_t bytes = 3 * pixels;
    const uint32_t k = key & 0xFFFFFF;
    if (bytes < 48) {
        for (int64_t i = 0; i < bytes; i += 3) keyedPixel24(d + i, s + i, k);
        return;
    }
    const __m128i keys = _mm_set1_epi32(int(k));
    int64_t at = 0;
    for (; at + 48 <= bytes; at += 48) keyedBlock24(d + at, s + at, keys);
    if (at < bytes) keyedBlock24(d + bytes - 48, s + bytes - 48, keys);
}
#else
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
    for (; i < pixels; ++i) keyedPixel24(d + 3 * i, s + 3 * i, uint32_t(k));
}
#endif

// Each lane of v twice: the first half of the lanes into the vector at d, the second half into
// the one after it.
template <class V, size_t... I> inline void storeTwice(uint8_t* d, V v, std::index_sequence<I...>) {
    constexpr size_t n = sizeof...(I);
    store<V>(d, __builtin_shufflevector(v, v, (I / 2 + I % 2 * n)...));
    store<V>(d + sizeof(V), __builtin_shufflevector(v, v, (n / 2 + I / 2 + I % 2 * n)...));
}

template <class T>
void doubledRow(uint8_t* __restrict d, const uint8_t* __restrict s, int64_t pixels) {
    using V = typename VectorOf<T, 16>::type;
    constexpr int64_t kPerVector = 16 / sizeof(T);
    int64_t i = 0;
    for (; i + 2 * kPerVector <= pixels; i += 2 * kPerVector)
        storeTwice(d + i * sizeof(T), load<V>(s + i / 2 * sizeof(T)),
                   std::make_index_sequence<kPerVector>());
    for (; i < pixels; ++i) store<T>(d + i * sizeof(T), load<T>(s + i / 2 * sizeof(T)));
}

#ifdef __AVX2__
// For each 16-byte third of sixteen destination pixels, the byte of its 16-byte source window
// (starting at byte kDoubled24From[third] of the eight source pixels) that each byte shows.
constexpr int kDoubled24From[3] = {0, 6, 8};
struct Doubled24Shuffles {
    alignas(16) int8_t pick[3][16];
};
constexpr Doubled24Shuffles doubled24Shuffles() {
    Doubled24Shuffles k{};
    for (int third = 0; third < 3; ++third)
        for (int i = 0; i < 16; ++i) {
            const int byte = 16 * third + i; // of the destination
            k.pick[third][i] = int8_t(3 * (byte / 3 / 2) + byte % 3 - kDoubled24From[third]);
        }
    return k;
}
#endif

// Sixteen destination pixels from eight source pixels at a time with AVX2 (three overlapping
// loads, each shuffled into a third of the destination); then four from two, through one 8-byte
// load: its last two bytes belong to a third source pixel, read only while one exists.
void doubledRow24(uint8_t* __restrict d, const uint8_t* __restrict s, int64_t pixels) {
    int64_t i = 0;
#ifdef __AVX2__
    static constexpr Doubled24Shuffles k = doubled24Shuffles();
    for (; i + 16 <= pixels; i += 16) {
        const uint8_t* from = s + 3 * (i / 2);
        uint8_t* to = d + 3 * i;
        for (int third = 0; third < 3; ++third) {
            const __m128i window =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + kDoubled24From[third]));
            const __m128i pick = _mm_load_si128(reinterpret_cast<const __m128i*>(k.pick[third]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * third),
                             _mm_shuffle_epi8(window, pick));
        }
    }
#endif
    const int64_t sourcePixels = (pixels + 1) / 2;
    for (; i + 4 <= pixels && i / 2 + 3 <= sourcePixels; i += 4) {
        const uint64_t two = load<uint64_t>(s + 3 * (i / 2));
        const uint64_t first = two & 0xFFFFFF, second = two >> 24 & 0xFFFFFF;
        store<uint64_t>(d + 3 * i, first | first << 24 | second << 48);
        store<uint32_t>(d + 3 * i + 8, uint32_t(second >> 16 | second << 8));
    }
    for (; i < pixels; ++i) store24(d + 3 * i, load24(s + 3 * (i / 2)));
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

// A row of one pixel value that is not one byte repeated: a tile of whole pixels and whole
// vectors, stored at vector boundaries from the row's first one on, so that no store straddles a
// cache line; the row's start and its end are stores of their own.
template <int Size> void patternRow(uint8_t* d, int64_t bytes, uint32_t raw) {
    using V = typename VectorOf<uint8_t, kVectorBytes>::type;
    constexpr int kVectors = Size == 3 ? 3 : 1;
    constexpr int kTile = kVectors * kVectorBytes;
    uint8_t pattern[2 * kTile]; // long enough for the tile at every phase
    for (int i = 0; i < 2 * kTile; i += Size) std::memcpy(pattern + i, &raw, Size);
    if (bytes < 2 * kTile) {
        std::memcpy(d, pattern, size_t(bytes));
        return;
    }
    const size_t head = size_t(-reinterpret_cast<uintptr_t>(d) & (kVectorBytes - 1));
    V tile[kVectors], shifted[kVectors];
    for (int j = 0; j < kVectors; ++j) {
        tile[j] = load<V>(pattern + kVectorBytes * j);
        shifted[j] = load<V>(pattern + head % Size + kVectorBytes * j);
    }
    uint8_t* const end = d + bytes;
    store<V>(d, tile[0]);
    for (uint8_t* p = d + head; p + kTile <= end; p += kTile)
        for (int j = 0; j < kVectors; ++j)
            store<V>(
                static_cast<uint8_t*>(__builtin_assume_aligned(p + kVectorBytes * j, kVectorBytes)),
                shifted[j]);
    for (int j = 0; j < kVectors; ++j) store<V>(end - kTile + kVectorBytes * j, tile[j]);
}

// memset where every byte of the value is the same.
template <int Size> void fillRow(uint8_t* d, int64_t pixels, uint32_t raw) {
    const uint32_t mask = Size == 4 ? 0xFFFFFFFFu : (1u << 8 * Size) - 1;
    const uint32_t value = raw & mask;
    if (value == (value & 0xFF) * (0x01010101u & mask))
        std::memset(d, int(value & 0xFF), size_t(pixels) * Size);
    else
        patternRow<Size>(d, pixels * Size, value);
}

constexpr Kernels kernelsNamed(const char* name) {
    return {name,
            {{keyedRow<uint8_t>, sampledRow<uint8_t>, doubledRow<uint8_t>, keyedSampledRow<uint8_t>,
              fillRow<1>},
             {keyedRow<uint16_t>, sampledRow<uint16_t>, doubledRow<uint16_t>,
              keyedSampledRow<uint16_t>, fillRow<2>},
             {keyedRow24, sampledRow24, doubledRow24, keyedSampledRow24, fillRow<3>},
             {keyedRow<uint32_t>, sampledRow<uint32_t>, doubledRow<uint32_t>,
              keyedSampledRow<uint32_t>, fillRow<4>}}};
}

} // namespace
} // namespace standin::ddraw::blit
