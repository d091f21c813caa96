#pragma once
// The base of the widgets that lay sprites out on a form: a windowless control that belongs in a
// scene, with an initialization event and keyboard events.
#include <vcl/Controls.h>
#include <vcl/Events.h>
#include <vcl/Forms.h>

#include <cstdint>

class TDxScene;

class TDxWidget : public standin::vcl::TGraphicControl {
public:
    // 100 x 100 pixels; Form is the owner when it is a form, else the first form among the
    // owner's parents.
    explicit TDxWidget(standin::vcl::TComponent* AOwner);

    // A scene takes the widget (and becomes its Scene); anything else refuses it while the
    // widget is being designed and takes it silently at run time.
    void ValidateContainer(standin::vcl::TComponent* AComponent) override;

    // The form's handler first when the form previews keys, then the widget's, on a copy of
    // the key: a change made by the form's handler reaches the widget's.
    virtual void KeyDown(uint16_t Key, standin::vcl::TShiftState Shift);
    virtual void KeyPress(char Key);
    virtual void KeyUp(uint16_t Key, standin::vcl::TShiftState Shift);
    // Fires OnInitialize.
    virtual void DoInitialize();

    void Dispatch(standin::vcl::TMessage& Message) override;

    standin::vcl::TNotifyEvent OnInitialize() const { return FOnInitialize; }
    void SetOnInitialize(standin::vcl::TNotifyEvent Value) { FOnInitialize = Value; }
    standin::vcl::TKeyEvent OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(standin::vcl::TKeyEvent Value) { FOnKeyDown = Value; }
    standin::vcl::TKeyPressEvent OnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(standin::vcl::TKeyPressEvent Value) { FOnKeyPress = Value; }
    standin::vcl::TKeyEvent OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(standin::vcl::TKeyEvent Value) { FOnKeyUp = Value; }
    standin::vcl::TCustomForm* Form() const { return FForm; }
    TDxScene* Scene() const { return FScene; }

protected:
    // While designing, on a parent: a one-pixel white frame round the client area.
    void Paint() override;
    bool Designing() const { return ComponentState().Contains(standin::vcl::csDesigning); }

private:
    friend class TDxScene; // forgets it when the scene goes first
    // The form sees the widget's keys first; never without a form.
    bool formPreviews() const { return FForm && FForm->KeyPreview(); }

    standin::vcl::TNotifyEvent FOnInitialize;
    standin::vcl::TKeyEvent FOnKeyDown;
    standin::vcl::TKeyPressEvent FOnKeyPress;
    standin::vcl::TKeyEvent FOnKeyUp;
    standin::vcl::TCustomForm* FForm = nullptr;
    TDxScene* FScene = nullptr;
};
