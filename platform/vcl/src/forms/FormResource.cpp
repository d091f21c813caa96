/*
 * Builds a form from its resource in a fixed order. The form and each adopted component are put
 * into the loading state as they arrive. Finish then runs the postponed steps, calls Loaded on the
 * form and next on its components, and raises OnCreate last, when everything is in place.
 */
#include "vcl/FormResources.h"

#include <machine/Script.h>

namespace standin::vcl {

TFormResource::TFormResource(TCustomForm* Form) : FForm(Form) {
    FForm->BeginLoading();
}

void TFormResource::adopt(TComponent* Component, const std::string& Name, TWinControl* Parent) {
    Component->BeginLoading();
    Component->SetName(Name);
    // Components that are not controls, or come without a parent, are named and recorded but
    // placed nowhere.
    if (auto* control = dynamic_cast<TControl*>(Component); control && Parent)
        control->SetParent(Parent);
    FComponents.push_back(Component);
}

void TFormResource::Finish() {
    for (const auto& step : FLater) step();
    FForm->Loaded();
    for (TComponent* component : FComponents) component->Loaded();
    if (const TNotifyEvent onCreate = FForm->OnCreate()) {
        try {
            onCreate(FForm);
        } catch (const machine::ScriptError&) {
            throw;
        } catch (...) {
            Application->HandleException(FForm);
        }
    }
}

} // namespace standin::vcl
