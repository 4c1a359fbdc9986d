#include "game/frame/State_Init.h"

#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/frame/GameManager.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"

namespace game {

void State_Init::Enter(const std::vector<engine::Value>&) {
    GameManager::inst().StartRoutine(Load());
}

void State_Init::Exit() {}

engine::Routine State_Init::Load() {
    UIManager::inst().OpenUI<UIGameLoading>(EUILayer::System);
    co_await GameConfig::inst().LoadAsync();
    co_await ArchiveLoading::inst().EnsureLoaded();
    if (auto* screen = UIManager::inst().GetUI<UIGameLoading>()) screen->LoadFinished();
}

engine::Routine ArchiveLoading::EnsureLoaded() {
    if (!_load) {
        _load = GameArchive::inst().LoadAsync();
        // Awaited from the next frame on: a worker quick enough to finish before the co_await below
        // would otherwise let entering go on in this frame, so the frame a stage starts on would
        // hang on thread timing and runs on the virtual clock (tests, replays) would not repeat.
        // The headless runner has every worker done by the next frame.
        co_await engine::NextFrame{};
    }
    WaitValuePtr<bool> load = _load;
    co_await load;
}

}  // namespace game
