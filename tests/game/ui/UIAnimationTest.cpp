// The screens' tween components on real objects: one tween from its data, groups that complete
// once, open and close sets, and sequences that stop at once or at the end of a loop.
#include <gtest/gtest.h>

#include "engine/anim/Tweens.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/ScaleAnimationButton.h"
#include "game/ui/TweenAnimation.h"
#include "game/ui/TweenExtensions.h"
#include "game/ui/TweenSequence.h"
#include "game/ui/UITweenAnimationManager.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

// Checks the tween components by building them by hand, starting them and stepping the fixture's
// virtual clock, then reading scales, alphas and callback counters. Scaling supplies most of the
// animations, each on its own object, so the tests differ mainly in who plays them: the animation
// itself, a group, an open or close set, or a sequence. Timings are chosen so that a check falls
// clearly before or after an expected end, never on it, since time advances in frames of 1/60 s.
class UIAnimationTest : public testsupport::UIFixture {
protected:
    // Makes a fresh object whose scale goes from 1 to 2 in `duration` seconds per loop. ApplyStart
    // makes StartScale the starting point, so a replay begins at 1 again whatever scale the last
    // run left.
    TweenAnimation* Scaling(const char* name, float duration, int loops = 1) {
        auto* o = engine::GameObject::Create(name);
        auto* a = o->AddComponent<TweenAnimation>();
        a->tweenData.tweenType = TweenType::Scale;
        a->tweenData.ApplyStart = true;
        a->tweenData.StartScale = glm::vec3(1.0f);
        a->tweenData.TargetScale = glm::vec3(2.0f);
        a->tweenData.Duration = duration;
        a->tweenData.LoopCount = loops;
        return a;
    }
};

TEST_F(UIAnimationTest, LoopCountZeroPlaysOnceAndCompletionIsReportedOnce) {
    TweenAnimation* a = Scaling("A", 0.5f, 0);
    int done = 0;
    a->PlayAnimation();
    // The callback is attached after the start, because it belongs to the run that PlayAnimation
    // has just begun.
    a->OnComplete([&] { ++done; });
    RunSeconds(0.25f);
    // Halfway through the 0.5 s the scale must be under way; the wide range from 1.2 to 1.8 leaves
    // room for easing.
    EXPECT_GT(a->transform()->localScale().x, 1.2f);
    EXPECT_LT(a->transform()->localScale().x, 1.8f);
    RunSeconds(1.0f);
    EXPECT_NEAR(a->transform()->localScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(done, 1);
    // The duration stays that of one loop, so a loop count of 0 is neither an empty tween nor an
    // endless one.
    EXPECT_FLOAT_EQ(a->tweener.Duration(), 0.5f);
}

TEST_F(UIAnimationTest, AGroupCompletesAfterItsLastAnimationAndOnlyOnce) {
    auto* g = engine::GameObject::Create("Group")->AddComponent<TweenAnimationGroup>();
    // Five loops of 0.1 s make this the longest member at 0.5 s, though its single loop is the
    // shortest. A group that looked only at Duration would finish with B at 0.4 s, before the
    // check at 0.45 s.
    TweenAnimation* looping = Scaling("Loop", 0.1f, 5);
    looping->tweenData.TweenLoopType = engine::LoopType::Yoyo;
    g->Animations = {engine::Ref<TweenAnimation>(Scaling("A", 0.2f)),
                     engine::Ref<TweenAnimation>(Scaling("B", 0.4f)), engine::Ref<TweenAnimation>(looping)};
    int done = 0;
    g->OnComplete = [&] { ++done; };
    g->PlayAnimation();
    RunSeconds(0.45f);
    EXPECT_EQ(done, 0);  // the looping one runs 0.5 s
    RunSeconds(0.2f);
    EXPECT_EQ(done, 1);
    g->PlayAnimation();  // played again without a new callback: nothing to call
    RunSeconds(1.0f);
    EXPECT_EQ(done, 1);
    // With OnEnd, its completion alone ends the group.
    g->OnEnd = g->Animations[0];
    // The callback was used up by the first completion, so it is set again. OnEnd is now the 0.2 s
    // animation, and the count reaches 2 by 0.25 s while B and the looping one are still running.
    g->OnComplete = [&] { ++done; };
    g->PlayAnimation();
    RunSeconds(0.25f);
    EXPECT_EQ(done, 2);
}

TEST_F(UIAnimationTest, AManagerWithoutCloseGroupsReportsTheCloseAtOnce) {
    auto* m = engine::GameObject::Create("Screen")->AddComponent<UITweenAnimationManager>();
    int closed = 0;
    m->PlayCloseAnimation();
    // With nothing to play, the callback runs inside this call. No frame passes before the check,
    // so a caller can wait for the close without a special case for screens that have no closing
    // animation.
    m->OnCloseComplete([&] { ++closed; });
    EXPECT_EQ(closed, 1);
    auto* g = m->gameObject()->AddComponent<TweenAnimationGroup>();
    g->Animations = {engine::Ref<TweenAnimation>(Scaling("A", 0.3f))};
    m->OpenAnimations = {engine::Ref<TweenAnimationGroup>(g)};
    // OnOpenEnd names the group whose completion reports the opening. It lasts 0.3 s, so the count
    // is 0 right after the start and 1 after 0.4 s.
    m->OnOpenEnd = engine::Ref<TweenAnimationGroup>(g);
    int opened = 0;
    m->PlayOpenAnimation();
    m->OnOpenComplete([&] { ++opened; });
    EXPECT_EQ(opened, 0);
    RunSeconds(0.4f);
    EXPECT_EQ(opened, 1);
}

TEST_F(UIAnimationTest, ASequenceKilledAfterItsLoopReportsOnceAndOneKilledAtOnceNever) {
    auto* s = engine::GameObject::Create("Seq")->AddComponent<TweenSequence>();
    TweenAnimation* a = Scaling("A", 0.4f);
    TweenAnimation* b = Scaling("B", 0.2f);
    // A runs from 0 to 0.4 s and B from 0.2 to 0.4 s, so one loop lasts 0.4 s and ten would last 4
    // s.
    b->tweenData.Delay = 0.2f;  // its start time on the timeline
    s->Animations = {engine::Ref<TweenAnimation>(a), engine::Ref<TweenAnimation>(b)};
    s->LoopCount = 10;
    int done = 0;
    s->Play();
    s->OnComplete([&] { ++done; });
    RunSeconds(0.25f);
    // Kill(true) lets the current loop finish. Called at 0.25 s, it has reported nothing by 0.35 s
    // and has reported once by 0.55 s; the later second shows that no further loop follows.
    s->Kill(true);
    EXPECT_EQ(done, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(done, 0);
    RunSeconds(0.2f);  // the loop ends at 0.4 s
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s->sequence.IsActive());
    EXPECT_NEAR(a->transform()->localScale().x, 1.0f, 1e-4f);  // rewound
    RunSeconds(1.0f);
    EXPECT_EQ(done, 1);

    s->Play();
    s->OnComplete([&] { ++done; });
    RunSeconds(0.1f);
    // Kill(false) stops in the middle of the first loop. The count stays at 1 from the earlier
    // run, and the scale goes back to 1 instead of staying where the tween was.
    s->Kill(false);
    RunSeconds(1.0f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(a->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(UIAnimationTest, AnAlphaTweenOnATextKeepsItsColourAndStartsAtTheStartAlpha) {
    auto* o = engine::GameObject::Create("Label");
    auto* text = o->AddComponent<engine::Text>();
    text->color = {0.2f, 0.4f, 0.6f, 1.0f};
    auto* a = o->AddComponent<TweenAnimation>();
    a->tweenData.tweenType = TweenType::Alpha;
    a->tweenData.ApplyStart = true;
    a->tweenData.StartAlpha = 0.25f;
    a->tweenData.TargetAlpha = 1.0f;
    a->tweenData.Duration = 1.0f;
    auto* s = engine::GameObject::Create("Seq")->AddComponent<TweenSequence>();
    s->Animations = {engine::Ref<TweenAnimation>(a)};
    s->Play();
    // Read before any frame runs: Play itself must apply the start alpha, or the label would show
    // at full alpha first.
    EXPECT_FLOAT_EQ(text->color.a, 0.25f);
    RunSeconds(0.5f);
    EXPECT_GT(text->color.a, 0.4f);
    EXPECT_LT(text->color.a, 0.9f);
    EXPECT_FLOAT_EQ(text->color.r, 0.2f);
    EXPECT_FLOAT_EQ(text->color.b, 0.6f);
    // A lone TweenAnimation does not fall back to a text: nothing to tween.
    EXPECT_FALSE(a->PlayAnimation());
}

TEST_F(UIAnimationTest, ABouncingButtonActsOnceAfterItsBounceAndIgnoresASecondPress) {
    auto* button = engine::GameObject::Create("Button")->AddComponent<ScaleAnimationButton>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->Submit();
    RunSeconds(0.1f);
    EXPECT_LT(button->transform()->localScale().x, 1.1f);
    // This press comes 0.1 s into the bounce. By 0.4 s the first bounce is over and exactly one
    // click has been counted, so the second press was dropped, not queued.
    button->Submit();  // inside the 0.3 s bounce
    EXPECT_EQ(clicks, 0);
    RunSeconds(0.3f);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(button->transform()->localScale().x, 1.0f, 1e-4f);
    // Without the bounce there is nothing to wait for, so Submit calls the listeners before it
    // returns.
    button->disableScale = true;
    button->Submit();
    EXPECT_EQ(clicks, 2);  // at once
}

TEST_F(UIAnimationTest, WaitingForATweenAnswersCompletedKilledOrNotRunning) {
    auto* o = engine::GameObject::Create("O");
    auto completed = TweenExtensions::CompleteDefer(engine::Tweens::Scale(o->transform(), 2.0f, 0.2f));
    engine::Tween killed = engine::Tweens::Scale(o->transform(), 3.0f, 1.0f);
    auto wasKilled = TweenExtensions::CompleteDefer(killed);
    RunSeconds(0.3f);
    // At 0.3 s the 0.2 s tween has completed and the 1 s tween is still running. No frame follows
    // the kill, so the waiting result must be settled by Kill itself, with false to tell it from a
    // completion.
    killed.Kill(false);
    ASSERT_FALSE(completed->IsPending());
    EXPECT_TRUE(completed->Value());
    ASSERT_FALSE(wasKilled->IsPending());
    EXPECT_FALSE(wasKilled->Value());
    // A default Tween stands for no running tween. Waiting for it ends at once as an error, so a
    // caller is not left pending forever.
    auto none = TweenExtensions::CompleteDefer(engine::Tween());
    EXPECT_TRUE(none->isError());
    EXPECT_EQ(none->Error(), "null or deactive");
}

}  // namespace
