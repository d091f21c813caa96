#pragma once
// Toolbars and their buttons.
#include "vcl/Controls.h"
#include "vcl/ImgList.h"

#include <vector>

namespace standin::vcl {

class TToolBar;

enum class TToolButtonStyle { tbsButton, tbsSeparator };
using enum TToolButtonStyle;

// A button of a toolbar: one of the platform toolbar's buttons, showing image ImageIndex of
// the toolbar's Images; a click calls OnClick. A separator is a gap, 8 pixels wide by default.
class TToolButton : public TGraphicControl {
public:
    explicit TToolButton(TComponent* AOwner);
    ~TToolButton() override;

    TToolButtonStyle Style() const { return FStyle; }
    void SetStyle(TToolButtonStyle Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);

    // Joining a toolbar adds the button after its others; leaving removes it.
    void SetParent(TWinControl* AParent) override;
    void Dispatch(TMessage& Message) override;

private:
    friend class TToolBar;
    void changed();

    TToolButtonStyle FStyle = tbsButton;
    int FImageIndex = -1;
    int FCommand = 0;
    TToolBar* FToolBar = nullptr;
};

// A row of tool buttons over the platform's toolbar class; at the top of its parent, 29 pixels
// high, unless told otherwise.
class TToolBar : public TWinControl {
public:
    explicit TToolBar(TComponent* AOwner);
    ~TToolBar() override;

    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    // Whether the buttons' captions are given to the platform's toolbar to show.
    bool ShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool Value);
    int ButtonCount() const { return int(FButtons.size()); }
    TToolButton* Buttons(int Index) const { return FButtons.at(size_t(Index)); }

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // Mouse messages go to the platform's toolbar, not to the buttons as windowless controls.
    void WndProc(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TToolButton;
    void addButton(TToolButton* Button);
    void removeButton(TToolButton* Button);
    // Gives the platform's toolbar the buttons again and places each control on its button.
    void updateButtons();
    void placeButtons();

    std::vector<TToolButton*> FButtons;
    TCustomImageList* FImages = nullptr;
    bool FShowCaptions = false;
    int FNextCommand = 1;
};

} // namespace standin::vcl
