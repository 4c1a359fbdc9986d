// TextEditState: the editing model of a one-line text field, with no window behind it. The text is
// held as code points, so the caret, the selection, Backspace and Delete never split a UTF-8
// character; typing and pasting replace the selection, drop line breaks and control characters
// and stop at the character limit; the input method's composition is shown at the caret without
// being part of the text until it is committed (typed).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class TextEditState {
public:
    int characterLimit = 0;  // code points; 0: no limit

    std::string text() const;
    int length() const { return static_cast<int>(_text.size()); }
    // Replaces the whole text (kept to one line and the limit); the caret goes to its end.
    void SetText(std::string_view utf8);

    // Caret and selection in code points: the selection runs between the anchor and the caret.
    int caret() const { return _caret; }
    int anchor() const { return _anchor; }
    bool hasSelection() const { return _caret != _anchor; }
    int selectionStart() const { return _caret < _anchor ? _caret : _anchor; }
    int selectionEnd() const { return _caret < _anchor ? _anchor : _caret; }
    std::string selectedText() const;
    // Moves the caret to `index` (clamped); `extend` keeps the anchor, so the selection grows.
    void SetCaret(int index, bool extend);
    void MoveLeft(bool extend);  // without extend, a selection collapses to its start
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);
    void SelectAll();

    // Each answers whether the text changed.
    bool Insert(std::string_view utf8);  // typing or pasting
    bool Backspace();                    // the selection, else the code point before the caret
    bool Delete();                       // the selection, else the code point after the caret
    bool DeleteSelection();

    // The input method's text being composed, with its cursor (code points within it).
    void SetComposition(std::string_view utf8, int cursor);
    bool composing() const { return !_composition.empty(); }
    // The text as shown: the composition stands in for the selection at the caret.
    std::string DisplayText() const;
    // Where the caret shows in DisplayText (code points), and the composed range there.
    int DisplayCaret() const;
    int compositionStart() const { return composing() ? selectionStart() : -1; }
    int compositionLength() const { return static_cast<int>(_composition.size()); }

private:
    static std::u32string OneLine(std::u32string_view codePoints);
    std::u32string _text;
    std::u32string _composition;
    int _compositionCursor = 0;
    int _caret = 0, _anchor = 0;
};

}  // namespace engine
