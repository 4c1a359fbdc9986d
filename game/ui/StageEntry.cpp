/*
 * Admits a stage only if it has a record and a scene that resolves, then drives the game's state
 * machine itself. A refused stage brings a message box and the Main state; a playable one brings
 * the Stage state, with the id and the next-stage flag as its arguments.
 */
#include "game/ui/StageEntry.h"

#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/frame/FSMSystem.h"
#include "game/frame/GameManager.h"
#include "game/frame/StateNameDefine.h"
#include "game/ui/TextFormat.h"
#include "game/ui/UIMessageBox.h"

namespace game {

bool IsStagePlayable(int stageId) {
    const StageConfig* stage = GameConfig::inst().FindStage(stageId);
    if (!stage || stage->scene.empty()) return false;
    const std::string path = "Scenes/" + stage->scene;
    return engine::AssetStore::IsValidPath(path) &&
           !engine::AssetStore::Get().Resolve(typeid(engine::GameObject), path).empty();
}

void ShowStageNotPlayable(int stageId) {
    engine::Log::WarningF("Stage", "stage {} has no scene to play yet", stageId);
    UIMessageBox::Show(
        FormatWord(static_cast<int>(LanguageDefine::Names::StageNotReady), {std::to_string(stageId)}),
        LanguageManager::inst().GetText(LanguageDefine::Names::OK), nullptr);
}

namespace {
// Without a state machine the answer is false, so EnterStage then takes the game to be in neither
// Main nor Stage.
bool InState(const std::string& name) {
    GameManager& game = GameManager::inst();
    return game.State && game.State->IsInState(name);
}
}  // namespace

bool EnterStage(int stageId, bool enableNextStage) {
    GameManager& game = GameManager::inst();
    if (!IsStagePlayable(stageId)) {
        ShowStageNotPlayable(stageId);
        if (!InState(StateNameDefine::Main)) game.SwitchState(StateNameDefine::Main);
        return false;
    }
    // A switch to the current state is ignored, so going from one stage to another has to pass
    // through Empty.
    if (InState(StateNameDefine::Stage)) game.SwitchState(StateNameDefine::Empty);
    game.SwitchState(StateNameDefine::Stage, {engine::Value(stageId), engine::Value(enableNextStage)});
    return true;
}

}  // namespace game
