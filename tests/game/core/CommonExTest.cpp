/*
 * Checks the scene helpers on small object trees built afresh in each test: finding a component by
 * child path, clearing children, resetting a transform, and a node wrapper that keeps its own copy
 * of the active flag. Destruction is deferred by the world, so the tests that destroy something
 * run ProcessDestroyQueue before they check that it is gone.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/CommonEx.h"
#include "game/core/SceneNode.h"
#include "game/frame/Launch.h"
#include "tests/support/GameFixture.h"

using namespace game;
using engine::GameObject;

namespace {

class CommonExTest : public testsupport::GameFixture {};

TEST_F(CommonExTest, FindComponentInChildByPath) {
    GameObject* root = GameObject::Create("root");
    GameObject* bg = GameObject::Create("BackgroundImage", root->transform());
    GameObject* logo = GameObject::Create("logo", bg->transform());
    auto* launch = logo->AddComponent<Launch>();
    engine::Transform* t = root->transform();
    EXPECT_EQ(CommonEx::FindComponentInChild<Launch>(t, "BackgroundImage/logo"), launch);
    EXPECT_EQ(CommonEx::FindComponentInChild<Launch>(t, "BackgroundImage/missing"), nullptr);
    EXPECT_EQ(CommonEx::FindComponentInChild<Launch>(t, ""), nullptr);
    // The path leads to an existing object without a Launch. The search does not go on to the logo
    // below it, which has one.
    EXPECT_EQ(CommonEx::FindComponentInChild<Launch>(t, "BackgroundImage"), nullptr);
}

TEST_F(CommonExTest, ClearAllChildLeavesNoneActiveAtOnce) {
    GameObject* root = GameObject::Create("root");
    CommonEx::ClearAllChild(root->transform());  // no children: nothing happens
    for (int i = 0; i < 3; ++i) GameObject::Create("c", root->transform());
    CommonEx::ClearAllChild(root->transform());
    // The children are still attached until the queue runs, but already inactive, so nothing sees
    // them as live in between.
    for (engine::Transform* c : root->transform()->children()) EXPECT_FALSE(c->gameObject()->activeSelf());
    engine::World::Get().ProcessDestroyQueue();
    EXPECT_EQ(root->transform()->childCount(), 0);
}

TEST_F(CommonExTest, SetDefaultWithAndWithoutParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({5, 0, 0});
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({1, 2, 3});
    target->transform()->SetEulerAngles({0, 45, 0});
    CommonEx::SetDefault(target->transform(), nullptr);
    EXPECT_EQ(target->transform()->parent(), nullptr);
    EXPECT_EQ(target->transform()->position(), glm::vec3(0.0f));
    CommonEx::SetDefault(target->transform(), parent->transform());
    EXPECT_EQ(target->transform()->parent(), parent->transform());
    EXPECT_NEAR(glm::length(target->transform()->position()), 0.0f, 1e-6f);
    // Placement is in world space: to stand at the origin under a parent at x = 5, the local x has
    // to be 0 - 5 = -5.
    EXPECT_NEAR(target->transform()->localPosition().x, -5.0f, 1e-6f);
}

TEST_F(CommonExTest, SceneNodeTracksActiveFlagAndDestroys) {
    GameObject* o = GameObject::Create("stage");
    SceneNode node(o);
    EXPECT_TRUE(node.enabled);
    node.SetActive(false);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(node.enabled);
    node.Destory();
    engine::World::Get().ProcessDestroyQueue();
    EXPECT_FALSE(node.sceneObject);
    node.Destory();  // gone already: harmless
}

}  // namespace
