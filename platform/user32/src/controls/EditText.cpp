/*
 * Keeps a text, its line starts, a caret and an anchor consistent through edits. Incoming text
 * passes through normalised into text_, and index then rebuilds starts_, from which the line
 * queries answer; code that changes text_ must call index before they are used. Typing and
 * deleting both end in replaceSelection: backspace and deleteForward only turn an empty selection
 * into one of a single character first. Positions are byte offsets into text_, so a line end takes
 * two of them.
 */
#include "EditText.h"

#include <algorithm>

namespace standin::user32 {

void EditText::setText(std::string_view text) {
    text_ = normalised(text);
    index();
    caret_ = anchor_ = 0;
}

std::string EditText::normalised(std::string_view s) const {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        // Either byte alone counts as a line end too, and a pair counts once: "a\nb\r\r\nc"
        // becomes "a\r\nb\r\n\r\nc".
        if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        if (multiLine_) out += "\r\n";
    }
    return out;
}

void EditText::index() {
    // Even an empty text has one line, since 0 goes in first; "ab\r\n" gives 0 and 4, the second
    // line empty.
    starts_.assign(1, 0);
    for (size_t i = 0; i + 1 < text_.size(); ++i)
        if (text_[i] == '\r' && text_[i + 1] == '\n') starts_.push_back(i + 2);
}

size_t EditText::clamp(size_t position) const {
    position = std::min(position, text_.size());
    // Not between the two bytes of a line end.
    if (position > 0 && position < text_.size() && text_[position - 1] == '\r' &&
        text_[position] == '\n')
        --position;
    return position;
}

void EditText::select(size_t anchor, size_t caret) {
    anchor_ = clamp(anchor);
    caret_ = clamp(caret);
}

void EditText::moveTo(size_t position, bool extend) {
    caret_ = clamp(position);
    if (!extend) anchor_ = caret_;
}

bool EditText::replaceSelection(std::string_view s) {
    std::string insert = normalised(s);
    const size_t start = selectionStart(), end = selectionEnd();
    const size_t kept = text_.size() - (end - start);
    // kept can be over the limit already, as setText does not apply it; testing this first keeps
    // the unsigned limit_ - kept from wrapping round.
    if (kept >= limit_)
        insert.clear();
    else if (insert.size() > limit_ - kept)
        insert.resize(limit_ - kept);
    // A cut must not split a line end.
    if (!insert.empty() && insert.back() == '\r') insert.pop_back();
    if (insert.empty() && start == end) return false;
    text_.replace(start, end - start, insert);
    index();
    caret_ = anchor_ = start + insert.size();
    return true;
}

bool EditText::backspace() {
    if (!hasSelection()) {
        if (caret_ == 0) return false;
        anchor_ = leftOf(caret_);
    }
    return replaceSelection({});
}

bool EditText::deleteForward() {
    if (!hasSelection()) {
        if (caret_ >= text_.size()) return false;
        anchor_ = rightOf(caret_);
    }
    return replaceSelection({});
}

size_t EditText::leftOf(size_t position) const {
    if (position == 0) return 0;
    if (position >= 2 && text_.compare(position - 2, 2, "\r\n") == 0) return position - 2;
    return position - 1;
}

size_t EditText::rightOf(size_t position) const {
    if (position >= text_.size()) return text_.size();
    if (text_.compare(position, 2, "\r\n") == 0) return position + 2;
    return position + 1;
}

size_t EditText::lineStart(int line) const {
    if (line < 0) return 0;
    if (line >= lineCount()) return text_.size();
    return starts_[size_t(line)];
}

size_t EditText::lineLength(int line) const {
    return lineText(line).size();
}

std::string_view EditText::lineText(int line) const {
    if (line < 0 || line >= lineCount()) return {};
    const size_t start = starts_[size_t(line)];
    const size_t end = line + 1 < lineCount() ? starts_[size_t(line) + 1] - 2 : text_.size();
    return std::string_view(text_).substr(start, end - start);
}

int EditText::lineOf(size_t position) const {
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), position);
    return int(it - starts_.begin()) - 1;
}

} // namespace standin::user32
