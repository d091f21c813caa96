/*
 * A toolbar over the platform's toolbar window, whose buttons are mirrored by TToolButton
 * controls. FButtons is the master list: a change to a button rebuilds the window's buttons from
 * it, then the window decides the layout and placeButtons copies the rectangles back to the
 * controls. A click returns from the window as a command number, which is matched to its button.
 * Buttons join and leave through SetParent, and the pointers between bar and button are changed
 * together.
 */
#include "vcl/ComCtrls.h"

#include <algorithm>
#include <string>

namespace standin::vcl {

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(Left(), Top(), 23, 22);
}

TToolButton::~TToolButton() {
    if (FToolBar) FToolBar->removeButton(this);
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    // The width matters beyond this control: updateButtons hands it to the window as the size of
    // the gap.
    if (Value == tbsSeparator) SetBounds(Left(), Top(), 8, Height());
    changed();
}

void TToolButton::SetImageIndex(int Value) {
    if (Value == FImageIndex) return;
    FImageIndex = Value;
    changed();
}

// The button leaves its old toolbar before the parent changes and joins the new one afterwards.
// Setting the same toolbar again leaves its place and command number alone.
void TToolButton::SetParent(TWinControl* AParent) {
    if (FToolBar && AParent != FToolBar) FToolBar->removeButton(this);
    TGraphicControl::SetParent(AParent);
    if (auto* bar = dynamic_cast<TToolBar*>(AParent); bar && bar != FToolBar) bar->addButton(this);
}

void TToolButton::Dispatch(TMessage& Message) {
    TGraphicControl::Dispatch(Message);
    // Caption, visibility and enabled state are copied into the window's buttons, so a change of
    // one needs a rebuild.
    if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_VISIBLECHANGED ||
        Message.Msg == CM_ENABLEDCHANGED)
        changed();
}

void TToolButton::changed() {
    if (FToolBar) FToolBar->updateButtons();
}

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) {
    FControlStyle.Include(csAcceptsControls);
    FControlStyle.Exclude(csClickEvents);
    FControlStyle.Exclude(csCaptureMouse);
    FControlStyle.Exclude(csSetCaption);
    SetBounds(Left(), Top(), 150, 29);
    SetAlign(alTop);
}

TToolBar::~TToolBar() {
    // A button that outlives the toolbar must not call removeButton on it from its own destructor.
    for (TToolButton* b : FButtons) b->FToolBar = nullptr;
    FButtons.clear();
}

void TToolBar::SetImages(TCustomImageList* Value) {
    if (Value == FImages) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    // Asks for word of the image list's destruction, on which Notification drops the pointer. The
    // window receives the new list at the next WM_PAINT, which Invalidate brings about.
    if (FImages) FImages->FreeNotification(this);
    Invalidate();
}

void TToolBar::SetShowCaptions(bool Value) {
    if (Value == FShowCaptions) return;
    FShowCaptions = Value;
    updateButtons();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FImages) {
        FImages = nullptr;
        // The window must not go on drawing from the handle of a list that is being destroyed.
        if (HandleAllocated()) SendMessageA(Handle(), TB_SETIMAGELIST, 0, 0);
    }
}

void TToolBar::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, TOOLBARCLASSNAME);
}

void TToolBar::CreateWnd() {
    TWinControl::CreateWnd();
    // Buttons added while there was no window are only in FButtons, so a new window is filled from
    // there.
    updateButtons();
}

void TToolBar::WndProc(TMessage& Message) {
    // Mouse messages take TControl's path and bypass TWinControl's WndProc; clicks on the buttons
    // arrive separately as CN_COMMAND.
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST)
        TControl::WndProc(Message);
    else
        TWinControl::WndProc(Message);
}

void TToolBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_PAINT: {
        // The image list's handle changes with its images; the toolbar draws the current one.
        const auto images = LPARAM(FImages ? FImages->Handle() : nullptr);
        if (SendMessageA(Handle(), TB_GETIMAGELIST, 0, 0) != images)
            SendMessageA(Handle(), TB_SETIMAGELIST, 0, images);
        DefaultHandler(Message);
        return;
    }
    case CN_COMMAND:
        // The low word of WParam is the command number given in addButton. The loop ends right
        // after Click, whose handler may change FButtons.
        for (TToolButton* b : FButtons)
            if (b->FCommand == LOWORD(Message.WParam)) {
                b->Click();
                return;
            }
        return;
    case WM_SIZE:
        TWinControl::Dispatch(Message);
        placeButtons();
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}

void TToolBar::addButton(TToolButton* Button) {
    Button->FToolBar = this;
    // A button that leaves and comes back gets a new number.
    Button->FCommand = FNextCommand++;
    FButtons.push_back(Button);
    updateButtons();
}

void TToolBar::removeButton(TToolButton* Button) {
    Button->FToolBar = nullptr;
    std::erase(FButtons, Button);
    updateButtons();
}

void TToolBar::updateButtons() {
    if (!HandleAllocated()) return;
    const HWND bar = Handle();
    // Deleting the button at index 0 as many times as there are buttons empties the window.
    for (auto n = SendMessageA(bar, TB_BUTTONCOUNT, 0, 0); n > 0; --n)
        SendMessageA(bar, TB_DELETEBUTTON, 0, 0);
    std::vector<std::string> captions;
    // The buttons' iString fields point into these strings until TB_ADDBUTTONS is sent. Without
    // the reserve a growing vector could move them, and a short string's characters move with it.
    captions.reserve(FButtons.size());
    std::vector<TBBUTTON> buttons;
    for (TToolButton* b : FButtons) {
        captions.push_back(b->Caption());
        TBBUTTON tb{};
        const bool separator = b->FStyle == tbsSeparator;
        // For a separator the platform reads iBitmap as its width, not as an image.
        tb.iBitmap = separator ? b->Width() : b->FImageIndex;
        tb.idCommand = b->FCommand;
        tb.fsState =
            BYTE((b->Enabled() ? TBSTATE_ENABLED : 0) | (b->Visible() ? 0 : TBSTATE_HIDDEN));
        tb.fsStyle = BYTE(separator ? TBSTYLE_SEP : TBSTYLE_BUTTON);
        tb.iString = FShowCaptions ? INT_PTR(captions.back().c_str()) : -1;
        buttons.push_back(tb);
    }
    if (!buttons.empty())
        SendMessageA(bar, TB_ADDBUTTONS, WPARAM(buttons.size()), LPARAM(buttons.data()));
    placeButtons();
}

void TToolBar::placeButtons() {
    if (!HandleAllocated()) return;
    for (size_t i = 0; i < FButtons.size(); ++i) {
        RECT r{};
        // Index i fits both lists because updateButtons adds the buttons in FButtons order. A
        // button for which the window gives no rectangle, or an empty one, keeps its old bounds.
        if (SendMessageA(Handle(), TB_GETITEMRECT, WPARAM(i), LPARAM(&r)) && !IsRectEmpty(&r))
            FButtons[i]->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

} // namespace standin::vcl
