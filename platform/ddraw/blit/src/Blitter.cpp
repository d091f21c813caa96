/*
 * Lists the fast blitters this processor can run and picks the default from that list, which holds
 * at least the portable one.
 */
#include "FastBlitter.h"

namespace standin::ddraw::blit {

std::vector<const Blitter*> fastBlitters() {
    static const FastBlitter portable(portableKernels());
    std::vector<const Blitter*> blitters{&portable};
#ifdef STANDIN_BLIT_AVX2
    static const FastBlitter avx2(avx2Kernels());
    // Goes last because fastBlitter takes the back of the list.
    if (__builtin_cpu_supports("avx2")) blitters.push_back(&avx2);
#endif
    return blitters;
}

const Blitter& fastBlitter() {
    static const Blitter& fastest = *fastBlitters().back();
    return fastest;
}

} // namespace standin::ddraw::blit
