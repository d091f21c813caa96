#pragma once
// The text of an edit control with its caret and selection. A multi-line text keeps its lines
// ended by "\r\n" (other line ends become that); the caret never stands inside one.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace standin::user32 {

class EditText {
public:
    explicit EditText(bool multiLine) : multiLine_(multiLine) { index(); }

    const std::string& text() const { return text_; }
    // Replaces the text; the caret goes to its start.
    void setText(std::string_view text);

    size_t caret() const { return caret_; }
    size_t anchor() const { return anchor_; }
    size_t selectionStart() const { return std::min(caret_, anchor_); }
    size_t selectionEnd() const { return std::max(caret_, anchor_); }
    bool hasSelection() const { return caret_ != anchor_; }
    // Selects from anchor to caret (clamped to the text, off line ends).
    void select(size_t anchor, size_t caret);
    // Moves the caret; extend keeps the anchor (a selection grows or shrinks).
    void moveTo(size_t position, bool extend);

    // Replaces the selection by s (line ends dropped in a single-line text), as far as the limit
    // lets it grow; the caret follows the insertion. False when nothing changed.
    bool replaceSelection(std::string_view s);
    // Deletes the selection, else the character (or line end) before / after the caret.
    bool backspace();
    bool deleteForward();
    void setLimit(size_t limit) { limit_ = limit; }
    size_t limit() const { return limit_; }

    // The position one character (a line end counts as one) left or right of position.
    size_t leftOf(size_t position) const;
    size_t rightOf(size_t position) const;

    int lineCount() const { return int(starts_.size()); }
    size_t lineStart(int line) const;
    size_t lineLength(int line) const;
    std::string_view lineText(int line) const;
    // The line holding position.
    int lineOf(size_t position) const;

private:
    void index();
    std::string normalised(std::string_view s) const;
    size_t clamp(size_t position) const;

    bool multiLine_;
    std::string text_;
    std::vector<size_t> starts_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    size_t limit_ = 0x7FFFFFFE;
};

} // namespace standin::user32
