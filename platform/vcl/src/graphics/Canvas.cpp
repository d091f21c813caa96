/*
 * Draws on a GDI device context that is obtained on demand, with font, pen and brush selected only
 * when an operation needs them. Drawing methods first pass RequiredState the states they depend
 * on, and FState records which already hold, so repeated calls select nothing twice. When a font,
 * pen or brush changes, its handler clears the matching flag and puts a stock object in its place;
 * the next drawing call selects the new one. Methods that may alter the picture finish with
 * Changed, which runs FOnChange.
 */
#include "vcl/Exceptions.h"
#include "vcl/Graphics.h"

#include <machine/PixelFormat.h>
#include <gdi/Bitmaps.h>
#include <gdi/Colors.h>

namespace standin::vcl {

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()),
      FBrush(std::make_unique<TBrush>()) {
    FFont->SetOnChange(Bind<&TCanvas::fontChanged>(this));
    FPen->SetOnChange(Bind<&TCanvas::penChanged>(this));
    FBrush->SetOnChange(Bind<&TCanvas::brushChanged>(this));
}

TCanvas::~TCanvas() {
    // Done in the body, while FFont, FPen and FBrush still exist: their GDI objects must leave the
    // context before the members are destroyed and delete them.
    SetHandle(nullptr);
}

HDC TCanvas::Handle() {
    RequiredState({csHandleValid});
    return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
    if (Value == FHandle) return;
    // The old context gets stock objects back while FHandle still names it. The context itself is
    // not deleted here.
    if (FHandle) {
        deselect();
        FState.Exclude(csHandleValid);
    }
    FHandle = Value;
    if (FHandle) {
        FState.Include(csHandleValid);
        // A new context has a position of its own, so the remembered one is carried over and
        // LineTo continues where the last line ended.
        MoveToEx(FHandle, FPenPos.x, FPenPos.y, nullptr);
    }
}

// GDI does not delete an object properly while it is selected into a context, so the canvas's own
// objects are swapped for stock ones. The handle flag is left to SetHandle.
void TCanvas::deselect() {
    if (!FHandle) return;
    if (FState.Contains(csPenValid)) SelectObject(FHandle, GetStockObject(BLACK_PEN));
    if (FState.Contains(csBrushValid)) SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
    if (FState.Contains(csFontValid)) SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    FState = FState - TCanvasState{csPenValid, csBrushValid, csFontValid};
}

// Called from TGraphicsObject::Changed before the old font handle is deleted, so the font has to
// leave the context here. With the flag clear it was not selected, and FHandle may be null.
void TCanvas::fontChanged(TObject*) {
    if (!FState.Contains(csFontValid)) return;
    FState.Exclude(csFontValid);
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
}

void TCanvas::penChanged(TObject*) {
    if (!FState.Contains(csPenValid)) return;
    FState.Exclude(csPenValid);
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
}

void TCanvas::brushChanged(TObject*) {
    if (!FState.Contains(csBrushValid)) return;
    FState.Exclude(csBrushValid);
    SelectObject(FHandle, GetStockObject(HOLLOW_BRUSH));
}

// Brings about just the states that are missing. With handle and pen valid, a request for handle,
// pen and brush leaves only the brush in needed, so one object is selected.
void TCanvas::RequiredState(TCanvasState ReqState) {
    const TCanvasState needed = ReqState - FState;
    if (needed.Empty()) return;
    // The handle comes first because the selections below use FHandle. CreateHandle is virtual and
    // has to leave a context in FHandle, or the drawing call ends in an exception.
    if (needed.Contains(csHandleValid)) {
        CreateHandle();
        if (!FHandle) throw EInvalidOperation(SNoCanvasHandle);
    }
    if (needed.Contains(csFontValid)) {
        SelectObject(FHandle, FFont->Handle());
        SetTextColor(FHandle, ColorToRGB(FFont->Color()));
    }
    if (needed.Contains(csPenValid)) SelectObject(FHandle, FPen->Handle());
    if (needed.Contains(csBrushValid)) {
        SelectObject(FHandle, FBrush->Handle());
        const COLORREF colour = ColorToRGB(FBrush->Color());
        // The background colour and mode also govern text boxes and the gaps of dashed lines. For
        // a brush that is not solid the colour is inverted: red, 0x0000FF, gives 0xFFFF00.
        if (FBrush->Style() == bsSolid) {
            SetBkColor(FHandle, colour);
            SetBkMode(FHandle, OPAQUE);
        } else {
            // Hatches and clear brushes leave what lies between their lines.
            SetBkColor(FHandle, ~colour & 0xFFFFFF);
            SetBkMode(FHandle, TRANSPARENT);
        }
    }
    FState = FState + needed;
}

void TCanvas::Changed() {
    if (FOnChange) FOnChange(this);
}

void TCanvas::MoveTo(int X, int Y) {
    RequiredState({csHandleValid});
    MoveToEx(FHandle, X, Y, nullptr);
    FPenPos = {X, Y};
}

void TCanvas::LineTo(int X, int Y) {
    // The brush is needed too, since its background colour and mode decide what shows between the
    // dashes of a styled pen.
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(FHandle, X, Y);
    FPenPos = {X, Y};
    Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    TextOutA(FHandle, X, Y, Text.data(), int(Text.size()));
    Changed();
}

TSize TCanvas::TextExtent(const std::string& Text) {
    RequiredState({csHandleValid, csFontValid});
    TSize size{0, 0};
    GetTextExtentPoint32A(FHandle, Text.data(), int(Text.size()), &size);
    return size;
}

void TCanvas::FillRect(const TRect& Rect) {
    RequiredState({csHandleValid, csBrushValid});
    ::FillRect(FHandle, &Rect, FBrush->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& Rect) {
    RequiredState({csHandleValid, csBrushValid});
    ::FrameRect(FHandle, &Rect, FBrush->Handle());
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Rectangle(FHandle, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::StretchDraw(const TRect& Rect, TGraphic* Graphic) {
    if (!Graphic || Graphic->Empty()) return;
    RequiredState({csHandleValid});
    Graphic->Draw(this, Rect);
    Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
    // When one side is monochrome, StretchBlt converts using the text and background colours of
    // the contexts, hence the font and brush here and the brush on the source canvas.
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    Canvas->RequiredState({csHandleValid, csBrushValid});
    StretchBlt(FHandle, Dest.left, Dest.top, RectWidth(Dest), RectHeight(Dest), Canvas->FHandle,
               Source.left, Source.top, RectWidth(Source), RectHeight(Source), FCopyMode);
    Changed();
}

// Stretches part of a bitmap onto the canvas with the pixels of one colour replaced by the brush
// colour. The replacement is made in a temporary copy, so Bitmap keeps its pixels. An empty or
// mirrored source draws nothing.
void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
    if (!Bitmap) return;
    RequiredState({csHandleValid, csBrushValid});
    const int w = RectWidth(Source), h = RectHeight(Source);
    if (w <= 0 || h <= 0) return;
    TBitmap copy;
    // With 24 bits each pixel holds its whole colour, so the key and the brush colour can be
    // compared and written as raw values without a palette.
    copy.SetPixelFormat(pf24bit);
    copy.SetSize(w, h);
    copy.Canvas()->CopyRect(Rect(0, 0, w, h), Bitmap->Canvas(), Source);
    machine::PixelBuffer pixels;
    std::vector<uint32_t> colours;
    if (gdi::bitmapPixels(copy.Handle(), pixels, colours)) {
        const uint32_t key =
            machine::rgbToRaw(pixels.format, gdi::rgbOfColorref(ColorToRGB(Color)));
        const uint32_t brush =
            machine::rgbToRaw(pixels.format, gdi::rgbOfColorref(ColorToRGB(FBrush->Color())));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (machine::readPixel(pixels.format, pixels.row(y), x) == key)
                    machine::writePixel(pixels.format, pixels.row(y), x, brush);
    }
    StretchBlt(FHandle, Dest.left, Dest.top, RectWidth(Dest), RectHeight(Dest),
               copy.Canvas()->Handle(), 0, 0, w, h, SRCCOPY);
    Changed();
}

TColor TCanvas::Pixels(int X, int Y) {
    RequiredState({csHandleValid});
    return TColor(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
    RequiredState({csHandleValid, csPenValid});
    SetPixel(FHandle, X, Y, ColorToRGB(Value));
    Changed();
}

TRect TCanvas::ClipRect() {
    RequiredState({csHandleValid});
    TRect r{0, 0, 0, 0};
    GetClipBox(FHandle, &r);
    return r;
}

} // namespace standin::vcl
