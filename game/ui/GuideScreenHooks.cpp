#include "game/ui/GuideScreenHooks.h"

#include <cstdlib>
#include <functional>
#include <utility>

#include "engine/core/Ref.h"
#include "game/machinery/guides/GuideScreens.h"
#include "game/machinery/guides/LightingsControlMachinery.h"
#include "game/ui/UIBossHealthSlider.h"
#include "game/ui/UIGuideArrow.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The bar reads (current, maximum) from a health source; a light counter tells (remaining,
// maximum). One bar is open at a time, so one source serves it, bound to the counter shown.
struct LightCounterHealth : IHealthSource {
    engine::Ref<LightingsControlMachinery> counter;

    void Bind(LightingsControlMachinery* shown) {
        Unbind();
        counter = engine::Ref<LightingsControlMachinery>(shown);
        shown->OnValueChanged = [this](int remaining, int maximum) { Tell(remaining, maximum); };
    }
    // A counter of -1 a light counts down to a negative full count: the bar shows the share still
    // to go either way.
    void Tell(int remaining, int maximum) {
        if (OnValueChanged)
            OnValueChanged(static_cast<float>(std::abs(remaining)), static_cast<float>(std::abs(maximum)));
    }
    void Unbind() {
        if (LightingsControlMachinery* shown = counter.Get()) shown->OnValueChanged = nullptr;
        counter = engine::Ref<LightingsControlMachinery>();
    }
};

LightCounterHealth& BarSource() {
    static LightCounterHealth source;
    return source;
}

}  // namespace

void GuideScreenHooks::Install() {
    GuideScreens::openGuideArrow = [](int count, glm::vec2 direction, std::function<void()> onEnd,
                                      bool hideFinger) {
        UIManager::inst().OpenUI<UIGuideArrow>(EUILayer::Guide,
                                               {count, direction, std::move(onEnd), hideFinger});
    };
    GuideScreens::closeGuideArrow = [] { UIManager::inst().CloseUI<UIGuideArrow>(); };
    GuideScreens::openBossHealthBar = [](engine::Object* counter) {
        auto* lights = dynamic_cast<LightingsControlMachinery*>(counter);
        if (!lights) return;
        LightCounterHealth& source = BarSource();
        source.Bind(lights);
        UIManager::inst().OpenUI<UIBossHealthSlider>(EUILayer::Layer1,
                                                     {static_cast<IHealthSource*>(&source)});
        // The bar shows the counter as it stands, not only from its next change.
        source.Tell(lights->maxCount() - lights->count(), lights->maxCount());
    };
    GuideScreens::closeBossHealthBar = [] {
        UIManager::inst().CloseUI<UIBossHealthSlider>();
        BarSource().Unbind();
        BarSource().OnValueChanged = nullptr;
    };
    GuideScreens::bossHealthBarOpen = [] { return UIManager::inst().IsOpen<UIBossHealthSlider>(); };
}

void GuideScreenHooks::Clear() {
    if (GuideScreens::closeGuideArrow) GuideScreens::closeGuideArrow();
    if (GuideScreens::closeBossHealthBar) GuideScreens::closeBossHealthBar();
    GuideScreens::openGuideArrow = nullptr;
    GuideScreens::closeGuideArrow = nullptr;
    GuideScreens::openBossHealthBar = nullptr;
    GuideScreens::closeBossHealthBar = nullptr;
    GuideScreens::bossHealthBarOpen = nullptr;
}

}  // namespace game
