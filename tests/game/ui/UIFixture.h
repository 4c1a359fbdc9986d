// The headless game fixture for screens: a 1080x1920 screen so that canvas units are screen
// pixels, and helpers that script pointer events and keys through the input back end (the engine
// systems route them to the UI after input each frame).
#pragma once

#include <memory>
#include <vector>

#include "engine/app/MainLoop.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "game/data/AssetManager.h"
#include "game/timing/TimerManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/GameFixture.h"

namespace testsupport {

class UIFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Canvas::SetScreenSizeOverride({1080.0f, 1920.0f});
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::Canvas::SetScreenSizeOverride({0.0f, 0.0f});
    }
    // The UI frame alone, as the start sequence makes it.
    void InitUI() {
        game::AssetManager::inst().Init();
        game::UIManager::inst().Init();
    }
    // Without an entry component nothing drives the game's frame timers: tests of screens alone
    // drive them here (never together with a Launch, which drives them itself).
    void DriveTimers() {
        engine::MainLoop::Get().AddHook(engine::LoopPhase::AfterUpdate, "game timers",
                                        [] { game::TimerManager::inst().Update(); });
    }
    // Plays these events from the next frame on (times in seconds from that frame).
    engine::ScriptedInput* Script(std::vector<engine::InputEvent> events) {
        auto script = std::make_unique<engine::ScriptedInput>(std::move(events));
        engine::ScriptedInput* raw = script.get();
        engine::Input::SetBackend(std::move(script));
        return raw;
    }
    static engine::InputEvent Pointer(double t, engine::PointerEventType type, glm::vec2 p, int finger = 0) {
        return engine::InputEvent::MakePointer(t, type, finger, p);
    }
    // A tap: down and up one frame apart.
    static std::vector<engine::InputEvent> Tap(double t, glm::vec2 p) {
        return {Pointer(t, engine::PointerEventType::Down, p),
                Pointer(t + 0.05, engine::PointerEventType::Up, p)};
    }
    static std::vector<engine::InputEvent> Key(double t, engine::KeyCode key) {
        return {engine::InputEvent::MakeKey(t, key, true), engine::InputEvent::MakeKey(t + 0.05, key, false)};
    }
};

}  // namespace testsupport
