// Built with -mavx2 (see CMakeLists.txt); called only when the processor has AVX2.
#include "KernelLoops.h"

namespace standin::ddraw::blit {

const Kernels& avx2Kernels() {
    static constexpr Kernels kernels = kernelsNamed("avx2");
    return kernels;
}

} // namespace standin::ddraw::blit
