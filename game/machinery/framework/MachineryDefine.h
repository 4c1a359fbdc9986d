// The shared vocabulary of mechanisms: object tags, physics layers, the signal messages a source
// sends and the tables that turn them into message names.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

enum class ETagType { Untagged = 0, Ball = 1, FreeBall = 2, FreeBox = 3 };
// The object tag a tag value stands for ("Untagged", "Ball", "FreeBall", "FreeBox").
const char* TagName(ETagType tag);

enum class ELayerDefine {
    Default = 0,
    Stopper = 10,
    UserBall = 11,  // the player's balls
    FreeBall = 12,
    Skybox = 13,
    Boss = 14,
    Environ = 15,
    Article = 16,
    Bullet = 17,
};

enum class ButtonMachineryMessage {
    Push = 0,
    Open = 1,
    Close = 2,
    Increment = 3,
    Decrement = 4,
    Summator = 5,
    Subtracter = 6
};
enum class ButtonMachineryRecover { Once = 0, Switch = 1, Press = 2 };
enum class SwitchButtonState { Closed = 0, Stoped = 1, Opened = 2 };

// Names sent when a source opens (pressed, entered, became true) and when it closes, by message.
extern const std::array<const char*, 7> ButtonMachineryOpenMessageNames;
extern const std::array<const char*, 7> ButtonMachineryCloseMessageNames;
// The name for `message` on open or close; null for a value out of range.
const char* ButtonMachineryMessageName(ButtonMachineryMessage message, bool open);

// Message names mechanisms send and handle, shared so that a sender and its receiver cannot drift.
namespace MessageNames {
inline constexpr const char* Push = "ButtonMachineryPush";
inline constexpr const char* Open = "ButtonMachineryOpen";
inline constexpr const char* Close = "ButtonMachineryClose";
inline constexpr const char* Increment = "ButtonMachineryIncrement";
inline constexpr const char* Decrement = "ButtonMachineryDecrement";
inline constexpr const char* Summator = "ButtonMachinerySummator";
inline constexpr const char* Subtracter = "ButtonMachinerySubtracter";
inline constexpr const char* Stop = "ButtonMachineryStop";
}  // namespace MessageNames

// The tag and layer tests mechanisms use on what enters them.
struct MachineryTests {
    static bool IsBall(const engine::Collider* other);     // tag "Ball"
    static bool IsAnyBall(const engine::Collider* other);  // "Ball", "FreeBall" or "FreeBox"
    static bool IsPlayer(const engine::Collider* other);   // on layer UserBall (11)
    static bool IsBall(const engine::GameObject* object);
};

}  // namespace game
