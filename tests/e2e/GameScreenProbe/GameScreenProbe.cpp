// A test program for the game screen: one game form whose screen draws and presents a test
// scene while it is ready. It is started and driven from outside (GAME_SCREEN_PROBE and the
// input script) and writes what its screen told it to a log.
#include "ProbeForm.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    standin::vcl::Application->Initialize();
    standin::vcl::Application->SetTitle("Game screen probe");
    TProbeForm* form = nullptr;
    standin::vcl::Application->CreateForm(form);
    standin::vcl::Application->Run();
    // The libraries go once the last DirectDraw object has gone with the form.
    delete form;
    FreeLoadedLibraries();
    return 0;
}
