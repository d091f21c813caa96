/*
 * Builds the About box in code and leaves it hidden until the main form calls ShowModal. Fonts and
 * sizes are set on the form first; the helpers then create and place the labels, and Finish closes
 * the set-up once every control exists.
 */
#include "About.h"

#include <vcl/FormResources.h>

using namespace standin::vcl;

TAboutFrm* AboutFrm = nullptr;

namespace {

TLabel* addLabel(TFormResource& Resource, TForm* Form, const char* Name, int Left, int Top,
                 const char* Caption) {
    TLabel* label = Resource.Add<TLabel>(Name, Form);
    label->SetLeft(Left);
    label->SetTop(Top);
    label->SetCaption(Caption);
    return label;
}

// Turning ParentFont off keeps the label from following the form's font. A negative Height
// measures the characters without their internal leading, so -16 gives 16 pixel text.
void setBold(TLabel* Label, int Height) {
    Label->SetParentFont(false);
    Label->Font()->SetName("Sans Serif");
    Label->Font()->SetHeight(Height);
    Label->Font()->SetStyle(TFontStyles{fsBold});
}

} // namespace

TAboutFrm::TAboutFrm(TComponent* AOwner) : TForm(AOwner) {
    TFormResource resource(this);
    SetCaption("About Tarnwhistle");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetClientWidth(218);
    SetClientHeight(206);
    SetPosition(poDesktopCenter);
    Font()->SetName("Sans Serif");
    Font()->SetHeight(-11);

    Label1 = addLabel(resource, this, "Label1", 32, 16, "Tarnwhistle v1.0");
    setBold(Label1, -16);
    Label3 = addLabel(resource, this, "Label3", 72, 96, "Author of the");
    Label4 = addLabel(resource, this, "Label4", 16, 120, "Kestrovane game engine");
    setBold(Label4, -15);
    Label2 = addLabel(resource, this, "Label2", 96, 48, "By");
    Label5 = addLabel(resource, this, "Label5", 72, 64, "Its own developers");
    Button1 = resource.Add<TButton>("Button1", this);
    Button1->SetBounds(72, 176, 75, 25);
    Button1->SetCaption("Ok");
    Button1->SetDefault(true);
    // A modal result on the button ends ShowModal by itself, so no click handler is needed.
    Button1->SetModalResult(mrOk);
    Label6 = addLabel(resource, this, "Label6", 16, 144, "http://www.example.org/");
    resource.Finish();
}
