// The scene: its container sprite, kept in step with the control, and its widgets' start.
#include "DxScene.h"

#include "DxWidget.h"
#include "SpriteEngine.h"

using namespace standin::vcl;

TDxScene::TDxScene(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(Left(), Top(), 100, 100);
    SetColor(clBlack);
    FControlStyle.Include(csAcceptsControls);
}

// Cuts the links that point back here. The container outlives the scene, so its destroy callback
// has to go or it would call into a freed object.
TDxScene::~TDxScene() {
    if (FScreen) FScreen->UnregisterListener(Bind<&TDxScene::ScreenNotify>(this));
    if (FSprite) FSprite->SetOnDestroy(nullptr);
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* widget = dynamic_cast<TDxWidget*>(Controls(i)); widget && widget->FScene == this)
            widget->FScene = nullptr;
}

void TDxScene::Loaded() {
    TWinControl::Loaded();
    // A designed scene never registers, so FScreen stays null and the destructor has nothing to
    // unregister.
    if (ComponentState().Contains(csDesigning)) return;
    TGameScreen* screen = GetGameScreen();
    screen->RegisterListener(Bind<&TDxScene::ScreenNotify>(this));
    FScreen = screen;
}

void TDxScene::ScreenNotify(TGameScreen* Screen, TScreenNotification Notification) {
    // Forgetting the screen here keeps the destructor from calling UnregisterListener on one that
    // is gone.
    if (Notification == snDestroy && Screen == FScreen) FScreen = nullptr;
    if (Notification == snInitialize) Initialize();
}

void TDxScene::Initialize() {
    if (!SpriteEngineInstance) return;
    // Later initializations reuse the container; if it was destroyed meanwhile, spriteDestroyed
    // has cleared FSprite and a new one is made.
    if (!FSprite) {
        FSprite = new TContainerSprite(SpriteEngineInstance->Root());
        FSprite->SetOnDestroy(Bind<&TDxScene::spriteDestroyed>(this));
    }
    placeSprite();
    // The setters store their values even before there is a container; this is where those early
    // values reach it.
    FSprite->SetZ(FZOrder);
    FSprite->SetEraseBackground(FEraseBackground);
    FSprite->SetVisible(Visible());
    // Widgets come last, so their handlers find the container already placed and configured.
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* widget = dynamic_cast<TDxWidget*>(Controls(i))) widget->DoInitialize();
}

void TDxScene::placeSprite() {
    FSprite->SetX(Left());
    FSprite->SetY(Top());
    FSprite->SetWidth(Width());
    FSprite->SetHeight(Height());
}

void TDxScene::spriteDestroyed(TObject*) {
    FSprite = nullptr;
}

void TDxScene::SetEraseBackground(bool Value) {
    FEraseBackground = Value;
    if (FSprite) FSprite->SetEraseBackground(Value);
}

void TDxScene::SetZOrder(int Value) {
    FZOrder = Value;
    if (FSprite) FSprite->SetZ(Value);
}

void TDxScene::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_VISIBLECHANGED:
        if (FSprite) FSprite->SetVisible(Visible());
        break;
    case WM_WINDOWPOSCHANGED:
        if (FSprite) placeSprite();
        break;
    }
    TWinControl::Dispatch(Message);
}
