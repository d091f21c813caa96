#pragma once

namespace standin::dinput {

// dinput's start-up: the "DInput.dll" module and the script's injected input faults.
void start();

} // namespace standin::dinput
