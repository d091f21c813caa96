#pragma once
// The text of a button's, a static's or a menu item's label: '&' before the mnemonic ("&&" for
// '&') and, in a menu item, '\t' before the key's name.
#include <string>
#include <string_view>

namespace standin::user32 {

// The label before '\t', the key's name after it, the mnemonic (lower case, 0: none) and the
// text as a person reads it (no '&', no key's name).
std::string_view labelOf(const std::string& text);
std::string_view keyNameOf(const std::string& text);
char mnemonicOf(const std::string& text);
std::string plainText(const std::string& text);

} // namespace standin::user32
