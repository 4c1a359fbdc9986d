#include "game/frame/State_Main.h"

#include "engine/core/Log.h"
#include "game/ui/UIManager.h"

namespace game {

// The chapter screen is named by its class: it is opened through the registry, so this state does
// not depend on the screen's code.
void State_Main::Enter(const std::vector<engine::Value>&) {
    try {
        UIManager::inst().OpenUI(std::string("UIChoose"), EUILayer::Guide);
    } catch (const std::exception& e) {
        engine::Log::ErrorF("UI", "{}", e.what());
    }
}

void State_Main::Exit() {}

}  // namespace game
