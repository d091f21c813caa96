#pragma once

namespace standin::ddraw {

// DirectDraw's start-up: the "DDraw.dll" module and the surfaces' interface for the 3D layer.
void start();

} // namespace standin::ddraw
