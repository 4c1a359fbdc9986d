// One-line text entry: the editing itself is TextEditState's; this component wires it to the
// pointer, the keys, the platform's text input and the caret graphic.
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Utf8Text.h"

namespace engine {

namespace {
// A held editing key repeats after this delay, at this interval (seconds, unscaled).
constexpr double kRepeatDelay = 0.45;
constexpr double kRepeatInterval = 0.05;

bool Shift() {
    return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
}
bool Control() {
    return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
}
// Home, End and the Control shortcuts are left out, so holding Ctrl+V does not paste again through
// the repeat in Update.
bool Repeats(KeyCode key) {
    return key == KeyCode::LeftArrow || key == KeyCode::RightArrow || key == KeyCode::Backspace ||
           key == KeyCode::Delete;
}
}  // namespace

ENGINE_REGISTER(InputField, Selectable) {
    type.Field("textComponent", &InputField::textComponent);
    type.Field("placeholder", &InputField::placeholder);
    type.Field("characterLimit", &InputField::characterLimit);
    type.Field("caretBlinkRate", &InputField::caretBlinkRate);
}

// Finds or adds the caret on the text's own object, because the caret measures the Text beside it.
// Returns null while there is no text component.
InputFieldCaret* InputField::Caret() {
    if (InputFieldCaret* c = _caret.Get()) return c;
    Text* t = textComponent.Get();
    if (!t) return nullptr;
    auto* c = t->gameObject()->GetComponent<InputFieldCaret>();
    if (!c) c = t->gameObject()->AddComponent<InputFieldCaret>();
    _caret = Ref<InputFieldCaret>(c);
    return c;
}

// Copies the editing state to the text, the placeholder and the caret. Called after a change of
// text, caret or focus, since those graphics do not read _edit themselves.
void InputField::Show() {
    std::string shown = _edit.DisplayText();
    if (Text* t = textComponent.Get()) t->text = shown;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(shown.empty());
    // An unfocused field uses a caret it already has but does not create one.
    InputFieldCaret* caret = _focused ? Caret() : _caret.Get();
    if (!caret) return;
    caret->caretIndex = _edit.DisplayCaret();
    // While composing, the selection is set to the empty range 0 to 0, which the caret does not
    // draw, so only the composition is marked.
    bool selecting = _focused && !_edit.composing();
    caret->selectionStart = selecting ? _edit.selectionStart() : 0;
    caret->selectionEnd = selecting ? _edit.selectionEnd() : 0;
    caret->compositionStart = _edit.composing() ? _edit.compositionStart() : 0;
    caret->compositionEnd = _edit.composing() ? _edit.compositionStart() + _edit.compositionLength() : 0;
    // Only switched off here; the blink in Update switches it on again.
    if (!_focused) caret->showCaret = false;
    // Must come last, as it measures the text and caret index written above.
    KeepCaretInView();
}

void InputField::KeepCaretInView() {
    Text* t = textComponent.Get();
    InputFieldCaret* caret = _caret.Get();
    RectTransform* rt = t ? t->rectTransform() : nullptr;
    if (!caret || !rt) return;
    // The unslid x is taken once, before the first slide; reading it later would add earlier
    // slides to it.
    if (!_restKnown) {
        _restX = rt->anchoredPosition.x;
        _restKnown = true;
    }
    UIRect r = rt->rect();
    float textWidth = caret->CaretX(Utf8::Length(t->text)) - r.x;
    float scroll = 0.0f;
    // A text that fits, or a field without focus, goes back to scroll 0 and shows its start.
    if (_focused && textWidth > r.width) {
        // The caret stays within the field's width: slide only as far as it left the view.
        float at = caret->CaretX(caret->caretIndex) - r.x;
        // In a field 100 wide with a caret 2 wide, a caret at 150 moves scroll from 0 to 52. Going
        // back to 60 leaves it at 52, and going on to 40 pulls it to 40. The next clamp stops the
        // slide at the text's end, so deleting characters leaves no gap on the right.
        scroll = std::clamp(_scroll, at + caret->caretWidth - r.width, at);
        scroll = std::clamp(scroll, 0.0f, textWidth + caret->caretWidth - r.width);
    }
    if (scroll == _scroll) return;
    _scroll = scroll;
    rt->SetAnchoredPosition({_restX - _scroll, rt->anchoredPosition.y});
}

// Every edit ends here: _text catches up with _edit, the blink restarts and the graphics refresh.
// Listeners run last, so they see the finished state, and only when the text differs; typing "a"
// over a selected "a" is silent.
void InputField::Changed(bool notify) {
    std::string old = std::move(_text);
    _text = _edit.text();
    _caretShownAt = Time::unscaledTime;
    Show();
    if (notify && _text != old) onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    // The public limit can change at any time, so it is copied into the editing state before each
    // edit that could add text.
    _edit.characterLimit = characterLimit;
    _edit.SetText(value);
    Changed(false);
}

void InputField::SetText(const std::string& value) {
    _edit.characterLimit = characterLimit;
    _edit.SetText(value);
    Changed(true);
}

void InputField::Append(const std::string& typed) {
    if (!_focused || typed.empty()) return;
    _edit.characterLimit = characterLimit;
    if (_edit.Insert(typed)) Changed(true);
}

// Safe to repeat in effect: on a focused field it leaves the caret and text input alone and only
// selects the object again. A field that is not interactable refuses the focus.
void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (!_focused) {
        _focused = true;
        _edit.MoveEnd(false);
        _caretShownAt = Time::unscaledTime;
        TextInput::Start(this);
        Show();
    }
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before anything else, so a second call, as when deselecting and OnKeyDown both end
    // the edit, returns at once and onEndEdit fires once.
    _focused = false;
    _heldKey = KeyCode::None;
    _edit.SetComposition({}, 0);  // an unfinished composition is dropped with the input method
    // Setting the caret to where it stands, without extending, drops the selection.
    _edit.SetCaret(_edit.caret(), false);
    TextInput::Stop(this);
    Show();
    // Also fires after Escape, with the text as edited; nothing is rolled back.
    onEndEdit.Invoke(_text);
}

// The point is converted into the text's own rectangle, which moves with the slide, so _scroll
// needs no correction. When the conversion is impossible the caret stays where it is.
int InputField::IndexAtScreenPoint(glm::vec2 screenPoint) const {
    Text* t = textComponent.Get();
    InputFieldCaret* caret = _caret.Get();
    glm::vec2 local;
    if (!t || !caret ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(t->rectTransform(), screenPoint, nullptr,
                                                                  local))
        return _edit.caret();
    return caret->IndexAt(local.x);
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Read before activation, which sets _focused; otherwise Shift on the first tap would select
    // from the end of the text.
    bool wasFocused = _focused;
    ActivateInputField();
    if (!_focused || _edit.composing()) return;
    // A tap on a field already being edited moves the caret (Shift: selects up to it); the first
    // tap focuses it with the caret where the tap landed.
    _edit.SetCaret(IndexAtScreenPoint(e.position), wasFocused && Shift());
    _caretShownAt = Time::unscaledTime;
    Show();
}

void InputField::OnPointerClick(PointerEventData& e) {
    ActivateInputField();
}

void InputField::OnBeginDrag(PointerEventData& e) {
    OnDrag(e);
}

void InputField::OnDrag(PointerEventData& e) {
    // The selection grows from the caret that OnPointerDown placed. During a composition the
    // pointer leaves the caret alone.
    if (!_focused || _edit.composing()) return;
    _edit.SetCaret(IndexAtScreenPoint(e.position), true);
    _caretShownAt = Time::unscaledTime;
    Show();
}

// Letters without Control return false before anything changes; as typed text they arrive through
// Input::inputString in Update.
bool InputField::Edit(KeyCode key) {
    _edit.characterLimit = characterLimit;
    bool shift = Shift();
    bool changed = false;
    switch (key) {
        case KeyCode::LeftArrow:
            _edit.MoveLeft(shift);
            break;
        case KeyCode::RightArrow:
            _edit.MoveRight(shift);
            break;
        case KeyCode::Home:
        case KeyCode::UpArrow:  // one line: up and down go to its ends
            _edit.MoveHome(shift);
            break;
        case KeyCode::End:
        case KeyCode::DownArrow:
            _edit.MoveEnd(shift);
            break;
        case KeyCode::Backspace:
            changed = _edit.Backspace();
            break;
        case KeyCode::Delete:
            changed = _edit.Delete();
            break;
        case KeyCode::A:
            if (!Control()) return false;
            _edit.SelectAll();
            break;
        case KeyCode::C:
        case KeyCode::X:
            if (!Control()) return false;
            // With nothing selected, copy and cut leave the clipboard as it was.
            if (_edit.hasSelection()) {
                TextInput::SetClipboardText(_edit.selectedText());
                if (key == KeyCode::X) changed = _edit.DeleteSelection();
            }
            break;
        case KeyCode::V:
            if (!Control()) return false;
            changed = _edit.Insert(TextInput::GetClipboardText());
            break;
        default:
            return false;
    }
    // Called for mere caret moves too, to restart the blink and scroll the view, but listeners
    // hear only of changed text.
    Changed(changed);
    return true;
}

bool InputField::OnKeyDown(KeyCode key) {
    if (!_focused) return false;
    switch (key) {
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
        case KeyCode::Escape:
            // While composing, these keys belong to the input method (commit or cancel).
            if (_edit.composing()) return true;
            if (EventSystem* es = EventSystem::current();
                es && es->currentSelectedGameObject() == gameObject())
                es->SetSelectedGameObject(nullptr);  // deselecting ends the edit
            // Covers the case where this object was not the selected one; after a deselect that
            // already ended the edit it does nothing.
            DeactivateInputField();
            return true;
        default:
            // Keys the input method is using to compose never edit the text around it.
            if (!_edit.composing() && Edit(key) && Repeats(key)) {
                // One key is remembered at a time, so a newer repeating key replaces the older.
                _heldKey = key;
                _repeatAt = Time::unscaledTime + kRepeatDelay;
            }
            return true;  // typing keys belong to the field while it has the focus
    }
}

void InputField::Update() {
    Selectable::Update();
    if (!_focused) return;
    // Typed text goes in before the composition is refreshed, and the comparison below starts
    // after it, so it reacts to the composition alone.
    Append(Input::inputString());
    // The composition as the input method has it now (empty once committed or dropped).
    std::string before = _edit.DisplayText();
    int caretBefore = _edit.DisplayCaret();
    _edit.SetComposition(TextInput::composition(), TextInput::compositionCursor());
    if (_edit.DisplayText() != before || _edit.DisplayCaret() != caretBefore) Changed(false);

    if (_heldKey != KeyCode::None) {
        // Letting go of the key or starting a composition ends the repeat.
        if (!Input::GetKey(_heldKey) || _edit.composing()) {
            _heldKey = KeyCode::None;
        } else if (Time::unscaledTime >= _repeatAt) {
            // Counted from now rather than from the planned time, so a slow frame gives one repeat
            // and not a burst.
            _repeatAt = Time::unscaledTime + kRepeatInterval;
            Edit(_heldKey);
        }
    }

    if (InputFieldCaret* caret = Caret()) {
        // At 0.85 blinks a second the period is about 1.18 s, with the caret visible for the first
        // 0.59 s after _caretShownAt. Each edit resets that time, so the caret shows while typing.
        double period = caretBlinkRate > 0.0f ? 1.0 / caretBlinkRate : 0.0;
        caret->showCaret =
            period <= 0.0 || std::fmod(Time::unscaledTime - _caretShownAt, period) < period * 0.5;
        // This rectangle is worked out when the caret is drawn, so it follows a move only after
        // the next Populate.
        TextInput::SetRect(caret->screenCaret());
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

// Only hands back the text input; unlike DeactivateInputField it touches no graphics and fires no
// event.
void InputField::OnDestroy() {
    if (_focused) TextInput::Stop(this);
    _focused = false;
}

}  // namespace engine
