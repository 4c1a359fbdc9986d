// Stages 11 and 13 meet play with their rotors in the same place however long the stage's talk
// before play took: the sweeper of stage 11, the torque mill and the log boom of stage 13 turn
// through the talk, but count their turn from the start of play, so that a player who reads
// slowly meets them as the route does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Transform.h"
#include "game/data/GameConfig.h"
#include "game/data/StageHooks.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/timing/TimerManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;
using game::StageManager;
using game::StageState;

namespace {

struct StageRotors {
    int id;
    std::vector<const char*> turned;  // map paths of what the rotors turn
};

const StageRotors kStage11 = {11, {"Part_2/Component/Sweeper/Arm"}};
const StageRotors kStage13 = {13, {"Part_1/Component/MillB_Sails", "Part_3/Component/LogBoom"}};

class RotorsAtPlayStartTest : public StageFixture, public ::testing::WithParamInterface<const StageRotors*> {
protected:
    void Boot() {
        engine::RoutineHandle loading = Start(game::GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !loading.IsRunning(); }, 5.0f));
        DriveLikeStageState();
    }
    // Enters the stage with a talk of `talkSeconds` before play, plays one second and a half, and
    // answers the rotations of the turned nodes then, and of the turned nodes at play start.
    std::vector<glm::quat> PlayAfterATalkOf(float talkSeconds, std::vector<glm::quat>& atPlay) {
        const game::StageConfig* record = game::GameConfig::inst().FindStage(GetParam()->id);
        EXPECT_NE(record, nullptr);
        if (!record) return {};
        game::StageConfig withTalk = *record;
        withTalk.talkID = 1;
        game::StageHooks::startTalk = [talkSeconds](int, float, bool) {
            return game::TimerManager::inst().OnceDefer(talkSeconds);
        };
        Start(StageManager::inst().Enter(&withTalk, true, false));
        EXPECT_TRUE(RunUntil([] { return StageManager::inst().state() == StageState::Playing; }, 10.0f));
        atPlay = Rotations();
        RunSeconds(1.5f);
        return Rotations();
    }
    std::vector<glm::quat> Rotations() {
        std::vector<glm::quat> out;
        for (const char* path : GetParam()->turned) {
            engine::Transform* t = MapNode(path);
            EXPECT_NE(t, nullptr) << path;
            out.push_back(t ? t->rotation() : glm::quat(1, 0, 0, 0));
        }
        return out;
    }
};

TEST_P(RotorsAtPlayStartTest, ATalkOfAnyLengthLeavesTheRotorsWhereTheRouteMeetsThem) {
    Boot();
    std::vector<glm::quat> shortStart, longStart;
    std::vector<glm::quat> afterShort = PlayAfterATalkOf(0.3f, shortStart);
    StageFixture::TearDown();
    states.clear();
    resetTimer = nullptr;
    StageFixture::SetUp();
    Boot();
    std::vector<glm::quat> afterLong = PlayAfterATalkOf(2.9f, longStart);
    ASSERT_EQ(afterShort.size(), GetParam()->turned.size());
    ASSERT_EQ(afterLong.size(), afterShort.size());
    for (std::size_t i = 0; i < afterShort.size(); ++i) {
        const char* path = GetParam()->turned[i];
        EXPECT_LT(game::QuaternionAngle(shortStart[i], longStart[i]), 0.01f) << path << " at play start";
        EXPECT_LT(game::QuaternionAngle(afterShort[i], afterLong[i]), 0.01f) << path << " in play";
        EXPECT_GT(game::QuaternionAngle(afterShort[i], shortStart[i]), 1.0f) << path << " does not turn";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, RotorsAtPlayStartTest, ::testing::Values(&kStage11, &kStage13),
                         [](const ::testing::TestParamInfo<const StageRotors*>& info) {
                             return "Stage" + std::to_string(info.param->id);
                         });

}  // namespace
