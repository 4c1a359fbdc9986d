// Callbacks a mechanism hands out through its base (proxy handlers, timers, tweens, routines) die
// with it: destroyed or cleared mid-play, nothing it left running calls back into it.
#include <gtest/gtest.h>

#include "engine/anim/Tweens.h"
#include "engine/physics/Collision.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "tests/game/stage/StageTestSupport.h"

using namespace stagetest;

namespace stagetest {

// Arms one of each kind of callback; every one of them writes into the mechanism.
class CallbackProbe : public game::BaseMachinery {
    ENGINE_COMPONENT(CallbackProbe)
public:
    static inline int calls = 0;  // every callback, counted outside the mechanism
    int hits = 0;                 // what a stale callback would write into freed memory
    game::TimerHandle once, repeating;
    engine::Tween tween;

    void Arm(game::TriggerProxy* trigger, game::CollisionProxy* collision) {
        BindProxy(
            trigger, [this](engine::Collider*) { Hit(); }, [this](engine::Collider*) { Hit(); },
            [this](engine::Collider*) { Hit(); });
        BindProxy(collision, [this](const engine::Collision&) { Hit(); });
        once = Once(0.5f, [this] { Hit(); });
        repeating = StartTimer(
            0.0f, 0.05f, -1, [this] { Hit(); }, [this](bool, game::ITimer*) { Hit(); });
        tween = OwnTween(engine::Tweens::Float(0.0f, 1.0f, 1.0f, [this](float) { Hit(); })
                             .OnComplete(Bound([this] { Hit(); }))
                             .OnKill(Bound([this] { Hit(); })));
        StartOwnedRoutine(Ticking());
    }
    void Hit() {
        ++hits;
        ++calls;
    }

private:
    engine::Routine Ticking() {
        for (;;) {
            Hit();
            co_await engine::NextFrame{};
        }
    }
};
ENGINE_REGISTER(CallbackProbe, game::BaseMachinery) {}

// Destroys itself, at once, from inside the one callback it arms.
class SelfDestroyer : public game::BaseMachinery {
    ENGINE_COMPONENT(SelfDestroyer)
public:
    static inline int calls = 0;
    enum class Kind { Proxy, Timer, Tween };
    void Arm(Kind kind, game::TriggerProxy* trigger) {
        switch (kind) {
            case Kind::Proxy:
                BindProxy(trigger, [this](engine::Collider*) { Die(); });
                break;
            case Kind::Timer:
                StartTimer(0.1f, 0.1f, -1, [this] { Die(); });
                break;
            case Kind::Tween:
                OwnTween(engine::Tweens::DelayedCall(0.1f, Bound([this] { Die(); })));
                break;
        }
    }

private:
    void Die() {
        ++calls;
        engine::DestroyImmediate(gameObject());
    }
};
ENGINE_REGISTER(SelfDestroyer, game::BaseMachinery) {}

}  // namespace stagetest

namespace {

class LifetimeTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        CallbackProbe::calls = 0;
        probe = Node("Probe", nullptr)->AddComponent<CallbackProbe>();
        // The proxies live on objects of their own, which outlive the mechanism.
        trigger = Node("Volume", nullptr)->AddComponent<game::TriggerProxy>();
        collision = Node("Bumper", nullptr)->AddComponent<game::CollisionProxy>();
        probe->Arm(trigger, collision);
        RunSeconds(0.2f);
        ASSERT_GT(probe->hits, 0);  // everything runs while the mechanism lives
        ASSERT_TRUE(probe->once && probe->once->runing());
        ASSERT_TRUE(probe->tween.IsActive());
    }
    // What a live proxy, timer, tween or routine could still call, after the mechanism is gone.
    void ProvokeEverything() {
        trigger->OnTriggerEnter(nullptr);
        trigger->OnTriggerStay(nullptr);
        trigger->OnTriggerExit(nullptr);
        collision->OnCollisionEnter(engine::Collision{});
        RunSeconds(1.5f);  // past the one-shot timer and the tween's end
    }
    CallbackProbe* probe = nullptr;
    game::TriggerProxy* trigger = nullptr;
    game::CollisionProxy* collision = nullptr;
};

TEST_F(LifetimeTest, AMechanismDestroyedWithLiveProxiesTimersAndTweensIsNeverCalledBack) {
    game::TimerHandle once = probe->once, repeating = probe->repeating;
    engine::Tween tween = probe->tween;
    engine::Destroy(probe->gameObject());
    RunFrames(1);
    CallbackProbe::calls = 0;
    ProvokeEverything();
    EXPECT_EQ(CallbackProbe::calls, 0);
    EXPECT_FALSE(once->runing());
    EXPECT_FALSE(repeating->runing());
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(LifetimeTest, ClearingAMechanismReleasesItsCallbacksButKeepsItUsable) {
    probe->Clear();
    CallbackProbe::calls = 0;
    ProvokeEverything();
    EXPECT_EQ(CallbackProbe::calls, 0);
    EXPECT_FALSE(probe->repeating->runing());
    EXPECT_FALSE(probe->tween.IsActive());

    // Armed again after the clear, it is called back as before.
    probe->Arm(trigger, collision);
    trigger->OnTriggerEnter(nullptr);
    RunSeconds(0.2f);
    EXPECT_GT(CallbackProbe::calls, 1);
}

TEST_F(LifetimeTest, AMechanismMayDestroyItselfFromInsideItsOwnCallback) {
    using Kind = SelfDestroyer::Kind;
    const struct {
        Kind kind;
        const char* name;
    } cases[] = {{Kind::Proxy, "proxy"}, {Kind::Timer, "timer"}, {Kind::Tween, "tween"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelfDestroyer::calls = 0;
        auto* self = Node("SelfDestroyer", nullptr)->AddComponent<SelfDestroyer>();
        engine::Ref<SelfDestroyer> alive(self);
        self->Arm(c.kind, trigger);
        trigger->OnTriggerEnter(nullptr);
        RunSeconds(0.5f);
        trigger->OnTriggerEnter(nullptr);
        EXPECT_FALSE(alive);
        EXPECT_EQ(SelfDestroyer::calls, 1);
    }
}

}  // namespace
