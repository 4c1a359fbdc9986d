/*
 * Checks object references, the typed Value and log capture. A Ref follows an object's id without
 * owning the object: the tests create and delete the targets themselves, and the Ref then reads as
 * null.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {
namespace {

struct Thing : Object {
    int n = 3;
};
struct Other : Object {};

TEST(Ref, ReadsNullOnceTargetIsGoneEvenWhenTheSlotIsReused) {
    auto* a = new Thing;
    Ref<Thing> ra(a);
    EXPECT_TRUE(ra);
    EXPECT_EQ(ra->n, 3);
    delete a;
    EXPECT_FALSE(ra);
    EXPECT_TRUE(ra == nullptr);
    auto* b = new Thing;  // takes the freed slot with a new generation
    // Equal indexes show that the slot really was reused, so the next check proves that the index
    // alone does not bring ra back to life.
    EXPECT_EQ(b->GetObjectId().index, ra.Id().index);
    EXPECT_FALSE(ra);
    delete b;
}

TEST(Ref, CastsAndComparesByTarget) {
    Thing t;
    Ref<Object> base(&t);
    EXPECT_TRUE(base.As<Thing>());
    EXPECT_FALSE(base.As<Other>());
    Ref<Thing> again(&t);
    EXPECT_TRUE(base == again);
    // Null refs compare equal even when their types are unrelated.
    EXPECT_TRUE(Ref<Thing>() == Ref<Other>());
}

TEST(Value, KeepsTypeAndDefaultsOnMismatch) {
    Value v(Mask{0x5});
    EXPECT_EQ(v.Type(), ValueType::Mask);
    EXPECT_EQ(v.AsMask().bits, 5u);
    // Asking for another type answers zero; the mask's bits, 5, are not converted.
    EXPECT_EQ(v.AsInt(), 0);
    EXPECT_TRUE(Value().IsNone());
    Thing t;
    EXPECT_EQ(Value(&t).AsObjectOf<Thing>(), &t);
}

TEST(Log, CaptureSeesLinesByLevel) {
    LogCapture capture;
    Log::Warning("test", "first");
    Log::ErrorF("test", "second {}", 2);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error, "second 2"), 1u);
    EXPECT_FALSE(capture.Contains("third"));
}

}  // namespace
}  // namespace engine
