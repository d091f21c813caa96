/*
 * Draws a text label without a window of its own and, with auto-size on, fits its bounds to the
 * text. Painting and measuring share textFlags, so the measured size matches what is drawn.
 * Changes of text, font or accelerator display, and the end of loading, lead to adjustBounds.
 */
#include "vcl/StdCtrls.h"

namespace standin::vcl {

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csOpaque);
    SetBounds(Left(), Top(), 65, 17);
}

void TCustomLabel::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    adjustBounds();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (Value == FTransparent) return;
    FTransparent = Value;
    // An opaque control promises to fill its whole area, which Paint does just when not
    // transparent.
    if (Value)
        FControlStyle.Exclude(csOpaque);
    else
        FControlStyle.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (Value == FShowAccelChar) return;
    FShowAccelChar = Value;
    adjustBounds();
    Invalidate();
}

UINT TCustomLabel::textFlags() const {
    // Indexed by TAlignment's value, so the order must follow that enumeration.
    static constexpr UINT alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    return DT_EXPANDTABS | alignments[int(FAlignment)] | (FShowAccelChar ? 0 : DT_NOPREFIX);
}

void TCustomLabel::Paint() {
    TCanvas* canvas = Canvas();
    TRect area = ClientRect();
    if (!FTransparent) {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(area);
    }
    // Set after the fill, so the text is drawn without a background behind its letters.
    canvas->Brush()->SetStyle(bsClear);
    canvas->SetFont(Font());
    const std::string text = Text();
    DrawTextA(canvas->Handle(), text.c_str(), int(text.size()), &area, textFlags());
}

void TCustomLabel::adjustBounds() {
    // Bounds stay as they are during loading; Loaded measures once afterwards.
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    // The text's size in the label's font, measured on a context of its own.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFont = SelectObject(dc, Font()->Handle());
    const std::string text = Text();
    RECT r{0, 0, 0, 0};
    // Empty text is measured as one space, which keeps the label a line high.
    DrawTextA(dc, text.empty() ? " " : text.c_str(), text.empty() ? 1 : int(text.size()), &r,
              textFlags() | DT_CALCRECT);
    // The font belongs to the label, so it is taken out of the context before that is deleted.
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    int left = Left();
    // Keeps the right edge in place: at left 10 and width 65, a text 40 wide moves left to 35, and
    // the edge stays at 75.
    if (FAlignment == taRightJustify) left += Width() - RectWidth(r);
    SetBounds(left, Top(), RectWidth(r), RectHeight(r));
}

void TCustomLabel::Dispatch(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) adjustBounds();
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    adjustBounds();
}

} // namespace standin::vcl
