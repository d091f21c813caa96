#pragma once

namespace standin::mda {

// The monochrome adapter's start-up: the script's dump of its display.
void start();

} // namespace standin::mda
