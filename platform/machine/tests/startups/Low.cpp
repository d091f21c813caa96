/*
 * Holds the shared list of start-ups and adds "low" to it.
 */
#include "StartsSeen.h"

namespace startup_test {

std::vector<std::string>& startsSeen() {
    static std::vector<std::string> seen;
    return seen;
}

void startLow() {
    startsSeen().push_back("low");
}

} // namespace startup_test
