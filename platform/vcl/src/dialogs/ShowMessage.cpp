/*
 * Shows a message box titled like the application, over the active window.
 */
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace standin::vcl {

void ShowMessage(const std::string& Msg) {
    MessageBoxA(GetActiveWindow(), Msg.c_str(), Application->Title().c_str(), MB_OK);
}

} // namespace standin::vcl
