// The headless game fixture: a clean engine and game for each test — scenes, routines, loop hooks,
// clocks and every game singleton torn down — with the user's folders in a temporary directory and
// the virtual clock. Header-only, because only the game's test programs link the game.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/TweenManager.h"
#include "engine/app/EngineSystems.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/MainLoop.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/UserFolders.h"
#include "engine/input/Input.h"
#include "engine/physics/LayerSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/StageHooks.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Launch.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        game::GameBoot::Reset();
        game::GameBoot::Boot(ROLLWORK_ASSETS_DIR, userDir.Path());
        engine::StoredSettings::ResetForTests();
        // Tests of play have nobody to tap through a stage's story; the story tests turn it on.
        game::StageHooks::skipStory = true;
    }
    void TearDown() override { game::GameBoot::Reset(); }

    void RunFrames(int n) { runner.RunFrames(n); }
    void RunSeconds(float seconds) { runner.RunSeconds(seconds); }
    bool RunUntil(const std::function<bool()>& done, float limitSeconds) {
        return runner.RunUntil(done, limitSeconds);
    }

    TempDir userDir;
    engine::HeadlessRunner runner{1.0f / 60.0f};
};

}  // namespace testsupport
