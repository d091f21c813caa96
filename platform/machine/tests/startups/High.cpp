/*
 * Start-up of the upper library, which notes "high" when run.
 */
#include "StartsSeen.h"

namespace startup_test {

void startHigh() {
    startsSeen().push_back("high");
}

} // namespace startup_test
