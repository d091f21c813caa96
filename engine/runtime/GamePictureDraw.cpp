// Drawing a picture's cells: onto surfaces from the picture's surface, and at design time onto
// a canvas from its image.
#include "GamePicture.h"

#include <windows.h>

using namespace standin::vcl;

namespace {

// Callers index FCells right after this test, so the cell count must never exceed that table's
// size.
bool validCell(const TGamePicture* Master, int CellIndex) {
    return CellIndex >= 0 && CellIndex < Master->CellCount();
}

// The image as a bitmap: the bitmap itself, or one drawn from a graphic of another kind into
// Temporary (which is never put into the picture, so the image stays what it is).
TBitmap* imageBitmap(TGraphic* Graphic, TBitmap& Temporary) {
    // This is the picture's live image, not a copy, so callers may only read from it. In the other
    // case the result points at Temporary, which must outlive its use.
    if (auto* bitmap = dynamic_cast<TBitmap*>(Graphic)) return bitmap;
    Temporary.SetPixelFormat(pf24bit);
    Temporary.SetSize(Graphic->Width(), Graphic->Height());
    Temporary.Canvas()->StretchDraw(Rect(0, 0, Graphic->Width(), Graphic->Height()), Graphic);
    return &Temporary;
}

} // namespace

void TGamePicture::GetCellRect(int Index, TRect& Rect) const {
    const TGamePicture* m = GetMaster();
    // The parameter Rect hides the function of the same name, hence the qualified call.
    Rect = validCell(m, Index) ? m->FCells[size_t(Index)] : standin::vcl::Rect(0, 0, 0, 0);
}

void TGamePicture::Draw(TDirectDrawSurface* Dest, int X, int Y, int CellIndex) {
    TGamePicture* m = GetMaster();
    if (!validCell(m, CellIndex)) return;
    // Subtracting the hot spot puts that point, not the cell's corner, on (X, Y): centred in a 32
    // pixel wide cell, X = 100 gives a left edge of 84.
    Dest->Draw(X - m->FHotSpot->EffectiveX(), Y - m->FHotSpot->EffectiveY(),
               m->FCells[size_t(CellIndex)], m->FSurface.get(), {}, m->FTransparent);
}

void TGamePicture::DrawAlpha(TDirectDrawSurface* Dest, int X, int Y, int CellIndex, int Alpha) {
    TGamePicture* m = GetMaster();
    if (!validCell(m, CellIndex)) return;
    Dest->DrawAlpha(X - m->FHotSpot->EffectiveX(), Y - m->FHotSpot->EffectiveY(),
                    m->FCells[size_t(CellIndex)], m->FSurface.get(), m->FTransparent, Alpha);
}

void TGamePicture::DrawRotated(TDirectDrawSurface* Dest, int X, int Y, int CellIndex,
                               double CenterX, double CenterY, int Angle) {
    TGamePicture* m = GetMaster();
    // The call below is made on the picture's own surface instead of on Dest, so a missing surface
    // has to be ruled out here.
    if (!validCell(m, CellIndex) || !m->FSurface) return;
    m->FSurface->DrawRotated(X - m->FHotSpot->EffectiveX(), Y - m->FHotSpot->EffectiveY(),
                             m->Width(), m->Height(), m->FCells[size_t(CellIndex)], Dest, CenterX,
                             CenterY, m->FTransparent, Angle);
}

void TGamePicture::StretchDraw(TDirectDrawSurface* Dest, const TRect& DestRect, int CellIndex) {
    TGamePicture* m = GetMaster();
    if (!validCell(m, CellIndex)) return;
    TRect dest = DestRect;
    // The shift is in unscaled cell pixels and keeps the rectangle's size: with a centred hot spot
    // and a 32 pixel wide cell, 100..164 becomes 84..148.
    OffsetRect(&dest, -m->FHotSpot->EffectiveX(), -m->FHotSpot->EffectiveY());
    Dest->StretchDraw(dest, m->FCells[size_t(CellIndex)], m->FSurface.get(), m->FTransparent);
}

void TGamePicture::Darken(int Level) {
    TGamePicture* m = GetMaster();
    // The surface is both source and target, so each call works on what earlier ones left; Reload
    // brings the image back.
    if (!m->FSurface) return;
    // In a grid the first cell's size from the image's top-left corner.
    m->FSurface->DrawDarkened(Rect(0, 0, m->Width(), m->Height()), 0, 0, m->FSurface.get(),
                              m->FTransparent, Level);
    m->UpdateTransparentColor();
    // The master's handlers are told, but the picture they receive is the one Darken was called
    // on.
    m->NotifyChange(this, pcChange);
}

// --- design time ---

void TGamePicture::DrawOnCanvas(TCanvas* Canvas, const TRect& Rect, int CellIndex, int X, int Y,
                                bool Stretch, bool Tile, bool Center) {
    TGamePicture* m = GetMaster();
    if (m->FCellCount == 0 || !m->FPicture->Graphic()) return;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clBlack);
    if (Stretch) {
        DrawCellOnCanvas(Canvas, CellIndex, Canvas->ClipRect());
    } else if (Tile) {
        const int w = m->Width(), h = m->Height();
        // A width or height of 0 would keep the tiling loops from ever advancing.
        if (w < 1 || h < 1) return;
        for (int y = 0; y < Rect.bottom; y += h)
            for (int x = 0; x < Rect.right; x += w) copyCell(Canvas, CellIndex, x, y);
    } else if (Center) {
        copyCell(Canvas, CellIndex, Rect.right / 2 - m->FCellWidth / 2,
                 Rect.bottom / 2 - m->FCellHeight / 2);
    } else {
        // Passed unshifted, because copyCell subtracts the hot spot itself.
        copyCell(Canvas, CellIndex, X, Y);
    }
}

// Copies the cell at its own size and pays no heed to FTransparent, so pixels of the key colour
// are painted like the rest.
void TGamePicture::copyCell(TCanvas* Canvas, int CellIndex, int PX, int PY) {
    TGamePicture* m = GetMaster();
    if (!validCell(m, CellIndex)) return;
    const TRect& cell = m->FCells[size_t(CellIndex)];
    TBitmap temporary;
    TBitmap* image = imageBitmap(m->FPicture->Graphic(), temporary);
    Canvas->CopyRect(Bounds(PX - m->FHotSpot->EffectiveX(), PY - m->FHotSpot->EffectiveY(),
                            m->FCellWidth, m->FCellHeight),
                     image->Canvas(), cell);
}

void TGamePicture::DrawCellOnCanvas(TCanvas* Canvas, int CellIndex, const TRect& DestRect) {
    TGamePicture* m = GetMaster();
    TRect dest = DestRect;
    OffsetRect(&dest, -m->FHotSpot->EffectiveX(), -m->FHotSpot->EffectiveY());
    Canvas->Brush()->SetColor(clBlack);
    if (!validCell(m, CellIndex) || !m->FPicture->Graphic()) return;
    const TRect& cell = m->FCells[size_t(CellIndex)];
    TBitmap source;
    TBitmap* image = imageBitmap(m->FPicture->Graphic(), source);
    TBitmap copy;
    // The cell is first built at its own size, so the key colour is replaced on exact pixels
    // before any stretching.
    copy.SetSize(RectWidth(cell), RectHeight(cell));
    const TRect whole = Rect(0, 0, RectWidth(cell), RectHeight(cell));
    if (m->FTransparent) {
        copy.Canvas()->Brush()->SetColor(clBlack);
        // BrushCopy swaps pixels of the key colour for the target canvas's brush colour, so the
        // black brush must be set before it.
        copy.Canvas()->BrushCopy(whole, image, cell, m->FKeyColor);
    } else {
        copy.Canvas()->CopyRect(whole, image->Canvas(), cell);
    }
    Canvas->StretchDraw(dest, &copy);
}
