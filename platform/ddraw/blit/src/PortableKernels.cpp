/*
 * Builds the baseline kernel table at compile time and returns it by reference.
 */
#include "KernelLoops.h"

namespace standin::ddraw::blit {

const Kernels& portableKernels() {
    static constexpr Kernels kernels = kernelsNamed("portable");
    return kernels;
}

} // namespace standin::ddraw::blit
