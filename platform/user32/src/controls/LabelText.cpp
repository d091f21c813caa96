/*
 * Cuts a label at its first tab and reads the '&' marks in the part before it. The mnemonic and
 * the plain text both start from labelOf, so a '&' in the key's name has no effect.
 */
#include "LabelText.h"

#include <cctype>

namespace standin::user32 {

std::string_view labelOf(const std::string& text) {
    // Without a tab, find gives npos and substr takes the whole text.
    return std::string_view(text).substr(0, text.find('\t'));
}

std::string_view keyNameOf(const std::string& text) {
    const size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string_view() : std::string_view(text).substr(tab + 1);
}

char mnemonicOf(const std::string& text) {
    const std::string_view label = labelOf(text);
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&') continue;
        if (label[i + 1] == '&') {
            // Steps over the pair: in "a&&b&c" the mnemonic is 'c'.
            ++i;
            continue;
        }
        return char(std::tolower((unsigned char)label[i + 1]));
    }
    return 0;
}

std::string plainText(const std::string& text) {
    std::string out;
    const std::string_view label = labelOf(text);
    for (size_t i = 0; i < label.size(); ++i) {
        // A lone '&' at the very end is kept as text.
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        out += label[i];
    }
    return out;
}

} // namespace standin::user32
