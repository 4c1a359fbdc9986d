// _G: short accessors of the most used services, each answering the service's single instance.
#pragma once

namespace game {

class AudioManager;
class CameraManager;
class EventManager;
class GameManager;
class TimerManager;
class UIManager;

struct _G {
    static game::AudioManager& AudioManager();
    static game::TimerManager& TimerManager();
    static game::EventManager& EventManager();
    static game::UIManager& UIManager();
    static game::GameManager& GameManager();
    static game::CameraManager& CameraManager();
};

}  // namespace game
