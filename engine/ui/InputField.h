// InputField: one line of text typed by the player. A tap focuses it (and puts the caret where it
// landed; a drag selects); while focused the platform's text input is on (a phone's keyboard, the
// input method, whose composition shows at the caret underlined until committed) and told where
// the caret is. Typed and pasted text replaces the selection, up to characterLimit code points
// (0: no limit); the caret moves by code point with Left/Right/Home/End, Shift extends the
// selection; Backspace and Delete remove the selection or one code point; Ctrl+A/C/X/V select all,
// copy, cut and paste. Return, Escape, a tap elsewhere or losing the selection ends the edit and
// fires onEndEdit. Line breaks never enter the text. A text wider than the field slides sideways to
// keep the caret in view (give the field a RectMask2D and its Text no wrapping).
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEditState.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IKeyDownHandler {
    ENGINE_COMPONENT(InputField)
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;
    float caretBlinkRate = 0.85f;  // blinks a second; 0: always shown

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    // Cut to the limit; fires onValueChanged when the text changed. The caret goes to the end.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Types text at the caret as the keyboard would (what Update does with Input::inputString).
    void Append(const std::string& typed);
    // The editing state (caret, selection, composition), for tests and tools.
    const TextEditState& editState() const { return _edit; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override { DeactivateInputField(); }
    bool OnKeyDown(KeyCode key) override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Applies an editing key (also its repeats while held); true when it is one.
    bool Edit(KeyCode key);
    void Changed(bool notify);
    void Show();
    int IndexAtScreenPoint(glm::vec2 screenPoint) const;
    void KeepCaretInView();
    InputFieldCaret* Caret();
    TextEditState _edit;
    std::string _text;
    bool _focused = false;
    Ref<InputFieldCaret> _caret;
    double _caretShownAt = 0.0;  // the blink restarts when the caret moves
    float _scroll = 0.0f;        // how far the text is slid left, local units
    float _restX = 0.0f;         // the text's anchored x when not slid
    bool _restKnown = false;
    KeyCode _heldKey = KeyCode::None;
    double _repeatAt = 0.0;
};

}  // namespace engine
