// The editing model on code points; UTF-8 only at its edges.
#include "engine/ui/TextEditState.h"

#include <algorithm>

#include "engine/ui/Utf8Text.h"

namespace engine {

// Edits a line of text held as code points, with a caret, an anchor and a separate composition.
// Incoming UTF-8 is decoded and passed through this filter before it is stored, so the text never
// holds a line feed or tab. The caret and anchor stay between 0 and the length, which keeps the
// erase and insert positions valid; edits that change the text leave both at the same place.
std::u32string TextEditState::OneLine(std::u32string_view codePoints) {
    std::u32string kept;
    kept.reserve(codePoints.size());
    for (char32_t c : codePoints)
        if (c >= 0x20 && c != 0x7F) kept.push_back(c);  // no line breaks, tabs or controls
    return kept;
}

std::string TextEditState::text() const {
    return Utf8::Encode(_text);
}

void TextEditState::SetText(std::string_view utf8) {
    _text = OneLine(Utf8::Decode(utf8));
    if (characterLimit > 0 && length() > characterLimit)
        _text.resize(static_cast<std::size_t>(characterLimit));
    _caret = _anchor = length();
    _composition.clear();
}

std::string TextEditState::selectedText() const {
    return Utf8::Encode(
        std::u32string_view(_text).substr(selectionStart(), selectionEnd() - selectionStart()));
}

void TextEditState::SetCaret(int index, bool extend) {
    // The clamp lets MoveLeft and MoveRight step past either end without checks of their own.
    _caret = std::clamp(index, 0, length());
    if (!extend) _anchor = _caret;
}

void TextEditState::MoveLeft(bool extend) {
    if (hasSelection() && !extend)
        SetCaret(selectionStart(), false);
    else
        SetCaret(_caret - 1, extend);
}

void TextEditState::MoveRight(bool extend) {
    if (hasSelection() && !extend)
        SetCaret(selectionEnd(), false);
    else
        SetCaret(_caret + 1, extend);
}

void TextEditState::MoveHome(bool extend) {
    SetCaret(0, extend);
}

void TextEditState::MoveEnd(bool extend) {
    SetCaret(length(), extend);
}

void TextEditState::SelectAll() {
    _anchor = 0;
    _caret = length();
}

bool TextEditState::DeleteSelection() {
    if (!hasSelection()) return false;
    int start = selectionStart();
    _text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(selectionEnd() - start));
    _caret = _anchor = start;
    return true;
}

bool TextEditState::Insert(std::string_view utf8) {
    std::u32string typed = OneLine(Utf8::Decode(utf8));
    // Input with nothing to keep returns before the selection is deleted, so pasting only line
    // breaks leaves it intact.
    if (typed.empty()) return false;
    bool changed = DeleteSelection();
    if (characterLimit > 0) {
        // Measured after the selection is gone, so its space can be reused: with a limit of 5,
        // "abcde" with two characters selected takes two of a longer paste.
        int room = std::max(0, characterLimit - length());
        if (static_cast<int>(typed.size()) > room) typed.resize(static_cast<std::size_t>(room));
    }
    // With no room left, the answer still tells whether a selection was removed.
    if (typed.empty()) return changed;
    _text.insert(static_cast<std::size_t>(_caret), typed);
    _caret = _anchor = _caret + static_cast<int>(typed.size());
    return true;
}

bool TextEditState::Backspace() {
    if (DeleteSelection()) return true;
    if (_caret == 0) return false;
    _text.erase(static_cast<std::size_t>(_caret - 1), 1);
    _caret = _anchor = _caret - 1;
    return true;
}

bool TextEditState::Delete() {
    if (DeleteSelection()) return true;
    if (_caret == length()) return false;
    _text.erase(static_cast<std::size_t>(_caret), 1);
    return true;
}

void TextEditState::SetComposition(std::string_view utf8, int cursor) {
    // An empty string ends the composition; the stored text is untouched either way.
    _composition = OneLine(Utf8::Decode(utf8));
    _compositionCursor = std::clamp(cursor, 0, static_cast<int>(_composition.size()));
}

std::string TextEditState::DisplayText() const {
    if (!composing()) return Utf8::Encode(_text);
    std::u32string shown = _text;
    // Without a selection this replaces nothing and so inserts at the caret. "abcd" with "bc"
    // selected and "xyz" composed shows "axyzd"; a composition cursor of 2 puts the shown caret at
    // 1 + 2 = 3.
    shown.replace(static_cast<std::size_t>(selectionStart()),
                  static_cast<std::size_t>(selectionEnd() - selectionStart()), _composition);
    return Utf8::Encode(shown);
}

int TextEditState::DisplayCaret() const {
    return composing() ? selectionStart() + _compositionCursor : _caret;
}

}  // namespace engine
