#include "game/machinery/framework/BaseMachinery.h"

#include "engine/scene/TypeBuilder.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/TriggerProxy.h"
#include "game/play/MachineryPart.h"
#include "game/timing/TimerManager.h"

namespace game {

ENGINE_REGISTER(BaseMachinery, engine::Behaviour) {
    type.Field("activatePriority", &BaseMachinery::activatePriority);
}

void BaseMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    _manager = mgr;
    _entity = pe;
    // Sounds of mechanisms stay silent until their part is activated.
    if (StageHooks::muteAudioSources) StageHooks::muteAudioSources(gameObject(), true);
}

void BaseMachinery::ResetAsync() {
    if (StageHooks::muteAudioSources) StageHooks::muteAudioSources(gameObject(), true);
}

void BaseMachinery::Activate() {
    if (StageHooks::muteAudioSources) StageHooks::muteAudioSources(gameObject(), false);
}

void BaseMachinery::Clear() {
    DetachFromPart();
}

void BaseMachinery::DetachFromPart() {
    _manager = nullptr;
    _entity = nullptr;
    ReleaseOwnedCallbacks();
}

void BaseMachinery::OnDestroy() {
    ReleaseOwnedCallbacks();
    if (PartEntity* pe = _entity) {
        _entity = nullptr;
        if (MachineryPart::RemoveMachinery) MachineryPart::RemoveMachinery(*pe, this);
    }
}

BaseMachinery::~BaseMachinery() {
    // A subclass that overrides OnDestroy without calling the base still gets its callbacks released.
    ReleaseOwnedCallbacks();
}

void BaseMachinery::ReleaseOwnedCallbacks() {
    ++_epoch;  // first: whatever the stops below call back is already inert
    std::vector<TimerHandle> timers = std::move(_timers);
    _timers.clear();
    for (auto& t : timers)
        if (t) t->Stop();
    std::vector<engine::Tween> tweens = std::move(_tweens);
    _tweens.clear();
    for (auto& t : tweens) t.Kill();
    std::vector<engine::RoutineHandle> routines = std::move(_routines);
    _routines.clear();
    for (auto& r : routines) r.Stop();
    // Proxy handlers are left in place, inert: the release may come from inside one of them (a
    // handler that destroys its mechanism), which must not free the callable that is running.
}

TimerHandle BaseMachinery::StartTimer(float delay, float interval, int loopCount,
                                      std::function<void()> onTick,
                                      std::function<void(bool interrupted, ITimer* timer)> onEnd,
                                      ETimerProvider provider) {
    return Track(TimerManager::inst().Start(provider, delay, interval, loopCount, std::move(onTick),
                                            std::move(onEnd), Guard()));
}

TimerHandle BaseMachinery::Once(float delay, std::function<void()> onTick, ETimerProvider provider) {
    return Track(TimerManager::inst().Start(provider, delay, 0.0f, 1, std::move(onTick), nullptr, Guard()));
}

TimerGuard BaseMachinery::Guard() {
    // The timer checks this mechanism's id and epoch itself, as Bound does, but without wrapping
    // the callback in another one: a mechanism that waits at every turn allocates nothing.
    return TimerGuard{[](engine::ObjectId owner, std::uint64_t epoch) {
                          auto* m = static_cast<BaseMachinery*>(engine::Object::Find(owner));
                          return m != nullptr && m->_epoch == epoch;
                      },
                      GetObjectId(), _epoch};
}

TimerHandle BaseMachinery::Track(TimerHandle timer) {
    // Ended timers leave the list here, so that it stays as long as the timers that run.
    std::erase_if(_timers, [](const TimerHandle& t) { return !t || !t->runing(); });
    if (timer && timer->runing()) _timers.push_back(timer);
    return timer;
}

engine::Tween BaseMachinery::OwnTween(engine::Tween tween) {
    std::erase_if(_tweens, [](const engine::Tween& t) { return !t.IsActive(); });
    if (tween.IsActive()) _tweens.push_back(tween);
    return tween;
}

engine::RoutineHandle BaseMachinery::StartOwnedRoutine(engine::Routine routine) {
    std::erase_if(_routines, [](const engine::RoutineHandle& r) { return !r.IsRunning(); });
    engine::RoutineHandle handle = engine::StartRoutine(this, std::move(routine));
    if (handle.IsRunning()) _routines.push_back(handle);
    return handle;
}

void BaseMachinery::BindProxy(TriggerProxy* proxy, std::function<void(engine::Collider*)> onEnter,
                              std::function<void(engine::Collider*)> onStay,
                              std::function<void(engine::Collider*)> onExit) {
    if (!proxy) return;
    proxy->TriggerEnter = onEnter ? Bound(std::move(onEnter)) : std::function<void(engine::Collider*)>();
    proxy->TriggerStay = onStay ? Bound(std::move(onStay)) : std::function<void(engine::Collider*)>();
    proxy->TriggerExit = onExit ? Bound(std::move(onExit)) : std::function<void(engine::Collider*)>();
}

void BaseMachinery::BindProxy(CollisionProxy* proxy, std::function<void(const engine::Collision&)> onEnter,
                              std::function<void(const engine::Collision&)> onStay,
                              std::function<void(const engine::Collision&)> onExit) {
    if (!proxy) return;
    using Handler = std::function<void(const engine::Collision&)>;
    proxy->CollisionEnter = onEnter ? Handler(Bound(std::move(onEnter))) : Handler();
    proxy->CollisionStay = onStay ? Handler(Bound(std::move(onStay))) : Handler();
    proxy->CollisionExit = onExit ? Handler(Bound(std::move(onExit))) : Handler();
}

}  // namespace game
