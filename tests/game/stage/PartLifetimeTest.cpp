// A part and its manager leave nothing dangling: a mechanism whose Clear skips the base is still
// cut loose from its part, and a handler that ends the stage in the middle of a signal ends the
// signal there.
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/TypeBuilder.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;

namespace stagetest {

// A mechanism whose Clear forgets the base, as a hasty subclass might.
class ForgetfulMachinery : public game::BaseMachinery {
    ENGINE_COMPONENT(ForgetfulMachinery)
public:
    int clears = 0;
    void Clear() override { ++clears; }
};
ENGINE_REGISTER(ForgetfulMachinery, game::BaseMachinery) {}

// A mechanism that runs `onSignal` when it hears the test signal.
class SignalHook : public game::BaseMachinery {
    ENGINE_COMPONENT(SignalHook)
public:
    std::function<void()> onSignal;
    int heard = 0;
    void OnSignal() {
        ++heard;
        if (onSignal) onSignal();
    }
};
ENGINE_REGISTER(SignalHook, game::BaseMachinery) {
    type.Handler("TestSignal", &SignalHook::OnSignal);
}

}  // namespace stagetest

namespace {

class PartLifetimeTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        map = Node("MapRoot", nullptr);
    }
    template <typename T>
    T* Mechanism(const std::string& name, const std::string& part) {
        engine::Transform* p = map->transform()->Find(part);
        engine::GameObject* host = p ? p->gameObject() : Part(part, map->transform(), {0, 0, 0});
        engine::Transform* component = host->transform()->Find("Component");
        if (!component) component = Node("Component", host->transform())->transform();
        return Node(name, component)->AddComponent<T>();
    }
    void Build() {
        manager = std::make_unique<game::PartManager>(map->transform());
        Start(manager->InitAsync());
        RunFrames(2);
    }
    void Signal() {
        manager->BoardcastMessageToMachinery("TestSignal", engine::Value(),
                                             engine::SendMessageOptions::DontRequireReceiver);
    }
    engine::GameObject* map = nullptr;
    std::unique_ptr<game::PartManager> manager;
};

TEST_F(PartLifetimeTest, AClearOverrideThatSkipsTheBaseStillLeavesNoBackPointers) {
    auto* forgetful = Mechanism<ForgetfulMachinery>("Forgetful", "Part_1");
    Build();
    ASSERT_NE(forgetful->entity(), nullptr);
    engine::Ref<ForgetfulMachinery> alive(forgetful);
    manager->Clear();  // the stage is left: the map is destroyed at the end of the frame
    EXPECT_EQ(forgetful->clears, 1);
    EXPECT_EQ(forgetful->entity(), nullptr);
    EXPECT_EQ(forgetful->manager(), nullptr);
    manager.reset();  // the parts are freed before the mechanism's OnDestroy runs
    RunFrames(2);     // the mechanism is destroyed: it must not reach back into its freed part
    EXPECT_FALSE(alive);
}

TEST_F(PartLifetimeTest, AHandlerThatEndsTheStageMidSignalEndsTheSignal) {
    // Each way a stage ends: cleared then dropped (as leaving the stage does), or only dropped.
    const struct {
        const char* name;
        bool clearFirst;
    } cases[] = {{"cleared and dropped", true}, {"dropped", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map = Node("MapRoot", nullptr);
        auto* exiting = Mechanism<SignalHook>("Exiting", "Part_1");
        auto* sameMap = Mechanism<SignalHook>("SamePart", "Part_1");
        auto* later = Mechanism<SignalHook>("LaterPart", "Part_2");
        exiting->activatePriority = -1;  // heard first
        bool clearFirst = c.clearFirst;
        exiting->onSignal = [this, clearFirst] {
            if (clearFirst) manager->Clear();
            manager.reset();
        };
        Build();
        ASSERT_EQ(manager->parts().size(), 2u);
        Signal();
        EXPECT_EQ(manager, nullptr);
        EXPECT_EQ(exiting->heard, 1);
        EXPECT_EQ(sameMap->heard, 0);
        EXPECT_EQ(later->heard, 0);
        engine::Ref<engine::GameObject> leftover(map);  // the map outlives a manager only dropped
        if (leftover) engine::Destroy(leftover.Get());
        RunFrames(2);
    }
}

}  // namespace
