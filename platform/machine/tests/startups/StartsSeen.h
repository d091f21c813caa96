#pragma once
// Two libraries, the upper linking the lower, whose start-ups note that they ran.
#include <string>
#include <vector>

namespace startup_test {

std::vector<std::string>& startsSeen();

void startLow();
void startHigh();

} // namespace startup_test
