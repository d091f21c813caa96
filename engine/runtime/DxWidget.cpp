// The widget base: its place in a scene, its keyboard events and its frame at design time.
#include "DxWidget.h"

#include "DxScene.h"

#include <vcl/Exceptions.h>

using namespace standin::vcl;

namespace {

// An owner that is no form is searched upwards from its parent: for a panel on a scene on a form,
// the loop tries the scene, then the form. An owner that is no control yields null.
TCustomForm* formOf(TComponent* Owner) {
    if (auto* form = dynamic_cast<TCustomForm*>(Owner)) return form;
    auto* control = dynamic_cast<TControl*>(Owner);
    for (TWinControl* parent = control ? control->Parent() : nullptr; parent;
         parent = parent->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(parent)) return form;
    return nullptr;
}

} // namespace

// FForm is worked out once, from the owner; moving the widget to another parent later does not
// change it.
TDxWidget::TDxWidget(TComponent* AOwner) : TGraphicControl(AOwner), FForm(formOf(AOwner)) {
    SetBounds(Left(), Top(), 100, 100);
}

void TDxWidget::ValidateContainer(TComponent* AComponent) {
    if (auto* scene = dynamic_cast<TDxScene*>(AComponent)) {
        // The inherited check runs first, so if it throws, FScene keeps its former value.
        TGraphicControl::ValidateContainer(AComponent);
        FScene = scene;
        return;
    }
    // The widget's own state: a widget made on a designed form is marked only after it joined
    // its owner.
    if (Designing()) throw Exception("DirectX widgets must be inserted in a TDxScene.");
}

void TDxWidget::KeyDown(uint16_t Key, TShiftState Shift) {
    if (formPreviews() && FForm->OnKeyDown()) FForm->OnKeyDown()(this, Key, Shift);
    if (FOnKeyDown) FOnKeyDown(this, Key, Shift);
}

void TDxWidget::KeyPress(char Key) {
    if (formPreviews() && FForm->OnKeyPress()) FForm->OnKeyPress()(this, Key);
    if (FOnKeyPress) FOnKeyPress(this, Key);
}

void TDxWidget::KeyUp(uint16_t Key, TShiftState Shift) {
    if (formPreviews() && FForm->OnKeyUp()) FForm->OnKeyUp()(this, Key, Shift);
    if (FOnKeyUp) FOnKeyUp(this, Key, Shift);
}

// TDxScene::Initialize calls this at every screen initialization, so one widget's handler can run
// more than once.
void TDxWidget::DoInitialize() {
    if (FOnInitialize) FOnInitialize(this);
}

// The three key messages end here; everything else goes to the inherited Dispatch.
void TDxWidget::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN:
        KeyDown(uint16_t(Message.WParam), KeyDataToShiftState(Message.LParam));
        break;
    case WM_CHAR:
        // Only the low byte is the character: a WParam of 0x141 arrives as 0x41, 'A'.
        KeyPress(char(Message.WParam & 0xFF));
        break;
    case WM_KEYUP:
        KeyUp(uint16_t(Message.WParam), KeyDataToShiftState(Message.LParam));
        break;
    default:
        TGraphicControl::Dispatch(Message);
    }
}

void TDxWidget::Paint() {
    if (!Designing() || !Parent()) return;
    Canvas()->Pen()->SetColor(clWhite);
    Canvas()->Brush()->SetColor(clWhite);
    // FrameRect draws its border with the brush, so the brush colour is what makes the frame
    // white.
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FrameRect(ClientRect());
}
