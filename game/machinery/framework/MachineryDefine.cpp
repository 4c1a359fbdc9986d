/*
 * Ties the enums mechanisms use to the names stage data knows them by, and answers two questions
 * for mechanisms: which message a signal sends, and what kind of object has touched them. Both
 * message tables are indexed by the numeric value of ButtonMachineryMessage, so the enum, its
 * registration and the tables must keep one order. The object tests go by tag, except the player
 * test, which goes by layer.
 */
#include "game/machinery/framework/MachineryDefine.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/MachineryMessages.h"

namespace game {

ENGINE_ENUM(ETagType, {{"Untagged", 0}, {"Ball", 1}, {"FreeBall", 2}, {"FreeBox", 3}});
ENGINE_ENUM(ELayerDefine, {{"Default", 0},
                           {"Stopper", 10},
                           {"UserBall", 11},
                           {"FreeBall", 12},
                           {"Skybox", 13},
                           {"Boss", 14},
                           {"Environ", 15},
                           {"Article", 16},
                           {"Bullet", 17}});
ENGINE_ENUM(ButtonMachineryMessage, {{"Push", 0},
                                     {"Open", 1},
                                     {"Close", 2},
                                     {"Increment", 3},
                                     {"Decrement", 4},
                                     {"Summator", 5},
                                     {"Subtracter", 6}});
ENGINE_ENUM(ButtonMachineryRecover, {{"Once", 0}, {"Switch", 1}, {"Press", 2}});
ENGINE_ENUM(SwitchButtonState, {{"Closed", 0}, {"Stoped", 1}, {"Opened", 2}});

const char* TagName(ETagType tag) {
    switch (tag) {
        case ETagType::Untagged:
            return "Untagged";
        case ETagType::Ball:
            return "Ball";
        case ETagType::FreeBall:
            return "FreeBall";
        case ETagType::FreeBox:
            return "FreeBox";
    }
    // Reached only by a value outside the enum, such as a number cast to it; it counts as
    // untagged.
    return "Untagged";
}

namespace M = MachineryMessages;
const std::array<const char*, 7> ButtonMachineryOpenMessageNames = {
    M::ButtonMachineryPush,      M::ButtonMachineryOpen,      M::ButtonMachineryClose,
    M::ButtonMachineryIncrement, M::ButtonMachineryDecrement, M::ButtonMachinerySummator,
    M::ButtonMachinerySubtracter};
// Pairs each signal with its opposite, slot by slot: Open (1) closes as Close, Increment (3) as
// Decrement. Push has no opposite and is sent both ways.
const std::array<const char*, 7> ButtonMachineryCloseMessageNames = {
    M::ButtonMachineryPush,      M::ButtonMachineryClose,     M::ButtonMachineryOpen,
    M::ButtonMachineryDecrement, M::ButtonMachineryIncrement, M::ButtonMachinerySubtracter,
    M::ButtonMachinerySummator};

// The range check comes before the lookup, as the value may be a cast number. Increment with open
// false gives i = 3 and so "ButtonMachineryDecrement"; 7 or -1 gives null, which the caller must
// expect.
const char* ButtonMachineryMessageName(ButtonMachineryMessage message, bool open) {
    int i = static_cast<int>(message);
    if (i < 0 || i >= 7) return nullptr;
    return open ? ButtonMachineryOpenMessageNames[i] : ButtonMachineryCloseMessageNames[i];
}

bool MachineryTests::IsBall(const engine::GameObject* object) {
    return object && object->CompareTag("Ball");
}

bool MachineryTests::IsBall(const engine::Collider* other) {
    return other && IsBall(other->gameObject());
}

bool MachineryTests::IsAnyBall(const engine::Collider* other) {
    if (!other) return false;
    const engine::GameObject* o = other->gameObject();
    return o->CompareTag("Ball") || o->CompareTag("FreeBall") || o->CompareTag("FreeBox");
}

// Goes by layer, not tag: an object tagged "Ball" on another layer is not the player.
bool MachineryTests::IsPlayer(const engine::Collider* other) {
    return other && other->gameObject()->layer() == static_cast<int>(ELayerDefine::UserBall);
}

}  // namespace game
