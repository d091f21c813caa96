// The program block: the application with its title and three forms, then its message loop.
#include "About.h"
#include "Main.h"
#include "Test.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    using standin::vcl::Application;
    Application->Initialize();
    Application->SetTitle("Tarnwhistle");
    Application->CreateForm(MainFrm);
    Application->CreateForm(TestFrm);
    Application->CreateForm(AboutFrm);
    Application->Run();
    // The forms go newest first; the libraries once the last DirectDraw object has gone.
    delete AboutFrm;
    delete TestFrm;
    delete MainFrm;
    FreeLoadedLibraries();
    return 0;
}
