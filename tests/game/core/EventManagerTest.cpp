// Listener identity, order and removal of the game event manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventCommond.h"
#include "game/core/EventManager.h"
#include "game/core/SingletonRegistry.h"

namespace {

using game::EventCommond;
using game::EventManager;
using game::Handler;

// Kept at file level so that the free function, which has no object to write to, can record its
// calls in the same order as the methods.
std::vector<std::string> gCalls;

// One method takes the value by reference and the other by copy, and both can be registered. The
// name tells the objects apart in the record only.
struct Listener {
    std::string name;
    void OnEvent(const engine::Value& v) { gCalls.push_back(name + ":" + std::to_string(v.AsInt())); }
    void OnOther(engine::Value v) { gCalls.push_back(name + ":other"); }
};

void FreeListener(const engine::Value&) {
    gCalls.push_back("free");
}

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops a manager left by an earlier test, so that no listener pointing at a dead local
        // object is carried over.
        game::SingletonRegistry::DestroyAll();
        gCalls.clear();
        Events().Init();
    }
    void TearDown() override { game::SingletonRegistry::DestroyAll(); }
    static EventManager& Events() { return EventManager::inst(); }
};

TEST_F(EventManagerTest, SameTargetAndFunctionIsOneListener) {
    Listener a{"a"}, b{"b"};
    const std::string& name = EventCommond::TestEventCommond;
    Events().AddListener(name, &a, &Listener::OnEvent);
    Events().AddListener(name, &a, &Listener::OnEvent);  // same again: ignored
    Events().AddListener(name, &b, &Listener::OnEvent);  // another target
    Events().AddListener(name, &a, &Listener::OnOther);  // another function
    Events().AddListener(name, Handler(&FreeListener));
    Events().AddListener(name, Handler(&FreeListener));
    // Six calls leave four listeners: a with OnEvent, b with OnEvent, a with OnOther, and the free
    // function. Two separately made handlers for the same free function count as equal.
    EXPECT_EQ(Events().ListenerCount(name), 4u);
    Events().Dispatch(name, 5);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a:5", "b:5", "a:other", "free"}));
}

TEST_F(EventManagerTest, RemovingTheLastListenerRemovesTheName) {
    Listener a{"a"};
    const std::string& name = EventCommond::SceneTestEventCommond;
    Events().AddListener(name, &a, &Listener::OnEvent);
    Listener other{"a"};
    Events().RemoveListener(name, &other, &Listener::OnEvent);  // equal name, different object
    EXPECT_TRUE(Events().HasEntry(name));
    Events().RemoveListener(name, &a, &Listener::OnEvent);
    EXPECT_FALSE(Events().HasEntry(name));
    Events().Dispatch(name, 1);
    Events().RemoveListener("nothing here", &a, &Listener::OnEvent);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(EventManagerTest, MissingHandlerIsIgnoredAndClearsEmptyEverything) {
    Events().AddListener(EventCommond::UITestEventCommond, Handler());
    Listener* none = nullptr;
    // The variable gives the null target a type. Neither this nor the empty handler may leave an
    // entry behind, not even one without listeners.
    Events().AddListener(EventCommond::UITestEventCommond, none, &Listener::OnEvent);
    EXPECT_FALSE(Events().HasEntry(EventCommond::UITestEventCommond));

    Listener a{"a"};
    Events().AddListener("x", &a, &Listener::OnEvent);
    Events().AddListener("y", &a, &Listener::OnEvent);
    Events().ClearListener("x");
    EXPECT_FALSE(Events().HasEntry("x"));
    EXPECT_TRUE(Events().HasEntry("y"));
    Events().Clear();
    EXPECT_FALSE(Events().HasEntry("y"));
    Events().AddListener("z", &a, &Listener::OnEvent);
    Events().Init();
    EXPECT_FALSE(Events().HasEntry("z"));
}

// Removes itself and adds another listener while being called.
struct SelfRemover {
    // Registered by address during the first dispatch and called in the second, so it is a member
    // and lives as long as the remover does.
    Listener late{"late"};
    void OnEvent(const engine::Value&) {
        gCalls.push_back("self");
        EventManager::inst().RemoveListener("e", this, &SelfRemover::OnEvent);
        EventManager::inst().AddListener("e", &late, &Listener::OnEvent);
    }
};

TEST_F(EventManagerTest, ChangesDuringDispatchApplyToTheNextDispatch) {
    SelfRemover remover;
    Listener after{"after"};
    Events().AddListener("e", &remover, &SelfRemover::OnEvent);
    Events().AddListener("e", &after, &Listener::OnEvent);
    Events().Dispatch("e", 1);
    // The removal does not make the running dispatch skip the listener that follows, and the one
    // just added has to wait.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"self", "after:1"}));
    gCalls.clear();
    Events().Dispatch("e", 2);
    // The late listener was added at the end, so it is called after the one that was there before
    // it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"after:2", "late:2"}));
}

}  // namespace
