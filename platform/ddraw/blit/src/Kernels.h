#pragma once
#include <cstdint>

// Row routines of one instruction set, per pixel size. Source and destination never overlap
// (the caller reads overlapping sources through a temporary); pointers need no alignment.
namespace standin::ddraw::blit {

struct RowKernels {
    // d[i] = s[i] unless s[i] == key.
    void (*keyed)(uint8_t* d, const uint8_t* s, int64_t pixels, uint32_t key);
    // d[i] = s[columns[i]]; the columns run one way (ascending, or descending when mirrored).
    void (*sampled)(uint8_t* d, const uint8_t* s, const int32_t* columns, int64_t pixels);
    // d[i] = s[i / 2]: the columns of a stretch to twice the width.
    void (*doubled)(uint8_t* d, const uint8_t* s, int64_t pixels);
    // d[i] = s[columns[i]] unless that is key.
    void (*keyedSampled)(uint8_t* d, const uint8_t* s, const int32_t* columns, int64_t pixels,
                         uint32_t key);
    // d[i] = raw.
    void (*fill)(uint8_t* d, int64_t pixels, uint32_t raw);
};

struct Kernels {
    const char* name;
    RowKernels bySize[4]; // index: bytes per pixel - 1
};

// Plain C++ that the compiler vectorises for the build's baseline processor.
const Kernels& portableKernels();
#ifdef STANDIN_BLIT_AVX2
// The same loops compiled for processors with AVX2; only run when the processor has it.
const Kernels& avx2Kernels();
#endif

} // namespace standin::ddraw::blit
