// The small vocabulary of tweens: when a tween is advanced, how its loops repeat, how rotations turn.
#pragma once

namespace engine {

// Which update of the frame advances a tween, and with which clock:
//   Frame     after the components' Update, scaled frame time
//   Late      after LateUpdate, scaled frame time
//   Fixed     in each fixed step before physics, the fixed step length
//   Unscaled  after the frame tweens, unscaled frame time (runs on while the time scale is 0)
enum class UpdateKind : int { Frame = 0, Late = 1, Fixed = 2, Unscaled = 3 };
inline constexpr int kUpdateKindCount = 4;

// Restart: each loop starts again from the start value. Yoyo: every second loop runs back.
// Incremental: each loop continues from where the last ended (the change adds up).
enum class LoopType : int { Restart = 0, Yoyo = 1, Incremental = 2 };

// How Euler rotation tweens turn. Fast: the shortest way, never beyond 360 degrees per axis.
// FastBeyond360: exactly the difference asked for (a target of 720 turns twice).
enum class RotateMode : int { Fast = 0, FastBeyond360 = 1 };

}  // namespace engine
