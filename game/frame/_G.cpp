/*
 * Hands out each service by calling the inst() of the class that the accessor is named after;
 * nothing is stored here. Inside _G the accessor hides the class of the same name, but a name
 * before :: is looked up among types and namespaces only, so AssetManager::inst() reaches the
 * class and does not call the accessor again.
 */
#include "game/frame/_G.h"

#include "game/audio/AudioManager.h"
#include "game/ball/EditorJoyStick.h"
#include "game/camera/CameraManager.h"
#include "game/core/EventManager.h"
#include "game/data/AssetManager.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/frame/GameManager.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"
#include "game/ui/UIManager.h"

namespace game {

AssetManager& _G::AssetManager() {
    return AssetManager::inst();
}
AudioManager& _G::AudioManager() {
    return AudioManager::inst();
}
TimerManager& _G::TimerManager() {
    return TimerManager::inst();
}
EventManager& _G::EventManager() {
    return EventManager::inst();
}
UIManager& _G::UIManager() {
    return UIManager::inst();
}
GameManager& _G::GameManager() {
    return GameManager::inst();
}
CameraManager& _G::CameraManager() {
    return CameraManager::inst();
}
StageManager& _G::StageManager() {
    return StageManager::inst();
}
EditorJoyStick& _G::EditorJoyStick() {
    return EditorJoyStick::inst();
}
GameConfig& _G::GameConfig() {
    return GameConfig::inst();
}
GameArchive& _G::GameArchive() {
    return GameArchive::inst();
}

}  // namespace game
