// StageHooks: the narrow points where stage play reaches services that come with later work (sound,
// talks, comics, the loading screen, the loot and tool mechanisms, the bomb). Each is an optional
// callback: empty means "that service is not there", and stage play goes on without it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "game/timing/WaitValue.h"

namespace engine {
class GameObject;
}

namespace game {

class BallEntity;
class BaseMachinery;
class PartEntity;

struct StageHooks {
    // Opening comic and talk of a stage; the entering routine waits for the answered value.
    static std::function<WaitValuePtr<bool>(const std::string& comicName)> startComic;
    static std::function<WaitValuePtr<bool>(int talkId, float delay, bool pauseControl)> startTalk;
    // A talk started by a mechanism (id, text speed, background blur, end callback that gets
    // whether the talk was cut short); false when it could not start.
    static std::function<bool(int talkId, float speed, bool blur, std::function<void(bool interrupt)> end)>
        startMachineryTalk;
    // A tip over the play (how long it stays once closing is asked, its text, what runs once it
    // has closed), a request to close it, and an aside line by text id.
    static std::function<void(float fadeTime, const std::string& text, std::function<void()> finished)>
        showTip;
    static std::function<void()> closeTip;
    static std::function<void(int textId)> showAside;
    // The tools panel of a tool-choice mechanism (the mechanism, one tool only, hold the ball still).
    static std::function<void(BaseMachinery* tools, bool single, bool staticBall)> openToolsPanel;
    static std::function<void()> closeToolsPanel;
    // A talk still running when the ball moves on to the next part is cut short.
    static std::function<void()> interruptTalk;
    // Closes the loading screen once the stage stands.
    static std::function<void()> closeLoading;
    // Leaving a part by MoveToNextPart: its loot mechanisms give their loot and its tool choices
    // hand in their article.
    static std::function<void(PartEntity& lastPart)> handInPartArticles;
    // An effect sound at a world position (name, position, loop, admission interval, at most).
    static std::function<void(const std::string&, const glm::vec3&, bool, float, int)> playEffectAtPosition;
    static std::function<void()> stopBackgroundMusic;
    // The ball audio listener follows the current ball; released when that ball is destroyed.
    static std::function<void(BallEntity*)> listenerFollow;
    static std::function<void(BallEntity*)> listenerRelease;
    // Mutes (true) or unmutes the audio sources of a mechanism's object and active descendants.
    static std::function<void(engine::GameObject*, bool mute)> muteAudioSources;
    // Shows the warning before a killing mechanism fails the part (reason as a FailureReason number,
    // the delay in seconds, the text); the screen fails the part when its delay ends. False when
    // there is no screen to show it: the mechanism then fails the part itself after the delay.
    static std::function<bool(int reason, float delay, const std::string& text)> showFailWarning;
    // Stops the countdown of a bomb that another bomb replaces.
    static std::function<void(BaseMachinery* bomb)> stopBombCountdown;

    // Headless tools and tests that play a stage with nobody to tap through its comics and talks
    // set this: the Stage state then tells no story. Not touched by Clear.
    static inline bool skipStory = false;

    // Empties every hook (tests).
    static void Clear();
};

}  // namespace game
