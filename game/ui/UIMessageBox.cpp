/*
 * Shows one shared box and turns a press, a key or a takeover into one result. Show first settles
 * the request on display, reopens the box, then stores the new text, buttons and callback and lays
 * them out. OnOK and OnCancel both end in Answer, which plays the pressed and closing sequences,
 * hides the box and calls back. _generation ties a closing to its answer, so one that was
 * overtaken does nothing. ShowDefer takes the same path but delivers the result through a wait
 * value.
 */
#include "game/ui/UIMessageBox.h"

#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/CommonEx.h"
#include "game/ui/TweenSequence.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessages.h"

namespace game {

ENGINE_REGISTER(UIMessageBox, UIBase) {
    type.Handler(UIMessages::OnKeyDown, &UIMessageBox::OnKeyDown);
}

namespace {
template <class T>
engine::Ref<T> Child(engine::Transform* root, const char* path) {
    return engine::Ref<T>(CommonEx::FindComponentInChild<T>(root, path));
}
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
}  // namespace

void UIMessageBox::Awake() {
    engine::Transform* t = transform();
    _Btn_Background = Child<engine::Button>(t, "_Btn_Background");
    _Txt_Message = Child<engine::Text>(t, "_Pnl_Message/_Img_Message/_Txt_Message");
    _Btn_NO = Child<engine::Button>(t, "_Pnl_Message/BtnGroup/_Btn_NO");
    _Btn_OK = Child<engine::Button>(t, "_Pnl_Message/BtnGroup/_Btn_OK");
    _Txt_NO = Child<engine::Text>(t, "_Pnl_Message/BtnGroup/_Btn_NO/_Txt_NO");
    _Txt_OK = Child<engine::Text>(t, "_Pnl_Message/BtnGroup/_Btn_OK/_Txt_OK");
    sequences.clear();
    // Inactive children are searched too. Sequences on the box's own object are left out, because
    // they would shift the fixed indices 0 to 3.
    for (TweenSequence* s : gameObject()->GetComponentsInChildren<TweenSequence>(true))
        if (s->gameObject() != gameObject()) sequences.emplace_back(s);
    canvasGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    engine::Ref<UIMessageBox> self(this);
    // Tapping the background cancels, whatever the number of buttons.
    if (_Btn_Background)
        _Btn_Background->onClick.AddListener([self] {
            if (self) self->OnCancel();
        });
    if (_Btn_NO)
        _Btn_NO->onClick.AddListener([self] {
            if (self) self->OnCancel();
        });
    if (_Btn_OK)
        _Btn_OK->onClick.AddListener([self] {
            if (self) self->OnOK();
        });
}

void UIMessageBox::SetInteractable(bool on) {
    if (canvasGroup) canvasGroup->interactable = on;
}

void UIMessageBox::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    _answering = false;
    SetInteractable(false);
    // The buttons unlock when the opening sequence ends, or at once without one. The old message
    // is still in the fields here: Show fills in the new one after OpenUI returns.
    if (!sequences.empty() && sequences[0]) {
        engine::Ref<UIMessageBox> self(this);
        sequences[0]->Play();
        sequences[0]->OnComplete([self] {
            if (self) self->SetInteractable(true);
        });
    } else {
        SetInteractable(true);
    }
}

void UIMessageBox::Layout() {
    if (_Txt_Message) _Txt_Message->SetText(_message);
    if (_Txt_OK && _ok_Text) _Txt_OK->SetText(*_ok_Text);
    if (_Txt_NO && _cancel_Text) _Txt_NO->SetText(*_cancel_Text);
    // Two shows both buttons, One just OK, Zero neither. Both are set on each call because the box
    // is reused and keeps its last layout.
    SetShown(_Btn_NO.Get(), _btn_Number == EUIMessageBoxBtnNum::Two);
    SetShown(_Btn_OK.Get(), _btn_Number != EUIMessageBoxBtnNum::Zero);
}

void UIMessageBox::Supersede() {
    if (!gameObject()->activeSelf()) return;
    MessageBoxCallback cb = std::move(_call_back);
    // Nulled explicitly, because a moved-from std::function is left in an unspecified state.
    _call_back = nullptr;
    EUIMessageBoxResult result = EUIMessageBoxResult::Cancel;
    if (_answering) {
        // Still closing after an answer: that answer stands, and the closing stops here.
        result = _pendingResult;
        for (int i : {3, 2, 1, 0})
            if (i < static_cast<int>(sequences.size()) && sequences[i]) sequences[i]->Kill(false);
    }
    // Makes a pending closing stale. If the press set the generation to 1, this makes it 2, and
    // the closing's completion, still holding 1, returns without hiding the reopened box or
    // calling back a second time.
    ++_generation;
    _answering = false;
    // A request still waiting when another takes the box is answered Cancel, so that no caller
    // (nor a routine waiting on ShowDefer) waits for ever.
    if (cb) cb(result);
}

UIMessageBox* UIMessageBox::Show(const MessageBoxParam& p) {
    // Has to come before OpenUI: OnOpen clears _answering, and with it the knowledge that the old
    // request already has an answer.
    if (auto* shown = UIManager::inst().GetUI<UIMessageBox>()) shown->Supersede();
    auto* box = UIManager::inst().OpenUI<UIMessageBox>(EUILayer::System);
    if (!box) return nullptr;
    box->_message = p.content;
    if (p.ok_title) box->_ok_Text = p.ok_title;
    if (p.cancel_title) box->_cancel_Text = p.cancel_title;
    box->_btn_Number = p.btnNum;
    MessageBoxCallback cb = p.cb;
    // Both ways of answering are folded into one callback. The caller's callback runs first, then
    // the wait value is set, so a waiter sees the result after the callback has done its work.
    if (WaitValuePtr<EUIMessageBoxResult> result = p.result)
        cb = [cb, result](EUIMessageBoxResult r) {
            if (cb) cb(r);
            result->SetValue(r);
        };
    box->_call_back = std::move(cb);
    // Comes last, because it reads the fields set above.
    box->Layout();
    return box;
}

UIMessageBox* UIMessageBox::Show(const std::string& content, const std::string& ok_title,
                                 const std::string& cancel_title, MessageBoxCallback callback) {
    return Show(
        MessageBoxParam(content, EUIMessageBoxBtnNum::Two, cancel_title, ok_title, std::move(callback)));
}
UIMessageBox* UIMessageBox::Show(const std::string& content, const std::string& ok_title,
                                 MessageBoxCallback callback) {
    return Show(
        MessageBoxParam(content, EUIMessageBoxBtnNum::One, std::nullopt, ok_title, std::move(callback)));
}
UIMessageBox* UIMessageBox::Show(const std::string& content, EUIMessageBoxBtnNum btnNum,
                                 MessageBoxCallback callback) {
    return Show(MessageBoxParam(content, btnNum, std::move(callback)));
}
UIMessageBox* UIMessageBox::Show(const std::string& content, MessageBoxCallback callback) {
    return Show(MessageBoxParam(content, EUIMessageBoxBtnNum::Two, std::move(callback)));
}

namespace {
// Takes the parameter by value so that it can attach a fresh wait value, and keeps a second
// pointer to return. If no box came up, nothing would answer the request, so the value gets an
// error instead.
WaitValuePtr<EUIMessageBoxResult> Deferred(MessageBoxParam p) {
    p.result = std::make_shared<WaitValue<EUIMessageBoxResult>>();
    auto result = p.result;
    if (!UIMessageBox::Show(p)) result->SetError("message box did not open");
    return result;
}
}  // namespace

WaitValuePtr<EUIMessageBoxResult> UIMessageBox::ShowDefer(const std::string& content,
                                                          const std::string& ok_title,
                                                          const std::string& cancel_title) {
    return Deferred(MessageBoxParam(content, EUIMessageBoxBtnNum::Two, cancel_title, ok_title, nullptr));
}
WaitValuePtr<EUIMessageBoxResult> UIMessageBox::ShowDefer(const std::string& content,
                                                          const std::string& ok_title) {
    return Deferred(MessageBoxParam(content, EUIMessageBoxBtnNum::One, std::nullopt, ok_title, nullptr));
}
WaitValuePtr<EUIMessageBoxResult> UIMessageBox::ShowDefer(const std::string& content,
                                                          EUIMessageBoxBtnNum btnNum) {
    return Deferred(MessageBoxParam(content, btnNum, nullptr));
}
WaitValuePtr<EUIMessageBoxResult> UIMessageBox::ShowDefer(const std::string& content) {
    return Deferred(MessageBoxParam(content, EUIMessageBoxBtnNum::Two, nullptr));
}

void UIMessageBox::OnKeyDown(int key) {
    if (!gameObject()->activeInHierarchy()) return;
    if (key == static_cast<int>(engine::KeyCode::Return)) {
        // Eaten even if Answer then ignores the press, so a key hit while the box closes does not
        // reach the screens below.
        UIManager::inst().root()->eatKeyDown = true;
        OnOK();
    } else if (key == static_cast<int>(engine::KeyCode::Escape)) {
        UIManager::inst().root()->eatKeyDown = true;
        if (_btn_Number == EUIMessageBoxBtnNum::Two)
            OnCancel();
        else
            OnOK();
    }
}

void UIMessageBox::OnOK() {
    Answer(EUIMessageBoxResult::OK, 2);
}
void UIMessageBox::OnCancel() {
    Answer(EUIMessageBoxResult::Cancel, 1);
}

// Accepts the result now but delivers it when the closing sequence ends. The second argument picks
// the button animation, 1 for NO and 2 for OK.
void UIMessageBox::Answer(EUIMessageBoxResult result, int pressedSequence) {
    // One answer per opening: a second press while the box closes is ignored.
    if (_answering || !gameObject()->activeSelf()) return;
    _answering = true;
    _pendingResult = result;
    int generation = ++_generation;
    SetInteractable(false);
    engine::Ref<UIMessageBox> self(this);
    auto done = [self, result, generation] {
        // A box shown again meanwhile has settled this answer already.
        if (!self || self->_generation != generation) return;
        self->_answering = false;
        for (int i : {3, 2, 1, 0})
            if (i < static_cast<int>(self->sequences.size()) && self->sequences[i])
                self->sequences[i]->Kill(false);
        // Hidden before the callback runs, so a callback that calls Show finds an inactive box and
        // Supersede has nothing to settle.
        self->UIBase::OnClose();
        // Taken out of the member before the call; clearing it afterwards would wipe the callback
        // of a box opened from inside this one.
        MessageBoxCallback cb = std::move(self->_call_back);
        self->_call_back = nullptr;
        if (cb) cb(result);
    };
    // Without a closing sequence no completion would call done, so it runs now. Past this check
    // there are at least four entries, which keeps the index pressedSequence in range.
    if (sequences.size() < 4 || !sequences[3]) {
        done();
        return;
    }
    if (sequences[pressedSequence]) sequences[pressedSequence]->Play();
    sequences[3]->Play();
    sequences[3]->OnComplete(done);
}

}  // namespace game
