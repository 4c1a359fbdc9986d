/*
 * Runs coroutines on behalf of components, a stretch at a time. StartRoutine runs a routine to its
 * first wait and keeps it in one list; each wait is recorded in the coroutine's promise, and the
 * two step calls resume the innermost child whose wait is over. Stopping only marks an entry, and
 * Sweep erases marked and finished ones once no routine is running. The list has no lock, so all
 * of this belongs on one thread.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Rethrows to learn the type of the exception. It is logged and goes no further, so one failing
// routine does not break the step loop or the code that started it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::ErrorF("Routine", "a routine failed: {}", e.what());
    } catch (...) {
        Log::Error("Routine", "a routine failed with an unknown error");
    }
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    // Remembering the frame keeps the routine from resuming twice in one: a wait begun in frame 10
    // is over from frame 11.
    frame = Time::frameCount;
    return {this};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    // A deadline, not a countdown: 0.5 s asked at time 2.0 ends at the first Step with time 2.5 or
    // later.
    until = Time::time + w.seconds;
    return {this};
}

Routine::promise_type::SimpleAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = Wait::EndOfFrame;
    return {this};
}

bool RoutineChildAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> self) {
    Routine::Handle c = child.handle();
    c.resume();                  // the child starts at once
    if (c.done()) return false;  // it finished without waiting: go on now
    // Only now link it: a finished child hands control back to a parent that is really suspended.
    c.promise().parent = self;
    p->wait = Routine::Wait::Child;
    p->child = c;
    return true;
}

namespace {

struct Entry {
    std::uint64_t id;
    Ref<Component> owner;
    Routine routine;
    bool stopped = false;
};

struct Runner {
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    int stepping = 0;  // >0 while some routine runs: sweeping then would free a running frame
};

Runner& R() {
    static Runner r;
    return r;
}

// Follows the chain of children: if A waits for B and B for C, only C can be stepped.
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().wait == Routine::Wait::Child && h.promise().child) h = h.promise().child;
    return h;
}

// Looks at the object's active state, not at whether the component is enabled. StepAll stops the
// routine for good when this is false, so activating the object again does not bring it back.
bool OwnerAlive(const Entry& e) {
    Component* c = e.owner.Get();
    return c && !c->IsDestroying() && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// The end-of-frame pass resumes only EndOfFrame waits, and the normal pass all others. A Pending
// wait without a function counts as over. A parent waiting for a child is not ready by itself: the
// finished child hands control back to it.
bool Ready(Routine::Handle h, bool endOfFrame) {
    auto& p = h.promise();
    switch (p.wait) {
        case Routine::Wait::None:
            return !endOfFrame;
        case Routine::Wait::NextFrame:
            return !endOfFrame && Time::frameCount > p.frame;
        case Routine::Wait::Seconds:
            return !endOfFrame && Time::time >= p.until;
        case Routine::Wait::EndOfFrame:
            return endOfFrame;
        case Routine::Wait::Pending:
            return !endOfFrame && (!p.pending || !p.pending());
        case Routine::Wait::Child:
            return false;
    }
    return false;
}

void Resume(Routine::Handle h) {
    // Reset before resuming, because the resumed code records its next wait here.
    h.promise().wait = Routine::Wait::None;
    h.resume();
}

void Sweep() {
    auto& e = R().entries;
    e.erase(std::remove_if(e.begin(), e.end(), [](const Entry& x) { return x.stopped || x.routine.done(); }),
            e.end());
}

void StepAll(bool endOfFrame) {
    Runner& r = R();
    ++r.stepping;
    // By index: a routine may start others, which join the list (and already ran their first part).
    std::size_t n = r.entries.size();
    for (std::size_t i = 0; i < n && i < r.entries.size(); ++i) {
        // `e` must not be used after Resume: a routine that starts another can grow the vector and
        // move its entries.
        Entry& e = r.entries[i];
        if (e.stopped || e.routine.done()) continue;
        if (!OwnerAlive(e)) {
            e.stopped = true;
            continue;
        }
        Routine::Handle inner = Innermost(e.routine.handle());
        if (Ready(inner, endOfFrame)) Resume(inner);
    }
    if (--r.stepping == 0) Sweep();
}

}  // namespace

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    if (!owner || routine.done()) return {};
    Runner& r = R();
    std::uint64_t id = r.nextId++;
    Routine::Handle h = routine.handle();
    r.entries.push_back(Entry{id, Ref<Component>(owner), std::move(routine)});
    // Raised around the first run, so that a routine stopping itself or starting others does not
    // get its own frame swept while running. `h` was taken before the move and does not depend on
    // where the entry lies.
    ++r.stepping;
    h.resume();  // runs up to its first wait
    if (--r.stepping == 0) Sweep();
    return RoutineHandle(id);
}

void StopRoutine(const RoutineHandle& handle) {
    handle.Stop();
}

void StopAllRoutines(Component* owner) {
    for (Entry& e : R().entries)
        if (e.owner.Get() == owner) e.stopped = true;
    // When called from inside a routine, the sweep is left to the outermost step. A routine that
    // stops itself thus runs on to its next wait and is not resumed after it.
    if (!R().stepping) Sweep();
}

// Ids count up and are not reused, so a handle to a swept routine simply finds nothing.
bool RoutineHandle::IsRunning() const {
    for (const Entry& e : R().entries)
        if (e.id == _id) return !e.stopped && !e.routine.done();
    return false;
}

void RoutineHandle::Stop() const {
    for (Entry& e : R().entries)
        if (e.id == _id) e.stopped = true;
    if (!R().stepping) Sweep();
}

void RoutineRunner::Step() {
    StepAll(false);
}
void RoutineRunner::StepEndOfFrame() {
    StepAll(true);
}
// During a step this can include routines that are stopped or finished but not yet swept.
std::size_t RoutineRunner::Count() {
    return R().entries.size();
}
// Erases at once, without looking at `stepping`, so call it only when no routine is running.
void RoutineRunner::Clear() {
    R().entries.clear();
}

}  // namespace engine
