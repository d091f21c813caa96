#pragma once
// The About box: the program's name and version, its credit and the engine it is built on.
#include <vcl/Forms.h>
#include <vcl/StdCtrls.h>

class TAboutFrm : public standin::vcl::TForm {
public:
    explicit TAboutFrm(standin::vcl::TComponent* AOwner);

    standin::vcl::TLabel* Label1 = nullptr;
    standin::vcl::TLabel* Label3 = nullptr;
    standin::vcl::TLabel* Label4 = nullptr;
    standin::vcl::TLabel* Label2 = nullptr;
    standin::vcl::TLabel* Label5 = nullptr;
    standin::vcl::TButton* Button1 = nullptr;
    standin::vcl::TLabel* Label6 = nullptr;
};

// The one About box of the program, made by the program block.
extern TAboutFrm* AboutFrm;
