/*
 * Drives the tween engine by hand: a test builds tweens through the `Tweens` functions, steps the
 * shared manager with chosen time steps and compares the target's values and the callbacks run
 * with figures worked out from the elapsed time. No real clock is involved, so ten default frames
 * make one second. The manager, the world and the default ease are global state, which the fixture
 * resets around each test. The tests go from single tweens through loops, killing, callbacks and
 * update kinds to sequences, which run other tweens on a timeline of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Googletest builds a new fixture object for each test, so `log` starts empty, while the global
// state has to be reset by hand.
class Tweening : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        TweenManager::Get().Clear();
        Time::ResetAll();
        // Tests that set no ease count on this value, such as the 0.75 expected at half time for a
        // scale tween.
        Tweens::defaultEase = Ease::OutQuad;
    }
    void TearDown() override {
        // Tweens go before the world, so none is left pointing at objects that the reset removes.
        TweenManager::Get().Clear();
        World::Get().Reset();
    }
    // `n` frame updates of `dt` seconds.
    void Frames(int n, float dt = 0.1f) {
        // The steps are added up in floating point, so most checks on the result allow a small
        // tolerance.
        for (int i = 0; i < n; ++i) TweenManager::Get().Update(UpdateKind::Frame, dt);
    }
    Transform* NewTransform(const char* name = "thing") { return GameObject::Create(name)->transform(); }
    std::vector<std::string> log;
};

// The arguments are copied first, so an expression with side effects runs once, and the do-while
// makes the macro a single statement that is correct under an unbraced `if`.
#define EXPECT_VEC3_NEAR(a, b)                 \
    do {                                       \
        glm::vec3 a_ = (a), b_ = (b);          \
        EXPECT_NEAR(a_.x, b_.x, 1e-4f) << "x"; \
        EXPECT_NEAR(a_.y, b_.y, 1e-4f) << "y"; \
        EXPECT_NEAR(a_.z, b_.z, 1e-4f) << "z"; \
    } while (0)

TEST_F(Tweening, MoveRunsItsDurationThenCompletesAndIsKilled) {
    Transform* t = NewTransform();
    t->SetPosition({1, 0, 0});
    Tween tw = Tweens::Move(t, {3, 4, 0}, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnStart([&] { log.push_back("start"); })
                   .OnComplete([&] { log.push_back("complete"); })
                   .OnKill([&] { log.push_back("kill"); });
    EXPECT_TRUE(tw.IsActive());
    EXPECT_TRUE(tw.IsPlaying());
    Frames(5);
    // Halfway from (1, 0, 0) to (3, 4, 0). The start is the position the transform had, not the
    // origin.
    EXPECT_VEC3_NEAR(t->position(), glm::vec3(2, 2, 0));
    EXPECT_NEAR(tw.ElapsedPercentage(), 0.5f, 1e-5f);
    Frames(5);
    EXPECT_VEC3_NEAR(t->position(), glm::vec3(3, 4, 0));
    // Completion comes before the kill, and with auto-kill left on both happen in the update that
    // reaches the end.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    tw.Kill();  // a dead handle does nothing
    // Setters on a dead handle can still be chained, and completing it runs no callback, so the
    // log keeps its three entries.
    tw.SetEase(Ease::InBack).Complete();
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(Tweening, AxisLocalScaleRelativeAndDefaultEase) {
    Transform* parent = NewTransform("parent");
    parent->SetPosition({10, 0, 0});
    Transform* child = GameObject::Create("child", parent)->transform();
    child->SetLocalPosition({1, 2, 3});
    Tweens::LocalMoveY(child, 5.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(child, 2.0f, 1.0f);
    // With SetRelative the 2 is an offset, so the parent goes from 10 to 12 and not to 2.
    Tweens::MoveX(parent, 2.0f, 1.0f).SetRelative();
    Frames(5);
    // Only y is driven, from 2 to 5. The parent moves at the same time, but that does not touch
    // the child's local position.
    EXPECT_VEC3_NEAR(child->localPosition(), glm::vec3(1, 3.5f, 3));
    // The default ease (out-quadratic) at half time.
    EXPECT_NEAR(child->localScale().x, 1.0f + 0.75f, 1e-4f);
    EXPECT_NEAR(parent->position().x, 10.0f + 2.0f * 0.75f, 1e-4f);
    Frames(5);
    EXPECT_VEC3_NEAR(child->localPosition(), glm::vec3(1, 5, 3));
    EXPECT_VEC3_NEAR(child->localScale(), glm::vec3(2));
    EXPECT_VEC3_NEAR(parent->position(), glm::vec3(12, 0, 0));
}

TEST_F(Tweening, DelayAndZeroDuration) {
    Transform* t = NewTransform();
    int completes = 0;
    // The delay still counts for a tween of no length: it has to wait through updates at 0.1 and
    // 0.2 and lands at 0.3.
    Tweens::LocalMove(t, {0, 1, 0}, 0.0f).SetDelay(0.25f).OnComplete([&] { ++completes; });
    Tween negative = Tweens::LocalMoveX(t, 7.0f, -1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(t->localPosition().x, 7.0f);  // zero or less finishes on the next update
    EXPECT_FALSE(negative.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.0f);  // still in its delay (0.2 of 0.25)
    Frames(1);
    EXPECT_FLOAT_EQ(t->localPosition().y, 1.0f);
    EXPECT_EQ(completes, 1);

    // A delay is waited exactly: the time left over moves the tween.
    Tween d = Tweens::LocalMoveZ(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.15f);
    Frames(2);
    // Two frames make 0.2 s; 0.15 of it is delay and the other 0.05 moves z at one unit a second.
    EXPECT_NEAR(t->localPosition().z, 0.05f, 1e-5f);
    // Delay gives the time that was set, not what is left of it.
    EXPECT_FLOAT_EQ(d.Delay(), 0.15f);
}

TEST_F(Tweening, LoopsRestartYoyoIncrementalAndEndless) {
    struct Case {
        LoopType type;
        int loops;
        float at;           // seconds after start (loop length 1)
        float expected;     // local x
        int stepCompletes;  // by then
    };
    // Yoyo turns back on odd loops counted from 0: at 7.25 it is a quarter into loop 7, so x is 1
    // - 0.25 = 0.75. Incremental adds a whole distance per finished loop: at 2.5 that is 2 + 0.5.
    // Times past the last loop hold the end value, which for Yoyo is 0 after two loops and 1 after
    // three.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.5f, 0.5f, 1},     {LoopType::Restart, 3, 3.5f, 1.0f, 3},
        {LoopType::Yoyo, 2, 1.25f, 0.75f, 1},      {LoopType::Yoyo, 2, 2.5f, 0.0f, 2},
        {LoopType::Yoyo, 3, 3.5f, 1.0f, 3},        {LoopType::Incremental, 3, 2.5f, 2.5f, 2},
        {LoopType::Incremental, 3, 9.0f, 3.0f, 3}, {LoopType::Restart, -1, 7.25f, 0.25f, 7},
        {LoopType::Yoyo, -1, 7.25f, 0.75f, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at " << c.at);
        // An endless tween of the previous case would still be running, with callbacks that refer
        // to that round's `steps` and `completes`, which no longer exist.
        TweenManager::Get().Clear();
        Transform* t = NewTransform();
        int steps = 0, completes = 0;
        Tween tw = Tweens::LocalMoveX(t, 1.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .SetLoops(c.loops, c.type)
                       .OnStepComplete([&] { ++steps; })
                       .OnComplete([&] { ++completes; });
        // Adding a half rounds to the nearest frame count; a bare cast would lose a frame whenever
        // the division lands just under a whole number.
        const int frames = static_cast<int>(c.at / 0.05f + 0.5f);
        for (int i = 0; i < frames; ++i) TweenManager::Get().Update(UpdateKind::Frame, 0.05f);
        EXPECT_NEAR(t->localPosition().x, c.expected, 1e-4f);
        EXPECT_EQ(steps, c.stepCompletes);
        // An endless tween never completes, however many steps it has finished. A finite one
        // completes once, after its last loop.
        EXPECT_EQ(completes, c.loops > 0 && c.at >= c.loops ? 1 : 0);
        EXPECT_EQ(tw.IsActive(), c.loops < 0 || c.at < c.loops);
    }
    // One long step crosses several loops and runs each loop's step callback.
    TweenManager::Get().Clear();
    Transform* t = NewTransform();
    int steps = 0;
    Tweens::LocalMoveX(t, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(5).OnStepComplete([&] { ++steps; });
    // 0.35 s over loops of 0.1 s finishes three and leaves 0.05 s, half of the fourth.
    Frames(1, 0.35f);
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
}

TEST_F(Tweening, KillWithAndWithoutCompleting) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    Tween ta = Tweens::LocalMoveX(a, 10.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { log.push_back("a complete"); })
                   .OnKill([&] { log.push_back("a kill"); });
    Tween tb = Tweens::LocalMoveX(b, 10.0f, 1.0f)
                   .SetEase(Ease::Linear)
                   .OnComplete([&] { log.push_back("b complete"); })
                   .OnKill([&] { log.push_back("b kill"); });
    Frames(3);
    ta.Kill(false);
    // Kill(true) first jumps to the end value and runs the complete callback, then the kill
    // callback; Kill(false) runs the kill callback alone.
    tb.Kill(true);
    EXPECT_NEAR(a->localPosition().x, 3.0f, 1e-4f);  // stays where it was
    EXPECT_NEAR(b->localPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"a kill", "b complete", "b kill"}));
    ta.Kill(true);
    EXPECT_EQ(log.size(), 3u);

    // Kill by target; a completed tween without auto-kill still runs its kill callback when killed.
    log.clear();
    Tween kept =
        Tweens::LocalMoveY(a, 1.0f, 0.1f).SetAutoKill(false).OnKill([&] { log.push_back("kept kill"); });
    Tweens::Scale(a, 3.0f, 5.0f).OnKill([&] { log.push_back("scale kill"); });
    // The move ends after 0.1 s but stays with the manager because auto-kill is off, while the 5 s
    // scale is still running.
    Frames(2);
    EXPECT_TRUE(kept.IsActive());
    EXPECT_TRUE(kept.IsComplete());
    EXPECT_FALSE(kept.IsPlaying());
    // The count includes the finished tween that was kept. `ta` is dead already and does not add
    // to it.
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"kept kill", "scale kill"}));
}

TEST_F(Tweening, CallbacksMayKillAndCreateTweensDuringAnUpdate) {
    Transform* t = NewTransform();
    Tween second;
    int created = 0;
    // `second` is captured by reference and gets its tween below, before any update can run this
    // callback.
    Tween first = Tweens::LocalMoveX(t, 1.0f, 0.1f).OnComplete([&] {
        second.Kill();
        Tweens::LocalMoveY(t, 1.0f, 0.1f).OnComplete([&] { ++created; });
    });
    // If this ran after `first` completed, KillAll would also take the new tween and `created`
    // would stay 0. The final count of 1 therefore needs `first` to be updated first and its kill
    // of `second` to hold within the same update.
    second = Tweens::LocalMoveZ(t, 1.0f, 0.5f).OnUpdate([&] { Tweens::KillAll(); });
    Frames(1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(created, 0);
    Frames(2);
    EXPECT_EQ(created, 1);  // the tween made in a callback ran from the next update
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

// A callback may replace callbacks of its own tween (an awaitable completion does) while it runs.
TEST_F(Tweening, CallbacksMayReplaceThemselvesWhileRunning) {
    Transform* t = NewTransform();
    std::string big(100, 'x');  // captured by value: the lambda lives on the heap
    Tween tw;
    int first = 0, second = 0;
    // 0.375 and the step of 0.125 are exact in binary, so precisely three updates reach the end,
    // with no rounding to add a fourth.
    tw = Tweens::LocalMoveX(t, 1.0f, 0.375f).SetAutoKill(false).OnUpdate([&, big] {
        ++first;
        // Assigning here replaces the function that is now running. Its captures must outlive the
        // call, or the check of `big` below would read freed memory.
        tw.OnUpdate([&, big] { ++second; });
        EXPECT_EQ(big.size(), 100u);  // its captures are still there
    });
    tw.OnComplete([&, big] {
        tw.OnComplete(nullptr);
        tw.OnKill([&, big] { log.push_back("kill " + std::to_string(big.size())); });
        EXPECT_EQ(big.size(), 100u);
    });
    Frames(4, 0.125f);  // three updates move it, the fourth finds it complete
    EXPECT_EQ(first, 1);
    // The replacement takes over from the second update, so it counts the second and the third; a
    // finished tween gets no more update calls.
    EXPECT_EQ(second, 2);
    // Back at the start there is something to complete again, so Kill(true) would show a complete
    // callback that was still set.
    tw.Rewind();
    tw.Kill(true);  // completes again: the complete callback was cleared
    EXPECT_EQ(log, (std::vector<std::string>{"kill 100"}));
}

TEST_F(Tweening, ADestroyedTargetStopsTheTweenQuietly) {
    GameObject* o = GameObject::Create("doomed");
    Tween tw = Tweens::Move(o->transform(), {0, 5, 0}, 1.0f)
                   .OnComplete([&] { log.push_back("complete"); })
                   .OnKill([&] { log.push_back("kill"); });
    Frames(2);
    DestroyImmediate(o);
    LogCapture capture;
    // Two seconds is well past the tween's length, so a tween that had gone on without its target
    // would have logged "complete".
    Frames(20);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0u);

    // A getter/setter tween linked to an object stops with it too.
    GameObject* holder = GameObject::Create("holder");
    float value = 0.0f;
    // A getter and setter name no object, so SetTarget supplies the one whose destruction ends the
    // tween.
    Tween f = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetTarget(holder);
    Frames(1);
    float seen = value;
    DestroyImmediate(holder);
    Frames(3);
    EXPECT_FALSE(f.IsActive());
    // An unchanged value shows that the setter did not move it after the holder was gone.
    EXPECT_FLOAT_EQ(value, seen);
}

TEST_F(Tweening, EachUpdateKindAdvancesOnlyInItsOwnUpdateAndTimeScaleZeroFreezesScaledOnes) {
    Transform* t = NewTransform();
    Tween kinds[4];
    const UpdateKind order[] = {UpdateKind::Frame, UpdateKind::Late, UpdateKind::Fixed, UpdateKind::Unscaled};
    float values[4] = {0, 0, 0, 0};
    // The index is captured by value, since the lambdas run after the loop variable is gone;
    // `values` outlives them and is taken by reference.
    for (int i = 0; i < 4; ++i)
        kinds[i] = Tweens::To([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; },
                              1.0f, 1.0f)
                       .SetEase(Ease::Linear)
                       .SetUpdate(order[i]);
    (void)t;
    // One frame the way the main loop runs it, at a given time scale: 0.1 s of real time,
    // fixed steps of 0.05 s of scaled time.
    auto frame = [&](float timeScale) {
        // Frame and late updates get scaled time, the unscaled one always gets the real 0.1 s.
        // Fixed steps keep their size, and at scale 0 there are none.
        const float dt = 0.1f * timeScale;
        const int fixedSteps = timeScale > 0 ? 2 : 0;
        for (int s = 0; s < fixedSteps; ++s) TweenManager::Get().Update(UpdateKind::Fixed, 0.05f);
        TweenManager::Get().Update(UpdateKind::Frame, dt);
        TweenManager::Get().Update(UpdateKind::Unscaled, 0.1f);
        TweenManager::Get().Update(UpdateKind::Late, dt);
    };
    frame(1.0f);
    for (float v : values) EXPECT_NEAR(v, 0.1f, 1e-5f);
    frame(0.0f);
    frame(0.0f);
    EXPECT_NEAR(values[0], 0.1f, 1e-5f);
    EXPECT_NEAR(values[1], 0.1f, 1e-5f);
    EXPECT_NEAR(values[2], 0.1f, 1e-5f);
    // Two frozen frames add 0.1 s each for the unscaled tween alone: 0.1 + 0.2 = 0.3.
    EXPECT_NEAR(values[3], 0.3f, 1e-5f);
    // A tween can be moved to another kind; its own time scale applies on top.
    kinds[0].SetUpdate(UpdateKind::Late).SetTimeScale(2.0f);
    // It now belongs to the late update, so a frame update must leave it alone.
    TweenManager::Get().Update(UpdateKind::Frame, 0.1f);
    EXPECT_NEAR(values[0], 0.1f, 1e-5f);
    TweenManager::Get().Update(UpdateKind::Late, 0.1f);
    // 0.1 s at its own scale of 2 adds 0.2 to the 0.1 it had.
    EXPECT_NEAR(values[0], 0.3f, 1e-5f);
    // SetUpdate(true) is "ignore the time scale".
    float u = 0;
    Tweens::To([&] { return u; }, [&](float v) { u = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    TweenManager::Get().Update(UpdateKind::Unscaled, 0.5f);
    EXPECT_NEAR(u, 0.5f, 1e-5f);
}

TEST_F(Tweening, RotationsTakeTheShortWayOrTheWholeTurn) {
    Transform* t = NewTransform();
    t->SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(t->localEulerAngles().y, 0.0f, 1e-2f);  // 350 + 10: through 360, not back through 180
    Frames(5);
    EXPECT_NEAR(t->localEulerAngles().y, 10.0f, 1e-2f);

    Transform* spin = NewTransform("spin");
    Tweens::Rotate(spin, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(3);
    // FastBeyond360 keeps whole turns in the target: 0.3 of 720 is 216, whereas the short way to
    // 720 would be no turn at all.
    EXPECT_NEAR(spin->eulerAngles().y, 216.0f, 1e-2f);
    Frames(3);
    EXPECT_NEAR(spin->eulerAngles().y, 72.0f, 1e-2f);  // 432 degrees: past one full turn

    Transform* q = NewTransform("q");
    glm::quat target = QuatFromEuler({90, 0, 0});
    Tweens::LocalRotateQuaternion(q, target, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(q->localEulerAngles().x, 45.0f, 1e-2f);
    Frames(5);
    // The dot product of equal unit quaternions is 1. The negated quaternion is the same rotation
    // but gives -1, so this checks the sign as well.
    EXPECT_NEAR(glm::dot(q->localRotation(), target), 1.0f, 1e-5f);
}

TEST_F(Tweening, GetterSetterValuesColoursAndFades) {
    glm::vec4 colour(1, 0, 0, 1);
    auto get = [&] { return colour; };
    auto set = [&](glm::vec4 c) { colour = c; };
    Tweens::Color(get, set, {0, 0, 1, 1}, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(colour.r, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-5f);
    Frames(5);
    glm::vec4 label(0.2f, 0.4f, 0.6f, 1.0f);
    Tweens::Fade([&] { return label; }, [&](glm::vec4 c) { label = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(5);
    EXPECT_NEAR(label.a, 0.5f, 1e-5f);
    // Fade drives alpha alone and hands the other channels back as the getter gave them.
    EXPECT_FLOAT_EQ(label.g, 0.4f);

    std::vector<float> seen;
    Tweens::Float(10.0f, 20.0f, 0.2f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Frames(2);
    // One setter call per update and none when the tween is made. It stops the test on failure
    // because the lines below index the vector.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 15.0f, 1e-4f);
    EXPECT_NEAR(seen[1], 20.0f, 1e-4f);

    glm::vec3 v(1, 1, 1);
    Tweens::To([&] { return v; }, [&](glm::vec3 x) { v = x; }, glm::vec3(1, 2, 3), 1.0f)
        .SetRelative()
        .SetEase(Ease::Linear);
    Frames(10);
    // The relative target is added to the start: (1, 1, 1) + (1, 2, 3).
    EXPECT_VEC3_NEAR(v, glm::vec3(2, 3, 4));

    int called = 0;
    Tweens::DelayedCall(0.3f, [&] { ++called; });
    Frames(2);
    EXPECT_EQ(called, 0);
    // Looking at 0.2 s and 0.4 s keeps the check clear of rounding at 0.3 s itself.
    Frames(2);
    EXPECT_EQ(called, 1);

    // A custom curve as the ease.
    float c = 0;
    Tweens::To([&] { return c; }, [&](float x) { c = x; }, 10.0f, 1.0f)
        .SetEase(AnimationCurve({Keyframe(0, 0), Keyframe(2, 0.2f, 0, 0)}));
    Frames(10);
    // The curve is 2 long and the tween 1 s, so the curve is stretched to fit. Its last value is
    // the fraction reached: 0.2 of the way to 10 is 2, so a curve need not end at 1.
    EXPECT_NEAR(c, 2.0f, 1e-4f);
}

TEST_F(Tweening, PlayBackwardsAPausedCompletedTween) {
    Transform* board = NewTransform("board");
    int completes = 0, rewinds = 0;
    Tween turn = Tweens::LocalRotateQuaternion(board, QuatFromEuler({90, 0, 0}), 0.5f)
                     .SetEase(Ease::Linear)
                     .SetAutoKill(false)
                     .OnComplete([&] { ++completes; })
                     .OnRewind([&] { ++rewinds; });
    // 0.6 s for a tween of 0.5 s; the excess is dropped, which the angle after playing backwards
    // confirms.
    Frames(6);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(turn.IsActive());
    EXPECT_FALSE(turn.IsPlaying());
    turn.Play();  // nothing left to play forward
    EXPECT_FALSE(turn.IsPlaying());
    turn.PlayBackwards();
    EXPECT_TRUE(turn.IsPlaying());
    Frames(2);
    // 0.2 s back from the end at 0.5 leaves 0.3 s, and 0.3 / 0.5 of 90 degrees is 54.
    EXPECT_NEAR(board->localEulerAngles().x, 54.0f, 1e-2f);
    Frames(4);
    EXPECT_NEAR(glm::dot(board->localRotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f);
    // Reaching the start backwards counts as a rewind, not as a completion.
    EXPECT_EQ(rewinds, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(turn.IsPlaying());
    turn.PlayForward();
    Frames(6);
    EXPECT_EQ(completes, 2);

    // Pause, resume, restart and rewind.
    Transform* t = NewTransform();
    Tween m = Tweens::LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    m.Pause();
    Frames(3);
    EXPECT_NEAR(t->localPosition().x, 0.2f, 1e-5f);
    m.Play();
    Frames(1);
    EXPECT_NEAR(t->localPosition().x, 0.3f, 1e-5f);
    m.Restart();
    // Restart goes back to 0 and plays at once, so one frame gives 0.1.
    Frames(1);
    EXPECT_NEAR(t->localPosition().x, 0.1f, 1e-5f);
    m.Rewind();
    // Rewind writes the start value straight away, with no update in between, and leaves the tween
    // paused.
    EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-5f);
    EXPECT_FALSE(m.IsPlaying());
    m.Goto(0.75f);
    // Goto also applies its position at once, even though the tween is paused.
    EXPECT_NEAR(t->localPosition().x, 0.75f, 1e-5f);
}

TEST_F(Tweening, SequencesAppendJoinInsertAndCallbacks) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    std::vector<std::string> events;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(a, 1.0f, 1.0f).SetEase(Ease::Linear))     // 0 .. 1
        .Join(Tweens::LocalMoveY(a, 2.0f, 0.5f).SetEase(Ease::Linear))    // 0 .. 0.5
        .AppendInterval(0.5f)                                             // 1 .. 1.5
        .Append(Tweens::LocalMoveX(a, 3.0f, 1.0f).SetEase(Ease::Linear))  // 1.5 .. 2.5, starts from x = 1
        .Insert(0.5f, Tweens::LocalMoveZ(b, 4.0f, 1.0f).SetEase(Ease::Linear))  // 0.5 .. 1.5
        .InsertCallback(1.2f, [&] { events.push_back("at 1.2"); })
        .AppendCallback([&] { events.push_back("end"); });
    s.OnComplete([&] { events.push_back("complete"); });
    // Append and AppendInterval lengthen the timeline: 1 + 0.5 + 1. The joined and inserted tweens
    // end inside it, and callbacks take no time.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Frames(3);  // 0.3
    // At 0.3 s x is 0.3 of 1, and y, which lasts 0.5 s, is 0.3 / 0.5 of 2. The insert at 0.5 has
    // not begun.
    EXPECT_VEC3_NEAR(a->localPosition(), glm::vec3(0.3f, 1.2f, 0));
    EXPECT_FLOAT_EQ(b->localPosition().z, 0.0f);
    Frames(7);  // 1.0
    EXPECT_VEC3_NEAR(a->localPosition(), glm::vec3(1, 2, 0));
    EXPECT_NEAR(b->localPosition().z, 2.0f, 1e-4f);
    EXPECT_TRUE(events.empty());
    Frames(3);  // 1.3
    EXPECT_EQ(events, (std::vector<std::string>{"at 1.2"}));
    Frames(7);  // 2.0
    // 0.5 s into the last move: halfway from 1 to 3, so its start was read when the sequence
    // reached it, not when it was appended.
    EXPECT_NEAR(a->localPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(b->localPosition().z, 4.0f, 1e-4f);
    Frames(5);
    EXPECT_NEAR(a->localPosition().x, 3.0f, 1e-4f);
    // A callback at the very end of the timeline still runs, and does so before the sequence's own
    // completion.
    EXPECT_EQ(events, (std::vector<std::string>{"at 1.2", "end", "complete"}));
    EXPECT_FALSE(s.IsActive());

    // Nothing can be added once it has run; nested tweens refuse their own controls.
    Sequence late = Tweens::NewSequence();
    Tween nested = Tweens::LocalMoveX(b, 1.0f, 1.0f);
    late.Append(nested);
    EXPECT_TRUE(nested.IsNested());
    LogCapture capture;
    // Refused with the first of the two warnings counted below, since only the sequence may
    // control it.
    nested.Kill();
    EXPECT_TRUE(nested.IsActive());
    // One update is enough to close the sequence to additions; the append after it gives the
    // second warning and leaves the duration at 1.
    Frames(1);
    late.Append(Tweens::LocalMoveY(b, 1.0f, 1.0f));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
    EXPECT_FLOAT_EQ(late.Duration(), 1.0f);
    late.Kill();
    EXPECT_FALSE(nested.IsActive());
}

TEST_F(Tweening, SequenceRewindLoopsAndBackwardPlay) {
    Transform* a = NewTransform("a");
    a->SetLocalPosition({5, 0, 0});
    int callbacks = 0, stepCompletes = 0;
    Sequence s = Tweens::NewSequence();
    s.Insert(0.0f, Tweens::LocalMoveX(a, 6.0f, 1.0f).SetEase(Ease::Linear))
        .Insert(1.0f, Tweens::LocalMoveY(a, 1.0f, 1.0f).SetEase(Ease::Linear))
        .InsertCallback(0.0f, [&] { ++callbacks; });
    s.SetLoops(2, LoopType::Restart).SetAutoKill(false).OnStepComplete([&] { ++stepCompletes; });
    Frames(15);  // 1.5
    EXPECT_VEC3_NEAR(a->localPosition(), glm::vec3(6, 0.5f, 0));
    EXPECT_EQ(callbacks, 1);
    Frames(10);  // 2.5: the second loop began again from the start values
    // 2.5 s is 0.5 into the second loop of 2 s: x is halfway from 5 to 6 again, and y is back at 0
    // because its tween starts only at 1.
    EXPECT_VEC3_NEAR(a->localPosition(), glm::vec3(5.5f, 0, 0));
    // The callback at time 0 runs again as the new loop begins.
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(stepCompletes, 1);
    // 4.5 s in all, past the two loops of 2 s. With auto-kill off the handle stays usable for the
    // rewind below.
    Frames(20);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_VEC3_NEAR(a->localPosition(), glm::vec3(6, 1, 0));
    // Rewind puts everything back where it was when the sequence first reached it.
    s.Rewind();
    EXPECT_VEC3_NEAR(a->localPosition(), glm::vec3(5, 0, 0));
    EXPECT_FALSE(s.IsPlaying());
    // Played backwards from its end it runs the timeline in reverse.
    s.Complete();
    EXPECT_VEC3_NEAR(a->localPosition(), glm::vec3(6, 1, 0));
    s.PlayBackwards();
    Frames(5);
    // 0.5 s back from 4 s is 1.5 s into the second loop, the same place as in the first check.
    EXPECT_VEC3_NEAR(a->localPosition(), glm::vec3(6, 0.5f, 0));
    Frames(40);  // both loops, backwards
    EXPECT_VEC3_NEAR(a->localPosition(), glm::vec3(5, 0, 0));
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsActive());

    // A yoyo sequence runs its second loop backwards.
    Transform* y = NewTransform("y");
    Sequence yo = Tweens::NewSequence();
    yo.Append(Tweens::LocalMoveX(y, 1.0f, 1.0f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
    Frames(15);
    EXPECT_NEAR(y->localPosition().x, 0.5f, 1e-4f);
    // The second loop ends at 2 s, back at the start value, and the sequence is then killed by the
    // default auto-kill.
    Frames(10);
    EXPECT_NEAR(y->localPosition().x, 0.0f, 1e-4f);
    EXPECT_FALSE(yo.IsActive());
}

// What a screen's timeline does when told to stop at the end of its loop: the step callback
// rewinds and kills it in the middle of the update that crossed the loop's end.
TEST_F(Tweening, AStepCallbackMayRewindAndKillItsOwnTween) {
    Transform* t = NewTransform();
    bool stopAtLoopEnd = false;
    int kills = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(-1).SetAutoKill(false).OnKill([&] { ++kills; });
    s.OnStepComplete([&] {
        if (!stopAtLoopEnd) return;
        // The rewind has to come first: a kill leaves the value where it is, and a dead handle
        // would ignore the rewind.
        s.Rewind();
        s.Kill();
    });
    Frames(3);
    EXPECT_NEAR(t->localPosition().x, 0.6f, 1e-4f);  // 0.3 s into the first loop
    stopAtLoopEnd = true;
    Frames(5);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(kills, 1);
    // Any time left from the update that crossed the loop's end must not be applied after the
    // callback, or x would leave 0 again.
    EXPECT_NEAR(t->localPosition().x, 0.0f, 1e-4f);

    // Rewinding alone leaves it paused at the start, the rest of that step dropped.
    Transform* u = NewTransform("u");
    // Declared ahead of the assignment because the callback refers to `r` itself.
    Tween r;
    r = Tweens::LocalMoveX(u, 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(3).OnStepComplete([&] {
        r.Rewind();
    });
    // The third frame reaches 0.3 s and crosses the end of the first loop at 0.25. The spare 0.05
    // s would put x at 0.2 if it were still applied.
    Frames(3);
    EXPECT_TRUE(r.IsActive());
    EXPECT_FALSE(r.IsPlaying());
    EXPECT_NEAR(u->localPosition().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(r.Elapsed(), 0.0f);
}

TEST_F(Tweening, SequenceChildWithADestroyedTargetIsSkipped) {
    GameObject* doomed = GameObject::Create("doomed");
    Transform* keep = NewTransform("keep");
    bool done = false;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(doomed->transform(), 1.0f, 0.5f))
        .Append(Tweens::LocalMoveX(keep, 1.0f, 0.5f).SetEase(Ease::Linear))
        .OnComplete([&] { done = true; });
    Frames(2);
    DestroyImmediate(doomed);
    // 1.2 s in all covers both half-second moves. Unlike a lone tween, the sequence goes on past
    // the child that lost its target and still completes.
    Frames(10);
    EXPECT_TRUE(done);
    EXPECT_NEAR(keep->localPosition().x, 1.0f, 1e-4f);
}

}  // namespace
