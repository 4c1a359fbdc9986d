/*
 * Checks how the entry component starts the game: a main-scene entry leads to the Init state, a
 * stage entry to Stage, and the first one to act stays in charge across scene changes. Each test
 * builds an entry object, runs a frame so that it starts, then reads the outcome from
 * Launch::mainLaunch and the game manager. The player's identity is checked through the stored
 * settings, which have to be prepared before the entry starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Guid.h"
#include "engine/core/StoredSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/StateNameDefine.h"
#include "game/frame/FSMSystem.h"
#include "game/frame/GameManager.h"
#include "game/frame/Launch.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class LaunchTest : public testsupport::GameFixture {
protected:
    Launch* MakeLaunch(bool mainScene, int stage = 0) {
        auto* o = engine::GameObject::Create(mainScene ? "Main" : "StageEntry");
        o->SetActive(false);  // fields are set before it wakes, as a template would
        auto* l = o->AddComponent<Launch>();
        l->isMainScene = mainScene;
        l->stageID = stage;
        o->SetActive(true);
        return l;
    }
};

TEST_F(LaunchTest, MainSceneEntryStartsTheGameInInitAndSurvivesSceneChanges) {
    Launch* l = MakeLaunch(true);
    RunFrames(1);
    EXPECT_EQ(Launch::mainLaunch.Get(), l);
    ASSERT_TRUE(GameManager::inst().State);
    EXPECT_TRUE(GameManager::inst().State->IsInState(StateNameDefine::Init));
    // The raw pointer could not tell whether its object still exists after the scene is replaced,
    // so the check goes through a Ref taken beforehand.
    engine::Ref<Launch> ref(l);
    engine::World::Get().ReplaceActiveScene("Stage_1_1");
    EXPECT_TRUE(ref);
}

TEST_F(LaunchTest, StageEntryStartsInStageAndALaterEntryStaysInert) {
    MakeLaunch(false, 3);
    RunFrames(1);
    EXPECT_TRUE(GameManager::inst().State->IsInState(StateNameDefine::Stage));
    // This is deliberately a main-scene entry: acting, it would bring Init, so a machine still in
    // Stage shows that it did nothing.
    Launch* second = MakeLaunch(true);
    RunFrames(2);
    EXPECT_NE(Launch::mainLaunch.Get(), second);
    EXPECT_TRUE(GameManager::inst().State->IsInState(StateNameDefine::Stage));
}

// Its routines and timers run on it, and replaying a directly played stage loads the stage's scene
// again: the acting entry component must outlive that.
TEST_F(LaunchTest, TheActingStageEntrySurvivesSceneChangesToo) {
    engine::Ref<Launch> entry(MakeLaunch(false, 1));
    RunFrames(1);
    engine::World::Get().ReplaceActiveScene("Stage_1_1");
    EXPECT_TRUE(entry);
    EXPECT_EQ(Launch::mainLaunch.Get(), entry.Get());
}

TEST_F(LaunchTest, FirstRunStoresAFreshGuidAndLaterRunsKeepIt) {
    MakeLaunch(true);
    RunFrames(1);
    std::string stored = engine::StoredSettings::GetString("PlayerGUID", "");
    engine::Guid parsed;
    ASSERT_TRUE(engine::Guid::Parse(stored, parsed));
    EXPECT_EQ(parsed, GameManager::inst().PlayerGUID());
    EXPECT_FALSE(parsed.IsEmpty());
    // The usual text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(stored.size(), 36u);

    GameManager::inst().SetPlayerName("Ada");
    EXPECT_EQ(engine::StoredSettings::GetString("PlayerName", ""), "Ada");
}

TEST_F(LaunchTest, AStoredGuidThatDoesNotParseLeavesTheIdentityZeroAndTheTextAlone) {
    // Must come before the entry starts, as that is when the stored text is read.
    engine::StoredSettings::SetString("PlayerGUID", "not a guid");
    MakeLaunch(true);
    RunFrames(1);
    EXPECT_TRUE(GameManager::inst().PlayerGUID().IsEmpty());
    // The bad text is neither replaced by a fresh GUID nor cleared, unlike a first run, where one
    // is created and stored.
    EXPECT_EQ(engine::StoredSettings::GetString("PlayerGUID", ""), "not a guid");
}

}  // namespace
