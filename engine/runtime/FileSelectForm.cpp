/*
 * Builds the dialog in code and runs its choice of a library entry. RefreshBtnClick fills the list
 * from the library's table, OkBtnClick stores the choice in Selected and clears Cancelled, and the
 * caller reads both after the form closes.
 */
#include "FileSelectForm.h"

#include <vcl/FormResources.h>

using namespace standin::vcl;

TFileSelectFrm::TFileSelectFrm(TComponent* AOwner) : TForm(AOwner) {
    TFormResource resource(this);
    SetName("FileSelectFrm");
    SetCaption("Select a packed file");
    SetBorderStyle(bsSingle);
    SetBorderIcons({biSystemMenu});
    SetPosition(poScreenCenter);
    Font()->SetName("Sans Serif");
    Font()->SetHeight(-11);
    SetClientSize(228, 280);

    FileLibNameLbl = resource.Add<TLabel>("FileLibNameLbl", this);
    FileLibNameLbl->SetAutoSize(false);
    FileLibNameLbl->SetCaption("");
    FileLibNameLbl->SetBounds(8, 8, 217, 13);
    FileList = resource.Add<TListBox>("FileList", this);
    FileList->SetBounds(8, 32, 129, 241);
    // Sorting makes the order of Add calls irrelevant: the no-entry item is added last but shown
    // first.
    FileList->SetSorted(true);
    OkBtn = resource.Add<standin::vcl::TButton>("OkBtn", this);
    OkBtn->SetBounds(144, 216, 75, 25);
    OkBtn->SetCaption("Ok");
    OkBtn->SetDefault(true);
    CancelBtn = resource.Add<standin::vcl::TButton>("CancelBtn", this);
    CancelBtn->SetBounds(144, 248, 75, 25);
    CancelBtn->SetCaption("Cancel");
    CancelBtn->SetCancel(true);
    RefreshBtn = resource.Add<standin::vcl::TButton>("RefreshBtn", this);
    RefreshBtn->SetBounds(144, 176, 75, 25);
    RefreshBtn->SetCaption("&Refresh");
    resource.Later([this] {
        SetOnShow(Bind<&TFileSelectFrm::FormShow>(this));
        FileList->SetOnDblClick(Bind<&TFileSelectFrm::OkBtnClick>(this));
        OkBtn->SetOnClick(Bind<&TFileSelectFrm::OkBtnClick>(this));
        CancelBtn->SetOnClick(Bind<&TFileSelectFrm::CancelBtnClick>(this));
        RefreshBtn->SetOnClick(Bind<&TFileSelectFrm::RefreshBtnClick>(this));
    });
    resource.Finish();
}

void TFileSelectFrm::SetLibrary(TFileLibrary* Value) {
    // The old library's notification is withdrawn before the pointer changes, so the form hears
    // only from the library it currently holds.
    if (FLibrary) FLibrary->RemoveFreeNotification(this);
    FLibrary = Value;
    if (FLibrary) FLibrary->FreeNotification(this);
}

void TFileSelectFrm::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FLibrary) FLibrary = nullptr;
}

void TFileSelectFrm::FormShow(TObject*) {
    // Each showing starts out as cancelled, so closing by Cancel or the system menu needs no code
    // of its own. Selected is not reset and may hold an earlier choice; check Cancelled first.
    Cancelled = true;
}

void TFileSelectFrm::OkBtnClick(TObject*) {
    const int index = FileList->ItemIndex();
    // Double-clicks on the list arrive here too; with nothing selected the form stays open.
    if (index < 0) return;
    const std::string& text = FileList->Item(index);
    Selected = text == NoEntryItem ? std::string() : text;
    Cancelled = false;
    Close();
}

void TFileSelectFrm::CancelBtnClick(TObject*) {
    Close();
}

void TFileSelectFrm::RefreshBtnClick(TObject*) {
    FLibrary->Open();
    FileList->Clear();
    // The table outlives the open file, so when a damaged one makes Open close the library again,
    // the entries read up to that point are still listed.
    TStringList* toc = FLibrary->TOC();
    for (int i = 0; i < toc->Count(); ++i) FileList->Add(toc->Strings(i));
    FileList->Add(NoEntryItem);
    FLibrary->Close();
}
