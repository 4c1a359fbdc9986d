/*
 * Holds the storage of the stage's optional callbacks, shared by the whole program, and the one
 * method that empties them. Each starts out empty; a service assigns its own callable, and stage
 * play calls through it. Calling an empty std::function throws std::bad_function_call, so a caller
 * has to test a hook before using it.
 */
#include "game/data/StageHooks.h"

namespace game {

std::function<WaitValuePtr<bool>(const std::string&)> StageHooks::startComic;
std::function<WaitValuePtr<bool>(int, float, bool)> StageHooks::startTalk;
std::function<bool(int, float, bool, std::function<void(bool)>)> StageHooks::startMachineryTalk;
std::function<void(float, const std::string&, std::function<void()>)> StageHooks::showTip;
std::function<void()> StageHooks::closeTip;
std::function<void(int)> StageHooks::showAside;
std::function<void(BaseMachinery*, bool, bool)> StageHooks::openToolsPanel;
std::function<void()> StageHooks::closeToolsPanel;
std::function<void()> StageHooks::interruptTalk;
std::function<void()> StageHooks::closeLoading;
std::function<void(PartEntity&)> StageHooks::handInPartArticles;
std::function<void(const std::string&, const glm::vec3&, bool, float, int)> StageHooks::playEffectAtPosition;
std::function<void()> StageHooks::stopBackgroundMusic;
std::function<void(BallEntity*)> StageHooks::listenerFollow;
std::function<void(BallEntity*)> StageHooks::listenerRelease;
std::function<void(engine::GameObject*, bool)> StageHooks::muteAudioSources;
std::function<bool(int, float, const std::string&)> StageHooks::showFailWarning;
std::function<void(BaseMachinery*)> StageHooks::stopBombCountdown;

// Assigning nullptr destroys the stored callable along with whatever it captured. The list is kept
// by hand: a new hook needs its declaration, its definition above and a line here, or it would
// outlive a Clear and carry over into the next test.
void StageHooks::Clear() {
    startComic = nullptr;
    startTalk = nullptr;
    startMachineryTalk = nullptr;
    showTip = nullptr;
    closeTip = nullptr;
    showAside = nullptr;
    openToolsPanel = nullptr;
    closeToolsPanel = nullptr;
    interruptTalk = nullptr;
    closeLoading = nullptr;
    handInPartArticles = nullptr;
    playEffectAtPosition = nullptr;
    stopBackgroundMusic = nullptr;
    listenerFollow = nullptr;
    listenerRelease = nullptr;
    muteAudioSources = nullptr;
    showFailWarning = nullptr;
    stopBombCountdown = nullptr;
}

}  // namespace game
