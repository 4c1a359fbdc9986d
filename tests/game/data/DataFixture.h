// The fixture of the game-data tests: a fresh user folder (settings and saves), fresh services,
// a host component for routines, and bounded waits for work that finishes on worker threads.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/HeadlessRunner.h"
#include "engine/app/MainLoop.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/UserFolders.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/SingletonRegistry.h"
#include "game/data/GameConfig.h"
#include "game/frame/GameBoot.h"
#include "game/timing/WaitValue.h"
#include "tests/support/TestSupport.h"

namespace datatest {

class RoutineHost : public engine::Behaviour {
    ENGINE_COMPONENT(RoutineHost)
};

// Configuration texts from memory: a name that is not in the map is a missing file.
inline game::GameConfig::TextSource MemorySource(std::map<std::string, std::string> files,
                                                 std::function<void(const std::string&)> onRequest = {}) {
    return [files = std::move(files), onRequest](const std::string& name) {
        if (onRequest) onRequest(name);
        auto value = std::make_shared<game::WaitValue<std::string>>();
        auto it = files.find(name);
        if (it == files.end())
            value->SetError("no file " + name);
        else
            value->SetValue(it->second);
        return value;
    };
}

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        engine::UserFolders::SetUserDir(userDir.Path());
        engine::StoredSettings::ResetForTests();
    }
    void TearDown() override {
        Clean();
        engine::UserFolders::SetUserDir({});
        engine::StoredSettings::ResetForTests();
    }
    static void Clean() { game::GameBoot::Reset(); }

    // Frames until `done` holds; worker threads run on the wall clock, so this waits at most
    // 10 real seconds, sleeping a little between frames.
    bool RunUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            runner.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Starts `routine` on a host object and steps frames until it ends.
    bool RunRoutine(engine::Routine routine) {
        engine::RoutineHandle handle = engine::StartRoutine(Host(), std::move(routine));
        return RunUntil([&] { return !handle.IsRunning(); });
    }

    template <class T>
    bool Await(const game::WaitValuePtr<T>& value) {
        return RunUntil([&] { return !value->IsPending(); });
    }

    RoutineHost* Host() {
        if (!_host) _host = engine::GameObject::Create("routine host")->AddComponent<RoutineHost>();
        return _host;
    }

    testsupport::TempDir userDir;
    engine::HeadlessRunner runner;

private:
    RoutineHost* _host = nullptr;
};

}  // namespace datatest
