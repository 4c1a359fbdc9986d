// UITools: the tools panel a tool-choice mechanism opens: one button per offered tool the player
// holds an unused article for. Choosing previews the tool in the scene, Use builds it, Close puts
// the preview back. With a single tool the panel chooses, previews and builds it by itself.
#pragma once

#include <vector>

#include "game/timing/ITimer.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class ToolsChooseMachinery;
class UISingleTool;

class UITools : public UIBase {
    ENGINE_COMPONENT(UITools)
public:
    std::vector<engine::Ref<UISingleTool>> tools;
    engine::Ref<engine::Button> useButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<ToolsChooseMachinery> machinery;
    int selectIndex = -1;
    engine::Ref<UISingleTool> curTool;

    // Seconds before a single tool builds itself.
    static constexpr float kSingleToolDelay = 1.0f;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    // [the tool-choice mechanism, single ("True"/"False"), staticBall ("True"/"False")]
    void OnOpen(const UIArgs& args) override;

    void ChooseTool(int index);
    void UseTool(int index);
    void OnUse();
    void OnCloseClick();

private:
    void ShowTools(bool single, bool staticBall);
    void SelectButton(int index);
    void StopTimer();

    TimerHandle _singleTimer;
};

}  // namespace game
