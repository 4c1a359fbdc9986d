// The names of the messages sent to mechanisms, shared by the code that sends them and the type
// registrations that handle them, so that the two cannot drift apart.
#pragma once

namespace game::MachineryMessages {

// From the ball, to its own components and to every mechanism of the stage.
inline constexpr const char* OnBallActivate = "OnBallActivate";
inline constexpr const char* OnBallDeactivate = "OnBallDeactivate";
inline constexpr const char* OnBallDestroy = "OnBallDestroy";
// To the whole map when play starts.
inline constexpr const char* StageStart = "StageStart";

// The signals of a source (a button, a volume, a counter), see ButtonMachineryMessage.
inline constexpr const char* ButtonMachineryPush = "ButtonMachineryPush";
inline constexpr const char* ButtonMachineryOpen = "ButtonMachineryOpen";
inline constexpr const char* ButtonMachineryClose = "ButtonMachineryClose";
inline constexpr const char* ButtonMachineryIncrement = "ButtonMachineryIncrement";
inline constexpr const char* ButtonMachineryDecrement = "ButtonMachineryDecrement";
inline constexpr const char* ButtonMachinerySummator = "ButtonMachinerySummator";
inline constexpr const char* ButtonMachinerySubtracter = "ButtonMachinerySubtracter";
// Stops what a signal started (a mover, a sequence).
inline constexpr const char* ButtonMachineryStop = "ButtonMachineryStop";

// Animation events that mechanism clips call.
// The end of a springy wall's hit animation.
inline constexpr const char* OnAnimationHitFinished = "OnAnimationHitFinished";

}  // namespace game::MachineryMessages
