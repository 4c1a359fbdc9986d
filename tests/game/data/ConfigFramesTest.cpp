// Loading the configuration on the virtual clock takes the same frames every time, however quick
// the worker threads are: replays and headless runs start play on a fixed frame only then.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Time.h"
#include "game/data/GameConfig.h"
#include "tests/game/data/DataFixture.h"

namespace {

class ConfigFramesTest : public datatest::DataTest {};

TEST_F(ConfigFramesTest, LoadingTakesTheSameFramesWhateverTheWorkersSpeed) {
    // Small texts from memory: their parses finish on a warm worker within microseconds, often
    // before the loading routine reaches its wait.
    const std::map<std::string, std::string> files = {
        {"Chapter", R"([{"id": 1, "dependId": 0}])"},
        {"Stage", R"([{"id": 101, "chapter": 1, "scene": "Stage_1_1"}])"},
        {"Language", R"([{"ID": 11019, "Define": "DropDeath", "English": "fell"}])"}};
    std::set<std::uint64_t> frames;
    for (int run = 0; run < 40; ++run) {
        TearDown();
        SetUp();
        game::GameConfig& config = game::GameConfig::inst();
        config.SetTextSource(datatest::MemorySource(files));
        engine::RoutineHandle loading = engine::StartRoutine(
            engine::GameObject::Create("host")->AddComponent<datatest::RoutineHost>(), config.LoadAsync());
        for (int frame = 0; frame < 100 && loading.IsRunning(); ++frame) runner.RunFrames(1);
        ASSERT_FALSE(loading.IsRunning());
        ASSERT_NE(config.FindStage(101), nullptr);
        frames.insert(engine::Time::frameCount);
    }
    EXPECT_EQ(frames.size(), 1u) << "frames: " << ::testing::PrintToString(frames);
}

}  // namespace
