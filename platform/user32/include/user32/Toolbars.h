#pragma once
// Tool buttons for the input script: a tool button is no window of its own, so "click control"
// finds it through its toolbar.
#include <windef.h>

#include <optional>
#include <string_view>

namespace standin::user32 {

// The screen rectangle of the shown, enabled tool button whose text is name (the text given in
// TBBUTTON.iString, compared without regard to case) or whose command is "#<id>"; none when no
// shown toolbar has one.
std::optional<RECT> toolButtonOnScreen(std::string_view name);

} // namespace standin::user32
