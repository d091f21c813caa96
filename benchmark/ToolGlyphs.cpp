#include "ToolGlyphs.h"

#include <vcl/Graphics.h>

using namespace standin::vcl;

namespace {

constexpr int kSide = 16;
// Pixels of this colour are not drawn.
constexpr TColor kMask = clFuchsia;

void fill(TCanvas* Canvas, TColor Colour, int Left, int Top, int Right, int Bottom) {
    Canvas->Brush()->SetColor(Colour);
    Canvas->FillRect(TRect{Left, Top, Right, Bottom});
}

// A disk: dark blue body, white label, grey shutter.
void drawSave(TCanvas* Canvas, int X) {
    fill(Canvas, 0x800000, X + 1, 1, X + 15, 15);
    fill(Canvas, clWhite, X + 3, 2, X + 13, 8);
    fill(Canvas, 0xC0C0C0, X + 5, 10, X + 11, 15);
    fill(Canvas, 0x800000, X + 9, 11, X + 10, 14);
}

// A blue "i" in a white circle's square.
void drawAbout(TCanvas* Canvas, int X) {
    fill(Canvas, clWhite, X + 2, 2, X + 14, 14);
    fill(Canvas, 0xFF0000, X + 7, 4, X + 9, 6);
    fill(Canvas, 0xFF0000, X + 7, 7, X + 9, 12);
    fill(Canvas, 0xFF0000, X + 6, 12, X + 10, 13);
}

// A red cross.
void drawQuit(TCanvas* Canvas, int X) {
    for (int i = 2; i < 14; ++i) {
        fill(Canvas, 0x0000C0, X + i, i, X + i + 2, i + 2);
        fill(Canvas, 0x0000C0, X + 14 - i, i, X + 16 - i, i + 2);
    }
}

} // namespace

void AddToolGlyphs(TCustomImageList* Images) {
    TBitmap glyphs;
    glyphs.SetWidth(3 * kSide);
    glyphs.SetHeight(kSide);
    TCanvas* canvas = glyphs.Canvas();
    fill(canvas, kMask, 0, 0, 3 * kSide, kSide);
    drawSave(canvas, 0);
    drawAbout(canvas, kSide);
    drawQuit(canvas, 2 * kSide);
    Images->AddMasked(&glyphs, kMask);
}
