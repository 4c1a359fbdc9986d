// InputFieldCaret: an input field's caret, selection and composition underline, drawn over the
// field's Text (it sits on the Text's object, after it, so it draws on top of the glyphs). It also
// maps between code points of the shown text and positions in the Text's rectangle, so a tap or a
// drag can place the caret, and it remembers where the caret was last drawn on the screen, so the
// input method's candidate list and a phone's keyboard can open beside it.
#pragma once

#include <string>
#include <vector>

#include "engine/input/TextInput.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text;

class InputFieldCaret : public Graphic {
    ENGINE_COMPONENT(InputFieldCaret)
public:
    Color selectionColor{0.55f, 0.75f, 1.0f, 0.55f};
    float caretWidth = 3.0f;  // local units

    // Set by the field: what to draw, in code points of the Text's text.
    bool showCaret = false;
    int caretIndex = 0;
    int selectionStart = 0, selectionEnd = 0;      // nothing when equal
    int compositionStart = 0, compositionEnd = 0;  // underlined; nothing when equal

    InputFieldCaret() { raycastTarget = false; }

    // The local x (the Text's rectangle) of the pen before code point `index` of the Text.
    float CaretX(int index) const;
    // The code point boundary nearest to a local x.
    int IndexAt(float localX) const;
    // The caret's rectangle on the screen when last drawn (pixels, top-left origin).
    const TextInputRect& screenCaret() const { return _screenCaret; }

    void Populate(const UIDrawContext& context) override;

private:
    Text* text() const;
    // Pen positions of every boundary of the Text's text, rebuilt when the text or font changes.
    void Measure() const;
    float LineTop() const;
    mutable std::vector<float> _positions;
    mutable float _lineHeight = 0.0f;
    mutable std::string _measuredText, _measuredFont;
    mutable int _measuredSize = -1;
    mutable TextInputRect _screenCaret;
};

}  // namespace engine
