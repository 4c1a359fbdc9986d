// One-line text entry.
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Utf8Text.h"

namespace engine {

ENGINE_REGISTER(InputField, Selectable) {
    type.Field("textComponent", &InputField::textComponent);
    type.Field("placeholder", &InputField::placeholder);
    type.Field("characterLimit", &InputField::characterLimit);
}

std::string InputField::Limit(const std::string& value) const {
    std::u32string cps = Utf8::Decode(value);
    std::u32string kept;
    for (char32_t c : cps) {
        if (c < 0x20 || c == 0x7F) continue;  // one line: no line breaks, tabs or controls
        if (characterLimit > 0 && static_cast<int>(kept.size()) >= characterLimit) break;
        kept.push_back(c);
    }
    return Utf8::Encode(kept);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = _text;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    _text = Limit(value);
    Show();
}

void InputField::SetText(const std::string& value) {
    std::string old = _text;
    SetTextWithoutNotify(value);
    if (_text != old) onValueChanged.Invoke(_text);
}

void InputField::Append(const std::string& typed) {
    if (!_focused || typed.empty()) return;
    SetText(_text + typed);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    _focused = true;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    _focused = false;
    onEndEdit.Invoke(_text);
}

void InputField::OnPointerClick(PointerEventData& e) {
    ActivateInputField();
}

bool InputField::OnKeyDown(KeyCode key) {
    if (!_focused) return false;
    switch (key) {
        case KeyCode::Backspace:
            if (!_text.empty()) SetText(Utf8::Substring(_text, 0, Utf8::Length(_text) - 1));
            return true;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
        case KeyCode::Escape:
            if (EventSystem* es = EventSystem::current();
                es && es->currentSelectedGameObject() == gameObject())
                es->SetSelectedGameObject(nullptr);  // deselecting ends the edit
            DeactivateInputField();
            return true;
        default:
            return true;  // typing keys belong to the field while it has the focus
    }
}

void InputField::Update() {
    Selectable::Update();
    if (_focused) Append(Input::inputString());
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace engine
