#pragma once
// Standard controls: labels.
#include "vcl/Controls.h"

namespace vcl {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;

// Text drawn on its parent in its font. With AutoSize the label takes the size of its text.
class TCustomLabel : public TGraphicControl {
public:
    explicit TCustomLabel(TComponent* AOwner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // A transparent label draws only its text; another fills its area with its colour first.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // An '&' underlines the next character instead of showing itself.
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);

    void Dispatch(TMessage& Message) override;
    void Loaded() override;

protected:
    void Paint() override;

private:
    UINT textFlags() const;
    void adjustBounds();

    bool FAutoSize = true;
    TAlignment FAlignment = taLeftJustify;
    bool FTransparent = false;
    bool FShowAccelChar = true;
};

class TLabel : public TCustomLabel {
public:
    using TCustomLabel::TCustomLabel;
};

} // namespace vcl
