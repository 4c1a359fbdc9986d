// UIMessageBox: the modal message box on the System layer with two, one or no buttons. It
// animates open (input blocked meanwhile), answers OK or Cancel through a callback or an
// awaitable value, and takes Return (OK) and Escape (NO with two buttons, else OK).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/timing/WaitValue.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class TweenSequence;

enum class EUIMessageBoxBtnNum { Zero = 0, One = 1, Two = 2 };
enum class EUIMessageBoxResult { OK = 0, Cancel = 1 };

using MessageBoxCallback = std::function<void(EUIMessageBoxResult)>;

struct MessageBoxParam {
    std::string content;
    EUIMessageBoxBtnNum btnNum = EUIMessageBoxBtnNum::Two;
    MessageBoxCallback cb;
    WaitValuePtr<EUIMessageBoxResult> result;
    std::optional<std::string> ok_title, cancel_title;

    MessageBoxParam(std::string content, EUIMessageBoxBtnNum btnNum, std::optional<std::string> cancelTitle,
                    std::optional<std::string> okTitle, MessageBoxCallback cb)
        : content(std::move(content)),
          btnNum(btnNum),
          cb(std::move(cb)),
          ok_title(std::move(okTitle)),
          cancel_title(std::move(cancelTitle)) {}
    MessageBoxParam(std::string content, EUIMessageBoxBtnNum btnNum, MessageBoxCallback cb)
        : content(std::move(content)), btnNum(btnNum), cb(std::move(cb)) {}
};

class UIMessageBox : public UIBase {
    ENGINE_COMPONENT(UIMessageBox)
public:
    engine::Ref<engine::Button> _Btn_Background, _Btn_NO, _Btn_OK;
    engine::Ref<engine::Text> _Txt_NO, _Txt_OK, _Txt_Message;
    std::string _message;
    std::optional<std::string> _cancel_Text, _ok_Text;  // none until a caller gives them; kept after
    EUIMessageBoxBtnNum _btn_Number = EUIMessageBoxBtnNum::Two;
    MessageBoxCallback _call_back;
    std::vector<engine::Ref<TweenSequence>> sequences;  // 0 open, 1 NO pressed, 2 OK pressed, 3 close
    engine::Ref<engine::CanvasGroup> canvasGroup;

    static UIMessageBox* Show(const std::string& content, const std::string& ok_title,
                              const std::string& cancel_title, MessageBoxCallback callback);
    static UIMessageBox* Show(const std::string& content, const std::string& ok_title,
                              MessageBoxCallback callback);
    static UIMessageBox* Show(const std::string& content, EUIMessageBoxBtnNum btnNum,
                              MessageBoxCallback callback);
    static UIMessageBox* Show(const std::string& content, MessageBoxCallback callback);
    static WaitValuePtr<EUIMessageBoxResult> ShowDefer(const std::string& content,
                                                       const std::string& ok_title,
                                                       const std::string& cancel_title);
    static WaitValuePtr<EUIMessageBoxResult> ShowDefer(const std::string& content,
                                                       const std::string& ok_title);
    static WaitValuePtr<EUIMessageBoxResult> ShowDefer(const std::string& content,
                                                       EUIMessageBoxBtnNum btnNum);
    static WaitValuePtr<EUIMessageBoxResult> ShowDefer(const std::string& content);
    static UIMessageBox* Show(const MessageBoxParam& param);

    void Awake() override;
    void OnOpen(const UIArgs& args) override;
    void OnKeyDown(int key);

    void OnOK();
    void OnCancel();

private:
    void Layout();
    void Answer(EUIMessageBoxResult result, int pressedSequence);
    // Settles the request shown now before another takes the box.
    void Supersede();
    void SetInteractable(bool on);
    bool _answering = false;
    EUIMessageBoxResult _pendingResult = EUIMessageBoxResult::Cancel;
    int _generation = 0;
};

}  // namespace game
