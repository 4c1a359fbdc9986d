// The tween scheduler: slots with generations behind the handles, one list per update kind,
// and deferred freeing so that callbacks may kill anything, their own tween included.
#include "engine/anim/TweenManager.h"

#include <algorithm>

#include "engine/anim/TweenCore.h"
#include "engine/core/Object.h"

namespace engine {

using detail::SequenceCore;
using detail::TweenCallbacks;
using detail::TweenCore;

TweenManager& TweenManager::Get() {
    static TweenManager manager;
    return manager;
}

// Takes ownership and hands back a handle made of the slot index and its current generation. Freed
// slots are reused before the table grows. The tween is only queued here; it joins the running
// list at the next Update of its kind.
Tween TweenManager::Adopt(std::unique_ptr<TweenCore> core) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    // Taken after the table may have grown, since emplace_back can move the slots.
    Slot& s = _slots[index];
    core->slot = index;
    core->serial = ++_serial;
    TweenCore* raw = core.get();
    s.core = std::move(core);
    ++_alive;
    List(raw);
    return Tween(index, s.generation);
}

// A handle outlives its tween harmlessly: after slot 3 is released its generation goes from 1 to
// 2, so a handle holding (3, 1) resolves to null even when a new tween sits in that slot.
TweenCore* TweenManager::Resolve(std::uint32_t index, std::uint32_t generation) const {
    if (index >= _slots.size()) return nullptr;
    const Slot& s = _slots[index];
    return s.generation == generation ? s.core.get() : nullptr;
}

std::uint32_t TweenManager::GenerationOf(std::uint32_t index) const {
    return index < _slots.size() ? _slots[index].generation : 0;
}

void TweenManager::List(TweenCore* core) {
    for (auto& l : _lists) l.holes = true;  // it may have left another list
    const int k = static_cast<int>(core->kind);
    // A second entry in the same list would advance the tween twice per update.
    if (core->listed[k]) return;
    core->listed[k] = true;
    _lists[k].pending.push_back(core);
}

// Ends the handle at once but keeps the core in the graveyard, because code further up the call
// stack may still be using it. The caller must clear `alive` first: the list sweeps rely on it to
// drop the pointer before the core is freed.
void TweenManager::ReleaseSlot(TweenCore* core) {
    Slot& s = _slots[core->slot];
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 is the empty handle's generation
    _graveyard.push_back(std::move(s.core));
    _free.push_back(core->slot);
    --_alive;
    for (int k = 0; k < kUpdateKindCount; ++k)
        if (core->listed[k]) _lists[k].holes = true;
}

// Frees the dead cores; call it only when _depth is 0, as no update or callback may then still
// hold one of them.
void TweenManager::FlushGraveyard() {
    if (_graveyard.empty()) return;
    // No list may point at a freed tween: drop the dead entries first.
    for (int k = 0; k < kUpdateKindCount; ++k) {
        for (auto* v : {&_lists[k].items, &_lists[k].pending}) {
            auto end = std::remove_if(v->begin(), v->end(), [k](TweenCore* c) {
                bool drop = !c->alive || c->parent || static_cast<int>(c->kind) != k;
                // Cleared so that a live tween which changed its kind can be listed here again
                // later.
                if (drop) c->listed[k] = false;
                return drop;
            });
            v->erase(end, v->end());
        }
        _lists[k].holes = false;
    }
    _graveyard.clear();
}

// Ignores a sequence's children, which die only with their parent. Optionally completes first,
// then marks the tween dead, releases its slots and runs the kill callbacks last.
void TweenManager::KillCore(TweenCore* core, bool complete) {
    if (!core || !core->alive || core->parent) return;
    // Keeps the core readable through the callbacks below, even when the kill comes from outside
    // an update.
    ++_depth;
    // A tween already at its end is not completed again, so its onComplete does not run twice.
    if (complete && !core->IsEndless() && !core->atEnd) {
        if (core->JumpToEnd(true) && core->alive) core->Fire(&TweenCallbacks::onComplete);
    }
    // The callbacks of the jump may have killed this tween already; releasing its slot twice would
    // corrupt the free list.
    if (core->alive) {
        core->alive = false;
        core->playing = false;
        // The kill callbacks are moved out and held until every slot is released. They then find
        // the handles dead and may start new tweens or kill others without disturbing the walk
        // over the children.
        std::function<void()> onKill = core->cb ? std::move(core->cb->onKill) : nullptr;
        std::vector<std::function<void()>> childKills;
        if (core->isSequence) {
            for (auto& ch : static_cast<SequenceCore*>(core)->children) {
                TweenCore* c = ch.tween;
                if (!c->alive) continue;
                c->alive = false;
                if (c->Has(&TweenCallbacks::onKill)) childKills.push_back(std::move(c->cb->onKill));
                ReleaseSlot(c);
            }
        }
        ReleaseSlot(core);
        // Children's callbacks run first, in timeline order, then the sequence's own.
        for (auto& fn : childKills) fn();
        if (onKill) onKill();
    }
    --_depth;
    if (_depth == 0) FlushGraveyard();
}

void TweenManager::Enter() {
    ++_depth;
}

void TweenManager::Leave() {
    if (--_depth == 0) FlushGraveyard();
}

void TweenManager::CompleteCore(TweenCore* core) {
    if (!core || !core->alive || core->parent || core->IsEndless()) return;
    // If this is called from one of the tween's own callbacks during a step, the changed epoch
    // makes that step stop instead of moving the tween on from the end.
    ++core->epoch;
    ++_depth;
    if (!core->atEnd) {
        if (!core->JumpToEnd(true)) {
            // Lowered before KillCore, which does its own counting and can then free the core if
            // this was the outermost call.
            --_depth;
            KillCore(core, false);
            return;
        }
    }
    if (core->alive) Finish(core);
    --_depth;
    if (_depth == 0) FlushGraveyard();
}

void TweenManager::Finish(TweenCore* core) {
    // Cleared before the callback, so that finding it set afterwards can only mean the tween was
    // started again.
    core->playing = false;
    core->Fire(&TweenCallbacks::onComplete);
    // A complete callback that set it going again keeps it alive.
    if (core->alive && core->autoKill && !core->playing) KillCore(core, false);
}

// One step runs in a fixed order: target check, time scale, delay, onStart, the move, onUpdate,
// then completion or rewind. Any callback may kill the tween or take it over, so the state is
// tested again after each.
void TweenManager::Advance(TweenCore* core, float dt) {
    if (!core->alive || !core->playing || core->parent) return;
    if (!core->TargetAlive()) {
        KillCore(core, false);  // quietly: the object it animated is gone
        return;
    }
    dt *= core->timeScale;
    // Written as a negation so that NaN stops here too, along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    if (!core->backwards && core->delayElapsed < core->delay) {
        core->delayElapsed += dt;
        if (core->delayElapsed < core->delay) return;
        // Time beyond the delay goes into the tween: with delay 0.5, 0.4 already waited and a step
        // of 0.3, about 0.2 is left to move by.
        dt = core->delayElapsed - core->delay;
        core->delayElapsed = core->delay;
    }
    if (!core->startFired && !core->backwards) {
        // Comes before the move, which is what calls Startup, so changes made in onStart are in
        // place when start values are captured for the first time.
        core->startFired = true;
        if (core->Has(&TweenCallbacks::onStart)) {
            core->Fire(&TweenCallbacks::onStart);
            if (!core->alive || !core->playing) return;
        }
    }
    // Read after onStart, so a change of direction made there takes effect in this step rather
    // than ending it.
    const unsigned startEpoch = core->epoch;
    bool ok;
    if (core->duration <= 0.0f)
        ok = core->backwards ? core->JumpToStart() : core->JumpToEnd(true);
    else
        ok = core->MoveTo(core->backwards ? core->elapsed - dt : core->elapsed + dt, true);
    if (!ok) {
        KillCore(core, false);
        return;
    }
    // The move also reports success when a callback ended it early, so death and takeover are
    // checked here.
    if (!core->alive || core->epoch != startEpoch) return;
    if (core->Has(&TweenCallbacks::onUpdate)) {
        core->Fire(&TweenCallbacks::onUpdate);
        if (!core->alive || core->epoch != startEpoch) return;
    }
    if (!core->backwards && core->atEnd) {
        Finish(core);
    } else if (core->backwards && core->elapsed <= 0.0 && !core->atEnd) {
        // A tween played back to its start only pauses, whatever autoKill says, so it can be
        // played again.
        core->playing = false;
        core->Fire(&TweenCallbacks::onRewind);
    }
}

void TweenManager::Update(UpdateKind kind, float deltaTime) {
    const int k = static_cast<int>(kind);
    List_& list = _lists[k];
    ++_depth;
    if (!list.pending.empty()) {
        list.items.insert(list.items.end(), list.pending.begin(), list.pending.end());
        list.pending.clear();
    }
    // The sweep runs only when something left the list. remove_if keeps the order of the rest, so
    // tweens go on advancing in the order they were listed.
    if (list.holes) {
        auto end = std::remove_if(list.items.begin(), list.items.end(), [k](TweenCore* c) {
            bool drop = !c->alive || c->parent || static_cast<int>(c->kind) != k;
            if (drop) c->listed[k] = false;
            return drop;
        });
        list.items.erase(end, list.items.end());
        list.holes = false;
    }
    // Tweens added by callbacks wait in `pending`, so the count is fixed for this pass.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n && i < list.items.size(); ++i) {  // Clear() may empty it
        TweenCore* core = list.items[i];
        if (!core->alive || core->parent || static_cast<int>(core->kind) != k) {
            // Erasing here would shift the entries still to be visited, so the entry is only
            // marked for the next sweep.
            list.holes = true;
            continue;
        }
        Advance(core, deltaTime);
    }
    --_depth;
    if (_depth == 0) FlushGraveyard();
}

// Collects the matches before killing any, so tweens started by the kill callbacks are spared. A
// sequence's children are not matched, even when they animate the target.
int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectId id = target->GetObjectId();
    // Slots are reused, so their order is not the order of creation: kill oldest first.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> found;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        TweenCore* c = _slots[i].core.get();
        if (c && c->alive && !c->parent && c->hasTarget && c->target.Id() == id)
            found.emplace_back(c->serial, static_cast<std::uint32_t>(i));
    }
    std::sort(found.begin(), found.end());
    int n = 0;
    for (auto& [serial, index] : found) {
        TweenCore* c = _slots[index].core.get();
        // The serial also guards against a slot that was freed and refilled by a callback in the
        // meantime.
        if (c && c->alive && c->serial == serial) {  // an earlier kill's callback may have ended it
            KillCore(c, complete);
            ++n;
        }
    }
    return n;
}

// Goes in slot order, not by age. The size and the slot are read afresh each time because
// callbacks may add tweens and grow the table.
int TweenManager::KillAll(bool complete) {
    int n = 0;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        TweenCore* c = _slots[i].core.get();
        if (c && c->alive && !c->parent) {
            KillCore(c, complete);
            ++n;
        }
    }
    return n;
}

// Lists are emptied before any core is let go, so none is left pointing at a freed tween.
// Generations still move on, which kills the outstanding handles, and the free list is rebuilt to
// hold each slot once.
void TweenManager::Clear() {
    for (auto& l : _lists) {
        l.items.clear();
        l.pending.clear();
        l.holes = false;
    }
    _free.clear();
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        Slot& s = _slots[i];
        if (s.core) {
            s.core->alive = false;
            // Freed after any update that may be running.
            _graveyard.push_back(std::move(s.core));
            ++s.generation;
            if (s.generation == 0) s.generation = 1;
        }
        _free.push_back(i);
    }
    _alive = 0;
    // During an update the cores wait for the outermost call to finish and flush them.
    if (_depth == 0) _graveyard.clear();
}

int TweenManager::ActiveCount() const {
    return _alive;
}

// Counts a sequence as one, and includes tweens still waiting out their delay.
int TweenManager::PlayingCount() const {
    int n = 0;
    for (const Slot& s : _slots)
        if (s.core && s.core->alive && !s.core->parent && s.core->playing) ++n;
    return n;
}

}  // namespace engine
