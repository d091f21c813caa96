#pragma once

namespace standin::vcl {

// The class library's start-up: at program start, before WinMain, it reads the desktop's depth
// its JPEG images decode for.
void start();

} // namespace standin::vcl
