/*
 * Decides whether a stage can be entered, then either hands it to PlayStage or tells the player
 * why not and requests the Main state. EnterStage makes the check first, so it calls PlayStage
 * only for a stage with a record and a scene path that resolves.
 */
#include "game/ui/PlayableStage.h"

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/StateNameDefine.h"
#include "game/core/StateRequest.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/stage/StageEntry.h"
#include "game/ui/TextFormat.h"
#include "game/ui/UIMessageBox.h"

namespace game {

bool IsStagePlayable(int stageId) {
    const StageConfig* stage = GameConfig::inst().FindStage(stageId);
    if (!stage || stage->scene.empty()) return false;
    const std::string path = "Scenes/" + stage->scene;
    // The form of the path is tested first, so Resolve is asked only about a valid one; an empty
    // answer counts as no scene.
    return engine::AssetStore::IsValidPath(path) &&
           !engine::AssetStore::Get().Resolve(typeid(engine::GameObject), path).empty();
}

void ShowStageNotPlayable(int stageId) {
    engine::Log::WarningF("Stage", "stage {} has no scene to play yet", stageId);
    UIMessageBox::Show(
        FormatWord(static_cast<int>(LanguageDefine::Names::StageNotReady), {std::to_string(stageId)}),
        LanguageManager::inst().GetText(LanguageDefine::Names::OK), nullptr);
}

bool EnterStage(int stageId, bool enableNextStage) {
    if (!IsStagePlayable(stageId)) {
        ShowStageNotPlayable(stageId);
        // From the chapter screen this changes nothing: a switch to the current state is ignored.
        RequestState(StateNameDefine::Main);
        return false;
    }
    return PlayStage({.stageId = stageId, .enableNextStage = enableNextStage});
}

}  // namespace game
