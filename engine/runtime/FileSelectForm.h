#pragma once
// The dialog that lists a packed library's entries for choosing one of them, or none.
#include <vcl/StdCtrls.h>
#include "FileLib.h"

#include <vcl/Forms.h>
#include <vcl/ListBox.h>
#include <vcl/StdCtrls.h>

#include <string>

// The list item that stands for no entry; the leading space sorts it first.
inline constexpr char NoEntryItem[] = " [NONE]";

class TFileSelectFrm : public vcl::TForm {
public:
    explicit TFileSelectFrm(vcl::TComponent* AOwner);

    vcl::TLabel* FileLibNameLbl;
    vcl::TListBox* FileList;
    vcl::TButton* OkBtn;
    vcl::TButton* CancelBtn;
    vcl::TButton* RefreshBtn;

    // True until an entry (or none) is chosen with Ok.
    bool Cancelled = false;
    // The library listed, not owned; the form forgets it when it is destroyed first.
    TFileLibrary* Library() const { return FLibrary; }
    void SetLibrary(TFileLibrary* Value);
    // The chosen entry's name, empty for none.
    std::string Selected;

    void FormShow(vcl::TObject* Sender);
    // With an item selected: it becomes the choice and the form closes.
    void OkBtnClick(vcl::TObject* Sender);
    void CancelBtnClick(vcl::TObject* Sender);
    // Lists the library's entries and the no-entry item; the library is opened for it and
    // closed again.
    void RefreshBtnClick(vcl::TObject* Sender);

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    TFileLibrary* FLibrary = nullptr;
};
