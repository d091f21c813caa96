/*
 * Connects the design-time name property to a modal file dialog. Edit hands the edited source's
 * library to the form, fills and preselects the list, and writes the choice back only after an
 * uncancelled close.
 */
#include "PackedFilePicker.h"

#include "FileLib.h"
#include "FileSelectForm.h"

#include <vcl/Dialogs.h>

#include <memory>

using namespace standin::vcl;

void TPackedFilePicker::Edit() {
    // The form goes whatever happens, a library that cannot be opened included.
    const auto form = std::make_unique<TFileSelectFrm>(nullptr);
    auto* source = dynamic_cast<TFileSource*>(GetComponent(0));
    if (!source) return;
    form->SetLibrary(source->FileLibrary());
    if (!form->Library()) {
        ShowMessage("You must set the FileLibrary property.");
        return;
    }
    form->RefreshBtnClick(nullptr);
    const int current = form->FileList->IndexOf(GetStrValue());
    // A name that is not in the list gives -1 and falls back to row 0.
    form->FileList->SetItemIndex(current >= 0 ? current : 0);
    form->ShowModal();
    if (!form->Cancelled) SetStrValue(form->Selected);
}

void RegisterPackedFilePicker() {
    RegisterPropertyEditor<TFileSource, TPackedFilePicker>(TTypeKind::tkString, "");
}
