/*
 * Names, captures and writes screenshots. FreeScreenshotName only looks for a free name and
 * reserves nothing, so it returns the same one until a file is saved there.
 */
#include "ScreenshotFiles.h"

#include <DirectDrawSurface.h>
#include <SurfaceCanvas.h>

#include <vcl/Conversions.h>
#include <vcl/Files.h>

using namespace standin::vcl;

const std::string& ScreenshotDir() {
    static const std::string dir = ExtractFilePath(ParamStr(0));
    return dir;
}

std::string ScreenshotNumber(int N) {
    const std::string text = IntToStr(N);
    // The size test also keeps the unsigned subtraction from wrapping: 7 becomes "007", 1234 stays
    // as it is.
    return text.size() < 3 ? std::string(3 - text.size(), '0') + text : text;
}

std::string FreeScreenshotName() {
    std::string name;
    int n = 1;
    do {
        name = ScreenshotDir() + "Screen" + ScreenshotNumber(n) + ".bmp";
        ++n;
    } while (FileExists(name));
    return name;
}

std::unique_ptr<TBitmap> CopySurfaceToBitmap(TDirectDrawSurface* Surface) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(Surface->Width(), Surface->Height());
    TDirectDrawSurfaceCanvas* canvas = Surface->Canvas();
    // Declared before the copy so that the canvas is released even if CopyRect throws.
    TCanvasRelease release(canvas);
    bitmap->Canvas()->CopyRect(Rect(0, 0, bitmap->Width(), bitmap->Height()), canvas,
                               Surface->ClientRect());
    return bitmap;
}

void SaveBitmapFile(TBitmap* Bitmap, const std::string& FileName) {
    try {
        Bitmap->SaveToFile(FileName);
    } catch (...) {
        // A failed save must not leave a partial file, which would also use up its number.
        DeleteFile(FileName);
        throw;
    }
}
