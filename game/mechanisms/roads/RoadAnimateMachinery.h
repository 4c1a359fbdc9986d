// RoadAnimateMachinery: the base of roads made of many pieces that animate as a whole. It collects
// the pieces (the direct children of each group node), orders them, and computes for each piece a
// scattered pose drawn from a seeded generator and its placed pose: the same seed gives the same
// road on every run and every attempt. Subclasses play the movement between the two.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/scene/TypeInfo.h"
#include "game/machinery/framework/BaseMachinery.h"

namespace engine {
class Transform;
}

namespace game {

// Where the pieces start: scattered (and fly into place), placed (and fly apart), or scattered
// and falling again after a stay.
enum class RoadSinkStyle : int { Restore = 0, Destroy = 1, RestoreFall = 2 };
// The order of a group's pieces: node order, by world position (axes compared in the order
// named), or by the integer part of one world coordinate (stable).
enum class RoadSortStyle : int {
    Node = 0,
    Xyz = 1,
    Xzy = 2,
    Yxz = 3,
    Yzx = 4,
    Zxy = 5,
    Zyx = 6,
    X = 7,
    Y = 8,
    Z = 9
};
// How the scatter offset is chosen: none, at random in the range, or growing along the order.
enum class RoadDestroyStyle : int { None = 0, Random = 1, Sequence = 2 };

// One group of pieces.
struct RoadGroupData {
    ENGINE_RECORD_TYPE(RoadGroupData)
    engine::Ref<engine::Transform> transform;  // its direct children are pieces
    RoadSortStyle sortStyle = RoadSortStyle::Node;
    glm::vec3 sortInverse{1.0f, 1.0f, 1.0f};  // +1 ascending, -1 descending, per axis
};

class RoadAnimateMachinery : public BaseMachinery {
    ENGINE_COMPONENT(RoadAnimateMachinery)
public:
    using SinkStyle = RoadSinkStyle;
    using SortStyle = RoadSortStyle;
    using DestroyStyle = RoadDestroyStyle;
    using GroupData = RoadGroupData;

    // The axes compared, in order, for each of Node … Zyx.
    static constexpr int SortVector3Index[7][3] = {{0, 0, 0}, {0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                                   {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    // Coordinates closer than this do not decide an order.
    static constexpr float kSortWindow = 0.00001f;

    struct PovitInfo {
        glm::vec3 position{0.0f};  // the piece's local position
        glm::vec3 offset{0.0f};    // the scatter offset
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float angle = 0.0f;  // degrees about the group node's local z
    };
    struct ElementInfo {
        glm::vec3 initPosition{0.0f};
        glm::vec3 startPosition{0.0f};
        glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 targetPosition{0.0f};
        glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 fallPosition{0.0f};
        float lerpValue = 0.0f;  // pivot progress: 0 placed, 1 scattered
        std::optional<PovitInfo> povit;
    };

    std::vector<GroupData> Roots;
    int randomSeed = 0;
    DestroyStyle P_destroyStyle = DestroyStyle::None;
    glm::vec3 MinRadius{0.0f}, MaxRadius{0.0f};
    bool RRandom = false;
    bool parentPivot = false;
    glm::vec3 MinRotate{0.0f}, MaxRotate{0.0f};  // degrees
    glm::vec2 PivotRotate{0.0f};                 // degrees, from x to y
    float DelayTime = 0.0f;
    float PerDelay = 0.2f;
    float PerTime = 1.0f;
    engine::Ease AnimationEase = engine::Ease::InOutQuad;
    float StayTime = 2.0f;
    glm::vec3 MinFall{0.0f}, MaxFall{0.0f};
    float FallTime = 4.0f;
    engine::Ease FallEase = engine::Ease::InQuad;

    virtual SinkStyle internalSinkStyle() const = 0;

    void InitPos();
    void SetStartPos();
    // The scattered pose of one piece (draws in a fixed order).
    void RandomPos(float sequenceRate, std::mt19937& random, engine::Transform* piece, glm::vec3& position,
                   glm::quat& rotation, glm::vec3& fallPosition, std::optional<PovitInfo>& povit);
    // The movement of one piece from its current pose to its target pose.
    std::pair<engine::Tween, engine::Tween> CreateRestoreTweener(engine::Transform* piece, ElementInfo& info);

    // Orders `pieces` by a group's style (insertion sort: safe with the windowed comparison).
    static void SortPieces(std::vector<engine::Transform*>& pieces, SortStyle style, glm::vec3 inverse);

    const std::vector<ElementInfo>& elementInfos() const { return _elementInfos; }
    const std::vector<engine::Ref<engine::Transform>>& children() const { return _children; }

protected:
    RoadAnimateMachinery() = default;
    // A uniform draw in [0, 1).
    static float Draw(std::mt19937& random);
    void ApplyPivot(engine::Transform* piece, const PovitInfo& povit, float progress);
    // The fall and the turn back to the scattered rotation, both `FallTime` with `FallEase`.
    void InsertFall(engine::Sequence& seq, float at, engine::Transform* piece, const ElementInfo& info);

    std::vector<ElementInfo> _elementInfos;
    std::vector<engine::Ref<engine::Transform>> _children;
};

}  // namespace game
