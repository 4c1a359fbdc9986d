// UIGame: the HUD while a stage is played: the menu and restart buttons, the spare balls in the
// barrel, the articles in hand with their counts, and the countdown of an active time bomb.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class BaseMachinery;

class UIGame : public UIBase {
    ENGINE_COMPONENT(UIGame)
public:
    engine::Ref<engine::Button> _Btn_Set, _Btn_Reset, _Btn_Next;
    engine::Ref<engine::GameObject> ballParent, propParent, bombParent;
    std::vector<engine::Ref<engine::Image>> ballImages, propImages;
    std::vector<engine::Ref<engine::Text>> propCounts;
    engine::Ref<engine::Text> bomnText;
    float timer = 0.0f;
    bool disableMenu = false;

    // The seconds left on an activated bomb, none when it is not counting down; a test may put
    // another source here. Empty: the time bomb's own activation and remaining time.
    static std::function<std::optional<float>(BaseMachinery*)>& BombSecondsLeft();
    // "mm:ss.hh" of t seconds, each part at least two digits.
    static std::string CountdownText(float t);
    // The HUD icon of a ball kind held by an exchanger.
    static std::string BallSprite(int ballType);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;

    void RefreshBallPanel();
    void RefreshPropPanel();
    void OnBombChanged(bool removed, BaseMachinery* bomb);
    void OnSetClicked();
    // Escape acts as the menu button, only when a player could press it: the HUD shown, play under
    // way, nothing covering the HUD (a talk, an aside, a comic, the countdown).
    void OnKeyDown(int key);
    void OnResetClicked();

private:
    void Unsubscribe();
    int _barrelId = 0, _articleId = 0, _bombId = 0;
};

}  // namespace game
