#pragma once
// Messages to the user.
#include <string>

namespace vcl {

// A message box over the active window with the application's title as caption and an OK
// button.
void ShowMessage(const std::string& Msg);

} // namespace vcl
