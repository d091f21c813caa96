#pragma once
// Screenshot files: their folder and names, and the copy of a surface they are saved from.
#include <vcl/Graphics.h>

#include <memory>
#include <string>

class TDirectDrawSurface;

// The program's folder with its trailing separator, read from the program's name on first use.
const std::string& ScreenshotDir();
// N in decimal, zero-filled to at least three digits.
std::string ScreenshotNumber(int N);
// ScreenshotDir + "Screen" + the number + ".bmp" for the first number from 1 without a file.
std::string FreeScreenshotName();
// A 24-bit bitmap of the whole surface, copied through the surface's canvas (released again), so
// that every depth keeps its colours.
std::unique_ptr<standin::vcl::TBitmap> CopySurfaceToBitmap(TDirectDrawSurface* Surface);
// Saves the bitmap as a BMP file; a save that fails after the file was made removes it again.
void SaveBitmapFile(standin::vcl::TBitmap* Bitmap, const std::string& FileName);
