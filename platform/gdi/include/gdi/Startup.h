#pragma once

namespace standin::gdi {

// gdi's start-up: the script's screen dump and the screen a failed run leaves behind.
void start();

} // namespace standin::gdi
