// The list of live animators, walked by index with holes so that events may enable, disable or
// destroy animators while it runs.
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

namespace {
// The list holds raw pointers. A null entry marks an animator removed since the last compaction,
// and `holes` says that such entries exist. `running` counts the Run calls in progress.
struct State {
    std::vector<Animator*> items;
    bool holes = false;
    int running = 0;
    std::vector<const AnimationEvent*> scratch;
};
State& S() {
    static State s;
    return s;
}

// Erasing entries shifts the later ones down, which would make an index loop in progress skip
// animators, so nothing is erased while `running` is above zero.
void Compact() {
    State& s = S();
    if (!s.holes || s.running) return;
    auto end = std::remove(s.items.begin(), s.items.end(), nullptr);
    s.items.erase(end, s.items.end());
    s.holes = false;
}

template <typename Pick>
void Run(Pick pick) {
    State& s = S();
    Compact();
    ++s.running;
    // The count is taken before the loop, so animators added by a step wait for the next run.
    // Access by index survives the reallocation that push_back may cause.
    const std::size_t n = s.items.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = s.items[i];
        if (!a) continue;
        float dt;
        // `dt` has a value only when `pick` returned true.
        if (pick(*a, dt)) a->Step(dt);
    }
    --s.running;
    Compact();
}
}  // namespace

void AnimatorSystem::Update(float deltaTime, float unscaledDeltaTime) {
    Run([&](Animator& a, float& dt) {
        if (a.updateMode == AnimatorUpdateMode::AnimatePhysics) return false;
        dt = a.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDeltaTime : deltaTime;
        return true;
    });
}

void AnimatorSystem::FixedUpdate(float fixedDeltaTime) {
    Run([&](Animator& a, float& dt) {
        if (a.updateMode != AnimatorUpdateMode::AnimatePhysics) return false;
        dt = fixedDeltaTime;
        return true;
    });
}

int AnimatorSystem::Count() {
    int n = 0;
    for (Animator* a : S().items)
        if (a) ++n;
    return n;
}

void AnimatorSystem::Add(Animator* a) {
    if (a->_inSystem) return;
    State& s = S();
    a->_inSystem = true;
    s.items.push_back(a);
}

// The slot is nulled, not erased, to keep indices stable for a Run in progress. Outside a run,
// Compact closes the gap at once.
void AnimatorSystem::Remove(Animator* a) {
    if (!a->_inSystem) return;
    a->_inSystem = false;
    State& s = S();
    auto it = std::find(s.items.begin(), s.items.end(), a);
    if (it != s.items.end()) {
        *it = nullptr;
        s.holes = true;
    }
    Compact();
}

std::vector<const AnimationEvent*>& AnimatorSystem::EventScratch() {
    return S().scratch;
}

}  // namespace engine
