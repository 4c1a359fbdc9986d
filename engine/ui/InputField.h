// InputField: one line of text typed by the player. A tap focuses it; typed text (Input's
// inputString) is appended up to characterLimit code points (0: no limit); Backspace deletes one
// code point; Return, a tap elsewhere or losing the selection ends the edit and fires onEndEdit.
// Line breaks never enter the text.
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IKeyDownHandler {
    ENGINE_COMPONENT(InputField)
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return _text; }
    // Cut to the limit; fires onValueChanged when the text changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Types text as the keyboard would (what Update does with Input::inputString).
    void Append(const std::string& typed);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override { DeactivateInputField(); }
    bool OnKeyDown(KeyCode key) override;
    void Update() override;
    void OnDisable() override;

private:
    std::string Limit(const std::string& value) const;
    void Show();
    std::string _text;
    bool _focused = false;
};

}  // namespace engine
