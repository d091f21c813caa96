// Screenshots of the back buffer into numbered bitmap files beside the program.
#include "GameEngineUnit.h"

void TGameEngine::TakeScreenshot() {
    // One attempt per request: a failure raises out of this frame only.
    FScreenshotPending = false;
    const auto bitmap = CopySurfaceToBitmap(GetGameScreen()->BackBuffer());
    SaveBitmapFile(bitmap.get(), FreeScreenshotName());
    DebugMsg("Screenshot taken.");
}
