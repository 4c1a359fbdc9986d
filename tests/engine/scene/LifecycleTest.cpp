/*
 * Checks the order of component hooks, when destruction takes effect, and how objects are looked
 * up in the hierarchy. Recorder components append each hook call to the shared Calls() list, and
 * the tests compare it after activating, enabling, destroying or running a frame. Tests often
 * clear the list between setup and the action under test, so that the expected list holds that
 * action's calls alone. Ref handles show whether an object is still alive, as raw pointers to
 * destroyed objects cannot be used.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/World.h"
#include "tests/engine/scene/SceneTestComponents.h"

using namespace engine;
using scenetest::Calls;
using scenetest::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Calls().clear();
    }
    void TearDown() override { World::Get().Reset(); }
    // One frame in the engine's order. The destroy queue comes last, so an object destroyed during
    // the updates lasts until they are over.
    void Frame() {
        World& w = World::Get();
        w.RunFixedUpdate();
        w.RunUpdate();
        w.RunLateUpdate();
        w.ProcessDestroyQueue();
    }
    // The label is set after AddComponent returns. On an active object Awake and OnEnable have
    // already run by then and are recorded under the default "r"; on an inactive one they come
    // later and carry the given label.
    Recorder* Add(GameObject* o, const std::string& label) {
        auto* r = o->AddComponent<Recorder>();
        r->label = label;
        return r;
    }
};

TEST_F(Lifecycle, AwakeAndEnableAtOnceStartBeforeFirstUpdate) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Calls().clear();
    Frame();
    // Start runs ahead of FixedUpdate too, not only ahead of Update.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent->transform());
    Add(child, "c");
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(child->activeInHierarchy());
    Frame();
    EXPECT_TRUE(Calls().empty());
    parent->SetActive(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Calls().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake happens once in a component's life; a second activation brings only OnEnable.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdatesAndStartsWhenEnabled) {
    GameObject* o = GameObject::Create("o");
    Recorder* r = Add(o, "r");
    // Disabled before its first frame, so Start is still owed and comes in the first frame after
    // enabling.
    r->SetEnabled(false);
    Calls().clear();
    Frame();
    EXPECT_TRUE(Calls().empty());
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                                 "r.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyWaitsForEndOfFrameAndRefsReadNullAfter) {
    GameObject* o = GameObject::Create("o");
    GameObject* child = GameObject::Create("child", o->transform());
    Add(o, "p");
    Add(child, "c");
    Ref<GameObject> ro(o), rc(child);
    Calls().clear();
    Destroy(o);
    // Destroy only queues the object; it stays valid until the queue is processed.
    EXPECT_TRUE(ro);
    World::Get().ProcessDestroyQueue();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    // The whole tree is disabled, parent first, before any OnDestroy runs.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_EQ(World::Get().activeScene().rootCount(), 0);
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledTime) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ro(o);
    Time::time = 10.0;
    // Due at 10.0 + 0.5 = 10.5: still alive at 10.49, gone at exactly 10.5.
    Destroy(o, 0.5f);
    World::Get().ProcessDestroyQueue();
    EXPECT_TRUE(ro);
    Time::time = 10.49;
    World::Get().ProcessDestroyQueue();
    EXPECT_TRUE(ro);
    Time::time = 10.5;
    World::Get().ProcessDestroyQueue();
    EXPECT_FALSE(ro);
    // The fixture does not reset the clock, so this test must, or later ones would start at 10.5.
    Time::ResetAll();
}

TEST_F(Lifecycle, DestroyImmediateOfComponentAndObjectInsideUpdate) {
    GameObject* o = GameObject::Create("o");
    Recorder* a = Add(o, "a");
    Add(o, "b");
    Ref<Recorder> ra(a);
    // Takes effect without the destroy queue; a dangles afterwards, and only ra may be asked about
    // it.
    DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u);
    Calls().clear();
    Frame();
    EXPECT_EQ(Calls().front(), "b.Start");
}

TEST_F(Lifecycle, ComponentWithoutFrameHooksIsNotUpdated) {
    // The mask has a bit for each per-frame hook a type overrides; Quiet overrides none.
    EXPECT_EQ(scenetest::Quiet::StaticType().updateHooks, 0u);
    EXPECT_EQ(Recorder::StaticType().updateHooks, unsigned(HookFixedUpdate | HookUpdate | HookLateUpdate));
}

TEST_F(Lifecycle, LookupsAreDepthFirstObjectBeforeChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* a1 = GameObject::Create("a1", a->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    // Added in an order unlike the tree's, so the result can only come from the hierarchy.
    Add(b, "b");
    Add(a1, "a1");
    Add(root, "root");
    Add(a, "a");
    std::vector<std::string> order;
    for (Recorder* r : root->GetComponentsInChildren<Recorder>()) order.push_back(r->label);
    EXPECT_EQ(order, (std::vector<std::string>{"root", "a", "a1", "b"}));
    // Hides a1 as well, since a child of an inactive object is inactive in the hierarchy; passing
    // true below finds all four again.
    a->SetActive(false);
    order.clear();
    for (Recorder* r : root->GetComponentsInChildren<Recorder>()) order.push_back(r->label);
    EXPECT_EQ(order, (std::vector<std::string>{"root", "b"}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 4u);
    // The search starts at the object itself, so a1 finds its own component before a's.
    EXPECT_EQ(a1->GetComponentInParent<Recorder>(true)->label, "a1");
    // Find takes a path split by slashes, and still finds children under the inactive a.
    EXPECT_EQ(root->transform()->Find("a/a1"), a1->transform());
    EXPECT_EQ(root->transform()->Find("a/missing"), nullptr);
}

TEST_F(Lifecycle, DontDestroyOnLoadSurvivesSceneReplacement) {
    GameObject* kept = GameObject::Create("kept");
    GameObject* gone = GameObject::Create("gone");
    // Moves kept out of reach of the scene replacement; gone stays in the active scene and is
    // destroyed with it.
    DontDestroyOnLoad(kept);
    Ref<GameObject> rk(kept), rg(gone);
    World::Get().ReplaceActiveScene("next");
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rg);
    EXPECT_TRUE(kept->activeInHierarchy());
}

}  // namespace
