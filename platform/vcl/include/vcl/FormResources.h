#pragma once
// Form resources: what a form file holds, as code. A form's constructor makes a TFormResource,
// creates its components with Add in the order the form declares them and sets their
// properties, then calls Finish:
//
//     TAboutFrm::TAboutFrm(TComponent* AOwner) : TForm(AOwner) {
//         TFormResource resource(this);
//         SetCaption("About");
//         Label1 = resource.Add<TLabel>("Label1", this);
//         Label1->SetCaption("Version 1.0");
//         Button1 = resource.Add<TButton>("Button1", this);
//         resource.Later([this] { Button1->SetOnClick(Bind<&TAboutFrm::Button1Click>(this)); });
//         resource.Finish();
//     }
#include "vcl/Forms.h"

#include <functional>
#include <string>
#include <vector>

namespace standin::vcl {

class TFormResource {
public:
    // The form is loading (csLoading) from here on.
    explicit TFormResource(TCustomForm* Form);

    // A new component owned by the form, loading, with its name, and with its parent when it
    // is a control that has one (set at once, before its properties).
    template <class TComponentClass>
    TComponentClass* Add(const std::string& Name, TWinControl* Parent = nullptr) {
        auto* component = new TComponentClass(FForm);
        adopt(component, Name, Parent);
        return component;
    }
    // A step for when every component exists: references between components, events.
    void Later(std::function<void()> Step) { FLater.push_back(std::move(Step)); }
    // Runs the later steps in order, then Loaded on the form and on each component in the
    // order they were added, then the form's OnCreate.
    void Finish();

private:
    void adopt(TComponent* Component, const std::string& Name, TWinControl* Parent);

    TCustomForm* FForm;
    std::vector<TComponent*> FComponents;
    std::vector<std::function<void()>> FLater;
};

} // namespace standin::vcl
