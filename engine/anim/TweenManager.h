// TweenManager: owns every tween and advances them, one list per update kind. The main loop calls
//   Update(UpdateKind::Fixed,    Time::fixedDeltaTime)     in each fixed step, before physics
//   Update(UpdateKind::Frame,    Time::deltaTime)          after the components' Update
//   Update(UpdateKind::Unscaled, Time::unscaledDeltaTime)  after the frame tweens and animators
//   Update(UpdateKind::Late,     Time::deltaTime)          after LateUpdate
// A time scale of 0 makes the scaled deltas 0, which freezes those tweens; unscaled ones run on.
// Tweens made during an update (in a callback) first move in the next update of their kind.
// A steady update allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/anim/TweenTypes.h"

namespace engine {

class Object;

namespace detail {
class TweenCore;
}

class TweenManager {
public:
    static TweenManager& Get();

    void Update(UpdateKind kind, float deltaTime);

    // Kills every tween whose target is `target` (see Tween::SetTarget; transform tweens target
    // their transform). Answers how many. With `complete`, each jumps to its end first.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    // Drops every tween at once, running no callbacks (tests, shutdown).
    void Clear();

    // Tweens alive (nested ones included); playing root tweens.
    int ActiveCount() const;
    int PlayingCount() const;

    // ----- for the animation module
    Tween Adopt(std::unique_ptr<detail::TweenCore> core);
    detail::TweenCore* Resolve(std::uint32_t index, std::uint32_t generation) const;
    std::uint32_t GenerationOf(std::uint32_t index) const;
    // Puts a root tween in the list of its update kind (after a change of kind).
    void List(detail::TweenCore* core);
    // Kills the tween: its kill callback runs (and those of its children); its handle goes dead.
    void KillCore(detail::TweenCore* core, bool complete);
    // Brackets work that may run callbacks from outside an update: tweens killed meanwhile are
    // freed only at the outermost Leave.
    void Enter();
    void Leave();
    // Jumps to the end and completes (complete callback, then auto-kill).
    void CompleteCore(detail::TweenCore* core);
    // Advances one root tween by `dt`; its own time scale applies on top.
    void Advance(detail::TweenCore* core, float dt);

private:
    TweenManager() = default;
    struct Slot {
        std::unique_ptr<detail::TweenCore> core;
        std::uint32_t generation = 1;
    };
    struct List_ {
        std::vector<detail::TweenCore*> items;
        std::vector<detail::TweenCore*> pending;
        bool holes = false;
    };
    void ReleaseSlot(detail::TweenCore* core);
    void FlushGraveyard();
    void Finish(detail::TweenCore* core);

    std::vector<Slot> _slots;
    std::uint64_t _serial = 0;
    std::vector<std::uint32_t> _free;
    std::vector<std::unique_ptr<detail::TweenCore>> _graveyard;
    List_ _lists[kUpdateKindCount];
    int _depth = 0;  // > 0 while an update runs: cores are freed after it
    int _alive = 0;
};

}  // namespace engine
