#pragma once
#include <testing/ScreenDump.h>

#include <gtest/gtest.h>

#include <string>

// Compares picture, pixel by pixel as 0x00RRGGBB, with the 24-bit BMP at path. With
// STANDIN_UPDATE_GOLDEN=1 in the environment the file is written from the picture instead (on
// purpose only: look at the new image before committing it).
::testing::AssertionResult matchesGolden(const ScreenDump& picture, const std::string& path);
