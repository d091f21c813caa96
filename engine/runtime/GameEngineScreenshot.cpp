// Screenshots of the back buffer into numbered bitmap files beside the program.
#include "GameEngineUnit.h"

std::string ScreenshotDir;

std::string ScreenshotNumber(int N) {
    std::string text = std::to_string(N);
    while (text.size() < 3) text.insert(text.begin(), '0');
    return text;
}

void TGameEngine::TakeScreenshot() {
    FScreenshotPending = false;
}
