#pragma once
// A started full-screen game screen at a chosen depth, with helpers that make and fill surface
// wrappers on it.
#include "ScreenFormFixture.h"

#include <functional>
#include <string>
#include <vector>

class SurfaceWrapperTest : public GameScreenTest {
protected:
    // Full screen at 640 x 480 x Bits, initialized.
    void startAt(int Bits);
    TDirectDrawSurface* surface(int Width, int Height);
    // Every pixel set to Value(x, y).
    static void paint(TDirectDrawSurface* Surface, const std::function<uint32_t(int, int)>& Value);
    static std::vector<uint32_t> pixels(TDirectDrawSurface* Surface);
    static standin::ddraw::SurfaceInfo info(TDirectDrawSurface* Surface);
};

// How often Api was called since recording started.
int callsOf(const std::string& Api);
// The class name and message of what Action raises, "" when it raises nothing.
std::string raisedBy(const std::function<void()>& Action);
