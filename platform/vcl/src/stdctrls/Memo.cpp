/*
 * Shows a multi-line edit control's text as a list of lines. TMemoStrings stores no lines: each
 * access splits the memo's whole text into a temporary list, and each edit joins that list and
 * writes the text back. A loop over the lines therefore splits the text again at every step. The
 * memo's own settings become window styles in CreateParams.
 */
#include "vcl/StdCtrls.h"

namespace standin::vcl {

void TMemoStrings::readLines(TStringList& Lines) const {
    Lines.SetText(FMemo->Text());
}

void TMemoStrings::setLines(const TStringList& Lines) {
    FMemo->SetText(Lines.Text());
}

int TMemoStrings::Count() const {
    TStringList list;
    readLines(list);
    return list.Count();
}

std::string TMemoStrings::Strings(int Index) const {
    TStringList list;
    readLines(list);
    return list.Strings(Index);
}

// Read, change and write back, as in Insert and Delete; if the list throws on the index, the
// memo's text stays untouched.
void TMemoStrings::SetStrings(int Index, const std::string& S) {
    TStringList list;
    readLines(list);
    list.SetStrings(Index, S);
    setLines(list);
}

void TMemoStrings::Insert(int Index, const std::string& S) {
    TStringList list;
    readLines(list);
    list.Insert(Index, S);
    setLines(list);
}

void TMemoStrings::Delete(int Index) {
    TStringList list;
    readLines(list);
    list.Delete(Index);
    setLines(list);
}

void TMemoStrings::Clear() {
    FMemo->SetText("");
}

TMemo::TMemo(TComponent* AOwner)
    : TWinControl(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    FControlStyle.Exclude(csSetCaption);
    FControlStyle.Exclude(csClickEvents);
    FControlStyle.Exclude(csCaptureMouse);
    SetTabStop(true);
    SetBounds(Left(), Top(), 185, 89);
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    if (Value == FScrollBars) return;
    FScrollBars = Value;
    // The scroll bars are creation styles, so a new window is made and CreateParams runs again.
    // Without a window, the stored value waits for the first creation.
    if (HandleAllocated()) RecreateWnd();
}

void TMemo::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TMemo::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "EDIT");
    Params.Style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_BORDER;
    if (FScrollBars == ssVertical || FScrollBars == ssBoth) Params.Style |= WS_VSCROLL;
    if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) Params.Style |= WS_HSCROLL;
    if (FReadOnly) Params.Style |= ES_READONLY;
}

void TMemo::Dispatch(TMessage& Message) {
    // Enter starts a new line rather than pressing the form's default button.
    if (Message.Msg == CM_WANTSPECIALKEY && Message.WParam == VK_RETURN && !FReadOnly) {
        // Result 1 claims the key for the memo. A read-only memo does not get here, so its Enter
        // goes the inherited way.
        Message.Result = 1;
        return;
    }
    TWinControl::Dispatch(Message);
}

} // namespace standin::vcl
