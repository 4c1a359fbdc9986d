// _G: short accessors of the most used services, each answering the service's single instance.
#pragma once

namespace game {

class AssetManager;
class AudioManager;
class CameraManager;
class EditorJoyStick;
class EventManager;
class GameArchive;
class GameConfig;
class GameManager;
class StageManager;
class TimerManager;
class UIManager;

struct _G {
    static game::AssetManager& AssetManager();
    static game::AudioManager& AudioManager();
    static game::TimerManager& TimerManager();
    static game::EventManager& EventManager();
    static game::UIManager& UIManager();
    static game::GameManager& GameManager();
    static game::CameraManager& CameraManager();
    static game::StageManager& StageManager();
    static game::EditorJoyStick& EditorJoyStick();
    static game::GameConfig& GameConfig();
    static game::GameArchive& GameArchive();
};

}  // namespace game
