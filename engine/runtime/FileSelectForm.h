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

class TFileSelectFrm : public standin::vcl::TForm {
public:
    explicit TFileSelectFrm(standin::vcl::TComponent* AOwner);

    standin::vcl::TLabel* FileLibNameLbl;
    standin::vcl::TListBox* FileList;
    standin::vcl::TButton* OkBtn;
    standin::vcl::TButton* CancelBtn;
    standin::vcl::TButton* RefreshBtn;

    // True until an entry (or none) is chosen with Ok.
    bool Cancelled = false;
    // The library listed, not owned; the form forgets it when it is destroyed first.
    TFileLibrary* Library() const { return FLibrary; }
    void SetLibrary(TFileLibrary* Value);
    // The chosen entry's name, empty for none.
    std::string Selected;

    void FormShow(standin::vcl::TObject* Sender);
    // With an item selected: it becomes the choice and the form closes.
    void OkBtnClick(standin::vcl::TObject* Sender);
    void CancelBtnClick(standin::vcl::TObject* Sender);
    // Lists the library's entries and the no-entry item; the library is opened for it and
    // closed again.
    void RefreshBtnClick(standin::vcl::TObject* Sender);

protected:
    void Notification(standin::vcl::TComponent* AComponent, standin::vcl::TOperation Operation) override;

private:
    TFileLibrary* FLibrary = nullptr;
};
