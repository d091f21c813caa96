/*
 * Wraps GDI fonts, pens and brushes as property objects whose handles are made on first use. A
 * setter that alters a property calls Changed, which drops the handle, tells the listener and then
 * deletes the old object; the next request for the handle builds one from the current properties.
 * TCanvas relies on that order to deselect an object before it is deleted.
 */
#include "vcl/Graphics.h"

#include <winuser.h>

#include <cmath>
#include <cstring>

namespace standin::vcl {
namespace {

// a * b / c rounded to the nearest whole number, halves away from zero.
int mulDiv(int a, int b, int c) {
    // The product is formed in double, so a large a * b does not overflow int.
    return int(std::lround(double(a) * b / c));
}

} // namespace

// Negative values name system colours by their low byte: 0x8000000F, negative as a signed 32-bit
// number, asks GetSysColor for index 15. Other values are already COLORREFs.
COLORREF ColorToRGB(TColor Color) {
    if (Color < 0) return GetSysColor(Color & 0xFF);
    return COLORREF(Color);
}

TGraphicsObject::~TGraphicsObject() {
    if (FHandle) DeleteObject(FHandle);
}

HGDIOBJ TGraphicsObject::handle() {
    if (!FHandle) FHandle = createHandle();
    return FHandle;
}

void TGraphicsObject::Changed() {
    // FHandle is cleared before the listener runs, so a listener that asks for the handle gets a
    // new object. The old one is deleted last, once the listener has had the chance to deselect
    // it.
    const HGDIOBJ old = FHandle;
    FHandle = nullptr;
    if (FOnChange) FOnChange(this);
    if (old) DeleteObject(old);
}

TFont::TFont() = default;

void TFont::SetName(const std::string& Value) {
    if (Value.empty() || Value == FName) return;
    FName = Value;
    Changed();
}

void TFont::SetHeight(int Value) {
    if (Value == FHeight) return;
    FHeight = Value;
    Changed();
}

// Heights are negative when they measure the characters without internal leading, hence the sign
// change. At 96 pixels an inch, size 10 becomes height -13, and -13 reads back as 9.75, rounded to
// 10.
int TFont::Size() const {
    return -mulDiv(FHeight, 72, PixelsPerInch);
}

void TFont::SetSize(int Value) {
    SetHeight(-mulDiv(Value, PixelsPerInch, 72));
}

void TFont::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    // The colour is not part of the GDI font, but the notification makes the canvas set its text
    // colour again at the next use.
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value) {
    if (Value == FPitch) return;
    FPitch = Value;
    Changed();
}

void TFont::Assign(TPersistent* Source) {
    if (auto* font = dynamic_cast<TFont*>(Source)) {
        // Fields are copied directly so that the listener hears of one change, not one for each
        // property. FOnChange stays that of the target.
        FName = font->FName;
        FHeight = font->FHeight;
        FColor = font->FColor;
        FStyle = font->FStyle;
        FPitch = font->FPitch;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HGDIOBJ TFont::createHandle() const {
    LOGFONTA lf{};
    lf.lfHeight = FHeight;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = FPitch == fpFixed      ? FIXED_PITCH
                          : FPitch == fpVariable ? VARIABLE_PITCH
                                                 : DEFAULT_PITCH;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long
    // name is cut and still ends in a zero.
    std::strncpy(lf.lfFaceName, FName.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

void TPen::SetColor(TColor Value) {
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TPen::SetWidth(int Value) {
    if (Value == FWidth || Value < 0) return;
    FWidth = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TPen::Assign(TPersistent* Source) {
    if (auto* pen = dynamic_cast<TPen*>(Source)) {
        FColor = pen->FColor;
        FWidth = pen->FWidth;
        FStyle = pen->FStyle;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HGDIOBJ TPen::createHandle() const {
    // Indexed by the value of TPenStyle, so the entries must keep the order of that enumeration.
    static constexpr int styles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                     PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    return CreatePen(styles[int(FStyle)], FWidth, ColorToRGB(FColor));
}

void TBrush::SetColor(TColor Value) {
    // A clear brush goes on even when given the colour it already has, because the assignment
    // still has to make it solid.
    if (Value == FColor && FStyle != bsClear) return;
    FColor = Value;
    // A clear brush shows no colour: giving it one makes it solid.
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TBrush::Assign(TPersistent* Source) {
    if (auto* brush = dynamic_cast<TBrush*>(Source)) {
        FColor = brush->FColor;
        FStyle = brush->FStyle;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HGDIOBJ TBrush::createHandle() const {
    // Indexed by TBrushStyle. The two leading zeros only hold places; solid and clear brushes are
    // handled by their own cases.
    static constexpr int hatches[] = {
        0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
    switch (FStyle) {
    case bsSolid:
        return CreateSolidBrush(ColorToRGB(FColor));
    case bsClear:
        return GetStockObject(NULL_BRUSH);
    default:
        return CreateHatchBrush(hatches[int(FStyle)], ColorToRGB(FColor));
    }
}

} // namespace standin::vcl
