/*
 * Checks how messages sent by name find handlers: which argument types fit, which objects are
 * reached, and what happens when a handler destroys objects during delivery. SendMessage addresses
 * one object and BroadcastMessage a whole tree; the Recorder handlers write each delivery to the
 * shared Calls() list, which the tests compare. The fixture builds a root with one child, both
 * labelled, and tests add more where needed. Changing the tree or enabling components also records
 * hooks, so the list is cleared before a delivery is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/scene/World.h"
#include "tests/engine/scene/SceneTestComponents.h"

using namespace engine;
using scenetest::Calls;
using scenetest::Recorder;

namespace {

// Destroys its victim at once when pinged, in the middle of a delivery.
class Breaker : public Behaviour {
    ENGINE_COMPONENT(Breaker)
public:
    Ref<GameObject> victim;
    void Ping() {
        // The victim may be this breaker's own object or its parent, in which case the call
        // destroys the breaker too; nothing here may touch a member after it.
        if (GameObject* v = victim.Get()) DestroyImmediate(v);
    }
};

class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Calls().clear();
        root = GameObject::Create("root");
        child = GameObject::Create("child", root->transform());
        root->AddComponent<Recorder>()->label = "root";
        child->AddComponent<Recorder>()->label = "child";
        // Drops the Awake and OnEnable calls, which were recorded before the labels were set.
        Calls().clear();
    }
    void TearDown() override { World::Get().Reset(); }
    GameObject* root = nullptr;
    GameObject* child = nullptr;
};

TEST_F(Messages, ValueTypesMustFitExactly) {
    struct Case {
        const char* method;
        Value value;
        const char* expected;  // nullptr: no handler called
    };
    // The type must match with no conversion either way: 3.0f does not reach the int handler, nor
    // 2 the float one. A null object still counts as an object and is delivered as null.
    const Case cases[] = {
        {"Ping", Value(3), "root.Ping"},  // no parameter: value dropped
        {"Take", Value(3), "root.TakeInt 3"},
        {"Take", Value(3.0f), nullptr},  // a float does not fit an int
        {"TakeFloat", Value(2.0f), "root.TakeFloat 2"},
        {"TakeFloat", Value(2), nullptr},
        {"TakeAny", Value(Mask{4}), "root.TakeAny mask 0x4"},
        {"TakeObject", Value(child), "root.TakeObject child"},
        {"TakeObject", Value(static_cast<Object*>(nullptr)), "root.TakeObject null"},
        {"TakeObject", Value(true), nullptr},
    };
    for (const Case& c : cases) {
        Calls().clear();
        bool handled = SendMessage(root, c.method, c.value, SendMessageOptions::DontRequireReceiver);
        // The return value must agree with whether a handler ran, not merely whether the name
        // exists.
        EXPECT_EQ(handled, c.expected != nullptr) << c.method << " " << c.value.ToString();
        if (c.expected)
            EXPECT_EQ(Calls(), std::vector<std::string>{c.expected});
        else
            EXPECT_TRUE(Calls().empty());
    }
}

TEST_F(Messages, RequiredReceiverLogsOneErrorOptionalIsSilent) {
    LogCapture log;
    EXPECT_FALSE(SendMessage(root, "Missing", Value(), SendMessageOptions::DontRequireReceiver));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // By default a receiver is required, so the same call without the option logs an error naming
    // the message.
    EXPECT_FALSE(SendMessage(root, "Missing"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Missing"), 1u);
}

TEST_F(Messages, BroadcastReachesDescendantsSkipsInactiveReachesDisabled) {
    BroadcastMessage(root, "Ping");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"root.Ping", "child.Ping"}));

    // Disabled components still receive; inactive objects do not.
    Calls().clear();
    child->GetComponent<Recorder>()->SetEnabled(false);
    Calls().clear();
    BroadcastMessage(root, "Ping");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"root.Ping", "child.Ping"}));
    Calls().clear();
    child->SetActive(false);
    BroadcastMessage(root, "Ping");
    // Addressing the inactive child directly delivers nothing either, so the root's call stays the
    // only one.
    SendMessage(child, "Ping", Value(), SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(Calls(), std::vector<std::string>{"root.Ping"});
}

TEST_F(Messages, ABroadcastGoesOnSafelyPastObjectsDestroyedByItsHandlers) {
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    // Added before a's Recorder, so Ping reaches the breaker first. When the victim is a itself,
    // its Recorder is gone before its turn and "a.Ping" is never recorded.
    auto* breaker = a->AddComponent<Breaker>();
    a->AddComponent<Recorder>()->label = "a";
    b->AddComponent<Recorder>()->label = "b";
    struct Case {
        const char* victim;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        // Its own object: the next sibling is not skipped.
        {"a", {"root.Ping", "child.Ping", "a.OnDisable", "a.OnDestroy", "b.Ping"}},
        {"b", {"root.Ping", "child.Ping", "b.OnDisable", "b.OnDestroy", "a.Ping"}},  // a later sibling
    };
    for (const Case& c : cases) {
        Calls().clear();
        // Reads the current a and b, since a is replaced after the first case.
        breaker->victim = std::string(c.victim) == "a" ? a : b;
        BroadcastMessage(root, "Ping");
        EXPECT_EQ(Calls(), c.calls) << c.victim;
        if (std::string(c.victim) == "a") {  // rebuild what was lost for the next case
            a = GameObject::Create("a", root->transform());
            // The new a was appended after child and b, at index 2; moving it to 1 puts it before
            // b again, so that b is still a later sibling in the next case.
            root->transform()->GetChild(2)->SetSiblingIndex(1);
            breaker = a->AddComponent<Breaker>();
            a->AddComponent<Recorder>()->label = "a";
        }
    }
    // The root itself: nothing after it is reached, and the broadcast returns.
    breaker->victim = root;
    Calls().clear();
    BroadcastMessage(root, "Ping");
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.Ping"), 0);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "root.OnDestroy"), 1);
    // Both objects are gone; clearing the pointers keeps the fixture from holding dangling ones.
    root = child = nullptr;
}

TEST_F(Messages, SendReachesOnlyTheObjectItself) {
    SendMessage(root, "Ping");
    EXPECT_EQ(Calls(), std::vector<std::string>{"root.Ping"});
}

// Messages are looked up by this name, so it must match the one the tests broadcast.
ENGINE_REGISTER(Breaker, engine::Behaviour) {
    type.Handler("Ping", &Breaker::Ping);
}

}  // namespace
