#include "game/frame/Launch.h"

#include "engine/app/AppSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/core/StateNameDefine.h"
#include "game/frame/GameManager.h"
#include "game/stage/StageEntry.h"

namespace game {

// Runs before other components in each update kind, so the game's fixed-step timers come before
// the fixed updates that read what they did.
ENGINE_REGISTER(Launch, engine::Behaviour) {
    type.Field("isMainScene", &Launch::isMainScene);
    type.Field("stageID", &Launch::stageID);
    type.ExecutionOrder(-1000);
}

engine::Ref<Launch> Launch::mainLaunch;

void Launch::Awake() {
    if (mainLaunch) return;  // another entry component already runs the game: stay inert
    mainLaunch = this;
    // Escape is the screens' back key (the menu in play, back to the game in the menu), in direct
    // play too: quitting on it as well would end the game the moment the menu opens.
    engine::AppSettings::backButtonQuits = false;
    // The acting entry component survives scene changes in direct play too: the game's routines
    // and timers run on it, and replaying a directly played stage loads the stage's scene again.
    engine::DontDestroyOnLoad(gameObject());
}

void Launch::Start() {
    if (!IsMain()) return;
    GameManager::inst().Start(this);
    if (isMainScene)
        GameManager::inst().SwitchState(StateNameDefine::Init, {});
    else
        PlayStage({.stageId = stageID, .enableNextStage = false, .directPlay = true});
}

void Launch::Update() {
    if (IsMain()) GameManager::inst().Update();
}

void Launch::LateUpdate() {
    if (IsMain()) GameManager::inst().LateUpdate();
}

void Launch::FixedUpdate() {
    if (IsMain()) GameManager::inst().FixedUpdate();
}

}  // namespace game
