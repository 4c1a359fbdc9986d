// BaseMachinery: the base of every mechanism of a stage. The part that collects a mechanism drives
// it through its lifecycle: OnInit (stage loading), Activate (play starts or resumes), OnPartEnter /
// OnPartLeave (the ball's part changes), ResetAsync (failure reset), Clear (stage left).
//
// Callbacks that outlive the call that made them go through the base, never as a bare `[this]`
// handed to a timer, tween or proxy. The base owns what they return and releases it all when the
// mechanism is destroyed or its part clears it; a released callback never runs, even through a
// handle that escaped (and a mechanism may destroy itself from inside any of them):
//
//   TimerHandle StartTimer(delay, interval, loopCount, onTick, onEnd = {}, provider = Update);
//   TimerHandle Once(delay, onTick, provider = Update);        // a timer that fires once
//   engine::Tween OwnTween(engine::Tween tween);               // killed on release
//   engine::RoutineHandle StartOwnedRoutine(engine::Routine);  // stopped on release
//   void BindProxy(TriggerProxy*, onEnter, onStay = {}, onExit = {});    // inert on release
//   void BindProxy(CollisionProxy*, onEnter, onStay = {}, onExit = {});
//   Bound(fn)  // any other callback (a tween's OnComplete, an event list): inert once released
//
// For example:
//   _lift = OwnTween(Tweens::Move(t, top, 1.0f).OnComplete(Bound([this] { Arrived(); })));
//   BindProxy(volume, [this](engine::Collider* c) { Entered(c); });
//   Once(2.0f, [this] { Close(); });
// Timers stopped on release do not run their onEnd. A tween's own callbacks (OnComplete, OnKill,
// OnUpdate...) are the tween's: wrap them in Bound, since the kill on release runs OnKill. The
// part's Clear does the base's work itself, so an override of Clear that does not call the base
// still leaves nothing behind.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/timing/ETimerProvider.h"
#include "game/timing/ITimer.h"
#include "game/timing/TimerGuard.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class PartManager;
class PartEntity;
class TriggerProxy;
class CollisionProxy;

// What a mechanism's validity check found: each problem names what it is about, relative to the
// component ("period" a field, "targets/2" an entry of a list field, "" the mechanism as a whole),
// so that a stage tool can point at the very spot in the stage file.
struct MachineryReport {
    struct Finding {
        std::string field;
        std::string what;
    };
    std::vector<Finding> findings;

    void Problem(std::string field, std::string what) {
        findings.push_back({std::move(field), std::move(what)});
    }
};

class BaseMachinery : public engine::Behaviour {
    ENGINE_COMPONENT(BaseMachinery)
public:
    // Order key within a part: lower initialises, activates and resets first.
    int activatePriority = 0;

    PartManager* manager() const { return _manager; }
    // The owning part; null while the mechanism is not initialised (its trigger handlers stay inert).
    PartEntity* entity() const { return _entity; }

    // Lifecycle, in slot order. Overrides call the base version unless they mean not to.
    virtual void OnInit(PartManager* mgr, PartEntity* pe);
    virtual void ResetAsync();
    virtual void Activate();
    virtual void OnPartLeave() {}
    virtual void OnPartEnter() {}
    virtual void Clear();
    // A validation hook for template tools (play never calls it): a mechanism adds to `report`
    // every breach of what it relies on (node names and child layouts, indices in range, divisors
    // that are not zero). Nothing added means valid. Called on a template's unwoken prototype.
    virtual void CheckMachineryValid(MachineryReport& report) {}

    // A mechanism destroyed while a part owns it leaves that part's lists.
    void OnDestroy() override;
    ~BaseMachinery() override;

protected:
    BaseMachinery() = default;

    TimerHandle StartTimer(float delay, float interval, int loopCount, std::function<void()> onTick,
                           std::function<void(bool interrupted, ITimer* timer)> onEnd = nullptr,
                           ETimerProvider provider = ETimerProvider::Update);
    TimerHandle Once(float delay, std::function<void()> onTick,
                     ETimerProvider provider = ETimerProvider::Update);
    engine::Tween OwnTween(engine::Tween tween);
    engine::RoutineHandle StartOwnedRoutine(engine::Routine routine);
    void BindProxy(TriggerProxy* proxy, std::function<void(engine::Collider*)> onEnter,
                   std::function<void(engine::Collider*)> onStay = nullptr,
                   std::function<void(engine::Collider*)> onExit = nullptr);
    void BindProxy(CollisionProxy* proxy, std::function<void(const engine::Collision&)> onEnter,
                   std::function<void(const engine::Collision&)> onStay = nullptr,
                   std::function<void(const engine::Collision&)> onExit = nullptr);

    // `fn`, to run only while this mechanism lives and has not been released since.
    template <typename F>
    auto Bound(F fn) {
        return [self = engine::Ref<BaseMachinery>(this), epoch = _epoch, fn = std::move(fn)](auto&&... args) {
            if (BaseMachinery* m = self.Get(); m && m->_epoch == epoch)
                fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    friend class PartEntity;
    // Stops the timers, tweens and routines the helpers above handed out; every Bound callback goes inert.
    void ReleaseOwnedCallbacks();
    // What the base Clear does, run by the part whatever the override did.
    void DetachFromPart();
    // What a timer of this mechanism checks before each callback: the test Bound makes.
    TimerGuard Guard();
    TimerHandle Track(TimerHandle timer);

    PartManager* _manager = nullptr;
    PartEntity* _entity = nullptr;
    std::uint64_t _epoch = 0;
    std::vector<TimerHandle> _timers;
    std::vector<engine::Tween> _tweens;
    std::vector<engine::RoutineHandle> _routines;
};

}  // namespace game
