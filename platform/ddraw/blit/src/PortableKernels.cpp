#include "KernelLoops.h"

namespace blit {

const Kernels& portableKernels() {
    static constexpr Kernels kernels = kernelsNamed("portable");
    return kernels;
}

} // namespace blit
