#pragma once
// Standard controls: labels, buttons and memos.
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Strings.h"

#include <memory>

namespace standin::vcl {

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

// A push button over the platform's "BUTTON" class. A click (by the mouse, Space or the script)
// gives the parent form the button's ModalResult, then calls OnClick. On its form Enter clicks
// the Default button and Escape the Cancel button.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);

    bool Default() const { return FDefault; }
    void SetDefault(bool Value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult Value) { FModalResult = Value; }

    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
using enum TScrollStyle;

class TMemo;

// The lines of a memo: reads and changes go to the memo's text, so they always agree with what
// the user typed.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TMemo* Memo) : FMemo(Memo) {}
    int Count() const override;
    std::string Strings(int Index) const override;
    void SetStrings(int Index, const std::string& S) override;
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;

private:
    void readLines(TStringList& Lines) const;
    void setLines(const TStringList& Lines);

    TMemo* FMemo;
};

// A multi-line text editor over the platform's "EDIT" class; its text is also its Lines.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);

    TStrings* Lines() const { return FLines.get(); }
    void SetLines(TStrings* Value) { FLines->Assign(Value); }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;

private:
    std::unique_ptr<TMemoStrings> FLines;
    TScrollStyle FScrollBars = ssNone;
    bool FReadOnly = false;
};

} // namespace standin::vcl
