#pragma once
#include "Canvas.h"

#include <gtest/gtest.h>

#include <string>

// Compares the canvas, pixel by pixel as 0x00RRGGBB, with the 24-bit BMP golden/<name>.bmp of the
// test sources. With STANDIN_UPDATE_GOLDEN=1 in the environment the file is written from the
// canvas instead (on purpose only: look at the new image before committing it).
::testing::AssertionResult matchesGolden(const Canvas& canvas, const std::string& name);
