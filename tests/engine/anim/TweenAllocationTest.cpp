// Tweens made again and again (a mover that starts a new tween at every turn) allocate nothing once
// the storage of freed tweens is there, and a handle to a freed tween stays dead when its storage
// serves a new one.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

// Goes back and forth between 0 and 1 for ever, one new tween per leg, as a moving board does.
struct Shuttle {
    float value = 0.0f;
    int legs = 0;
    Tween tween;
    void Leg() {
        float to = legs % 2 == 0 ? 1.0f : 0.0f;
        ++legs;
        // Callbacks of one pointer: small enough to live inside the callback objects.
        tween = Tweens::Float(value, to, 0.25f, [this](float u) { value = u; })
                    .SetEase(Ease::InOutQuad)
                    .SetUpdate(UpdateKind::Fixed)
                    .OnComplete([this] { Leg(); });
    }
};

class TweenStorage : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::Get().Clear(); }
    void TearDown() override { TweenManager::Get().Clear(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) TweenManager::Get().Update(UpdateKind::Fixed, 0.02f);
    }
};

TEST_F(TweenStorage, ATweenPerLegAllocatesNothingInASteadyRhythm) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under the address sanitizer freed tween storage goes back to the heap on purpose";
#endif
    std::vector<Shuttle> shuttles(50);
    for (Shuttle& s : shuttles) s.Leg();
    Steps(40);  // every shuttle has turned: the storage of freed tweens is there
    const long before = testsupport::AllocationCount();
    Steps(200);
    EXPECT_EQ(testsupport::AllocationCount() - before, 0);
    EXPECT_GE(shuttles.front().legs, 18);  // they did go on turning
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 50);
}

TEST_F(TweenStorage, AHandleToAFreedTweenStaysDeadWhenItsStorageIsReused) {
    int oldCalls = 0, newCalls = 0;
    Tween old = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float) { ++oldCalls; }).SetUpdate(UpdateKind::Fixed);
    old.Kill();
    Steps(1);  // freed
    Tween next = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float) { ++newCalls; }).SetUpdate(UpdateKind::Fixed);
    Steps(2);
    EXPECT_FALSE(old.IsActive());
    old.Kill(true);  // does nothing to the new tween
    EXPECT_TRUE(next.IsActive());
    Steps(1);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 3);
}

}  // namespace
