// Built with -mavx2 (see CMakeLists.txt); called only when the processor has AVX2.
#include "KernelLoops.h"

namespace blit {

const Kernels& avx2Kernels() {
    static constexpr Kernels kernels = kernelsNamed("avx2");
    return kernels;
}

} // namespace blit
