// Stages 2 to 4 as loaded: every solid surface of the map that is drawn carries a sound material,
// so the ball is heard on whatever it rolls on or lands on, and the sounds match the looks.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/audio/AudioMaterialDefine.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/machinery/StagePilot.h"

using namespace mechtest;

namespace {

// One run of the tests below: the id and scene handed to EnterShipped. Both must name the same
// stage, since the id goes into the stage record while the scene is loaded by name.
struct ShippedStage {
    int id;
    const char* scene;
};

class StageSoundsTest : public StagePilotFixture, public ::testing::WithParamInterface<ShippedStage> {
protected:
    // Accepts MapRoot either as a scene root or below one. The result is null when no root has it,
    // so both tests assert on it before they search the map.
    static engine::GameObject* MapRoot() {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            if (root->name() == "MapRoot") return root;
            if (engine::Transform* t = root->transform()->Find("MapRoot")) return t->gameObject();
        }
        return nullptr;
    }
};

TEST_P(StageSoundsTest, EverySolidDrawnSurfaceOfTheMapHasASoundMaterial) {
    EnterShipped(GetParam().id, GetParam().scene);
    engine::GameObject* map = MapRoot();
    ASSERT_NE(map, nullptr);
    int surfaces = 0;
    for (engine::Collider* c : map->GetComponentsInChildren<engine::Collider>(true)) {
        engine::GameObject* go = c->gameObject();
        // Balls sound of themselves; what they hit is what must carry a material.
        if (c->isTrigger || !go->GetComponent<engine::MeshRenderer>() || go->GetComponent<game::BallEntity>())
            continue;
        // Counted per collider, not per object: a drawn object with two solid colliders adds two.
        ++surfaces;
        EXPECT_NE(go->GetComponent<game::AudioMaterialDefine>(), nullptr) << go->name() << " is silent";
    }
    // Without this floor on the count, a map whose colliders were all skipped would pass with
    // nothing checked.
    EXPECT_GT(surfaces, 10);
}

TEST_P(StageSoundsTest, TheFloorSoundsOfStoneAndTheRailsOfWood) {
    EnterShipped(GetParam().id, GetParam().scene);
    engine::GameObject* map = MapRoot();
    ASSERT_NE(map, nullptr);
    engine::Transform* floor = map->transform()->Find("Part_1/Geometry");
    ASSERT_NE(floor, nullptr);
    int checked = 0;
    // Looks at direct children of the first part's geometry only; anything nested deeper is not
    // compared.
    for (int i = 0; i < floor->childCount(); ++i) {
        engine::GameObject* go = floor->GetChild(i)->gameObject();
        const std::string& name = go->name();
        auto* sound = go->GetComponent<game::AudioMaterialDefine>();
        // A piece without a material is passed over here, because the test above already reports
        // it if it is solid and drawn.
        if (!sound) continue;
        // rfind with position 0 can match only at the start, so "Floor_1" counts and "OldFloor"
        // does not.
        if (name.rfind("Floor", 0) == 0) {
            EXPECT_EQ(sound->material, game::MaterialType::Stone) << name;
            ++checked;
        } else if (name.rfind("Rail", 0) == 0) {
            EXPECT_EQ(sound->material, game::MaterialType::Wood) << name;
            ++checked;
        }
    }
    // Floors and rails share one count, which keeps the test from passing when no name matches.
    EXPECT_GE(checked, 2);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageSoundsTest,
                         ::testing::Values(ShippedStage{2, "Stage_1_2"}, ShippedStage{3, "Stage_1_3"},
                                           ShippedStage{4, "Stage_1_4"}),
                         [](const ::testing::TestParamInfo<ShippedStage>& info) {
                             // The scene name becomes the test's suffix. GoogleTest takes only
                             // letters, digits and underscores there and needs each suffix to be
                             // unique.
                             return std::string(info.param.scene);
                         });

}  // namespace
