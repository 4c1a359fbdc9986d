#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/World.h"
#include "tests/engine/scene/SceneTestComponents.h"

using namespace engine;
using scenetest::Calls;
using scenetest::Recorder;

namespace {

class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Calls().clear();
        root = GameObject::Create("root");
        child = GameObject::Create("child", root->transform());
        root->AddComponent<Recorder>()->label = "root";
        child->AddComponent<Recorder>()->label = "child";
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
    SendMessage(child, "Ping", Value(), SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(Calls(), std::vector<std::string>{"root.Ping"});
}

TEST_F(Messages, SendReachesOnlyTheObjectItself) {
    SendMessage(root, "Ping");
    EXPECT_EQ(Calls(), std::vector<std::string>{"root.Ping"});
}

}  // namespace
