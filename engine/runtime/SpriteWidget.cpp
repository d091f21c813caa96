// The sprite widget: its picture, its sprite and the updates between them.
#include "SpriteWidget.h"

#include "DxScene.h"
#include "GamePicture.h"
#include "SpriteEngine.h"

using namespace standin::vcl;

TDxSpriteWidget::TDxSpriteWidget(TComponent* AOwner)
    : TDxWidget(AOwner), FPicture(std::make_unique<TGamePicture>()) {}

TDxSpriteWidget::~TDxSpriteWidget() {
    // The sprite outlives the widget, so its handler must be unbound or it would later call into a
    // destroyed object.
    if (FSprite) FSprite->SetOnDestroy(nullptr);
    FPicture.reset();
}

void TDxSpriteWidget::Loaded() {
    // Bound only now, so picture changes before this point do not reach UpdateSprite through
    // OnChange.
    FPicture->SetOnChange(Bind<&TDxSpriteWidget::UpdateSprite>(this));
    TDxWidget::Loaded();
}

void TDxSpriteWidget::DoInitialize() {
    // Repeated initialization reuses the sprite. If the tree destroyed it, spriteDestroyed has
    // cleared the pointer and a new one is made here.
    if (!FSprite && Scene() && Scene()->Sprite()) {
        FSprite = Scene()->Sprite()->CreateSprite(FPicture.get());
        FSprite->SetOnDestroy(Bind<&TDxSpriteWidget::spriteDestroyed>(this));
    }
    UpdateSprite(this);
    TDxWidget::DoInitialize();
}

void TDxSpriteWidget::takePictureSize() {
    if (FAutoSize && FPicture->Graphic())
        SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

void TDxSpriteWidget::UpdateSprite(TObject*) {
    // A new size moves the control, which comes back here once from inside; the sprite's
    // setters ignore the equal values then.
    takePictureSize();
    // The size is settled first, so a 10 by 10 widget with AutoSize and a 64 by 48 picture hands
    // 64 and 48 to the sprite.
    if (FSprite) {
        FSprite->SetPicture(FPicture.get());
        FSprite->SetX(Left());
        FSprite->SetY(Top());
        // The widget's size, not the picture's.
        FSprite->SetWidth(Width());
        FSprite->SetHeight(Height());
        FSprite->SetAngle(FAngle);
        FSprite->SetCenter(FCenter);
        FSprite->SetClip(FClip);
        FSprite->SetTimePerFrame(FPicture->TimePerFrame());
        FSprite->SetOpacity(FOpacity);
        FSprite->SetStretch(FStretch);
        FSprite->SetTile(FTile);
        FSprite->SetVisible(Visible());
        // The stacking order becomes depth: the third control of the parent gives Z 2.
        FSprite->SetZFromControl(this);
    }
    Repaint();
}

void TDxSpriteWidget::spriteDestroyed(TObject*) {
    FSprite = nullptr;
}

// Without a sprite the value is only stored, and UpdateSprite delivers it later. Nothing is
// repainted, since Paint uses neither angle nor opacity.
void TDxSpriteWidget::SetAngle(int Value) {
    if (Value == FAngle) return;
    FAngle = Value;
    if (FSprite) FSprite->SetAngle(Value);
}

void TDxSpriteWidget::SetOpacity(int Value) {
    if (Value == FOpacity) return;
    FOpacity = Value;
    if (FSprite) FSprite->SetOpacity(Value);
}

void TDxSpriteWidget::setDrawing(bool& Field, bool Value, void (TSprite::*Setter)(bool)) {
    if (Value == Field) return;
    Field = Value;
    if (FSprite) (FSprite->*Setter)(Value);
    // Paint reads all three settings that come through here, so the design view has to follow.
    Repaint();
}

void TDxSpriteWidget::SetCenter(bool Value) {
    setDrawing(FCenter, Value, &TSprite::SetCenter);
}

void TDxSpriteWidget::SetStretch(bool Value) {
    setDrawing(FStretch, Value, &TSprite::SetStretch);
}

void TDxSpriteWidget::SetTile(bool Value) {
    setDrawing(FTile, Value, &TSprite::SetTile);
}

// Setting True again takes the picture's size anew; setting False leaves the current size.
void TDxSpriteWidget::SetAutoSize(bool Value) {
    FAutoSize = Value;
    takePictureSize();
}

void TDxSpriteWidget::SetPicture(TGamePicture* Value) {
    FPicture->Assign(Value);
    // Called directly because OnChange is not bound before Loaded.
    UpdateSprite(this);
}

void TDxSpriteWidget::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_VISIBLECHANGED:
        if (FSprite) FSprite->SetVisible(Visible());
        break;
    case WM_WINDOWPOSCHANGED:
        UpdateSprite(this);
        break;
    }
    // Handled messages still go on to the base class.
    TDxWidget::Dispatch(Message);
}

void TDxSpriteWidget::Paint() {
    // At run time the sprite shows the picture, so the control draws it only in the designer.
    if (Designing() && FPicture->Graphic())
        FPicture->DrawOnCanvas(Canvas(), ClientRect(), 0, 0, 0, FStretch, FTile, FCenter);
    TDxWidget::Paint();
}
