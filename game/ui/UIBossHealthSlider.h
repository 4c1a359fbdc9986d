// UIBossHealthSlider: the boss's health bar. The light-control mechanism hands itself over as a
// health source; the bar's fill follows its value.
#pragma once

#include <functional>

#include "game/ui/UIBase.h"

namespace engine {
class Image;
}

namespace game {

// What the bar needs of the mechanism it shows: a callback slot for (current, maximum).
struct IHealthSource {
    virtual ~IHealthSource() = default;
    std::function<void(float cur, float max)> OnValueChanged;
};

class UIBossHealthSlider : public UIBase {
    ENGINE_COMPONENT(UIBossHealthSlider)
public:
    engine::Ref<engine::Image> healthSlider;  // the filled picture "HealthSlider"
    IHealthSource* machinery = nullptr;

    void Awake() override;
    // args: exactly [the mechanism as IHealthSource*].
    void OnOpen(const UIArgs& args) override;
    void UpdateValue(float cur, float max);
};

}  // namespace game
