#pragma once

namespace standin::kernel32 {

// kernel32's start-up: the script's steps on modules and files.
void start();

} // namespace standin::kernel32
