/*
 * Turns the children of the group nodes into one ordered list of pieces with a matching list of
 * start, target and fall poses, then supplies the tweens that play between them. InitPos fills
 * _children and _elementInfos side by side, so index i means the same piece in both. It has to run
 * while the pieces still stand where they were placed, before SetStartPos moves them.
 * CreateRestoreTweener and InsertFall work from the stored poses and draw nothing new.
 */
#include "game/mechanisms/roads/RoadAnimateMachinery.h"

#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/mechanisms/roads/ListExtensions.h"

namespace game {

using Road = RoadAnimateMachinery;

ENGINE_ENUM(RoadSinkStyle, {{"Restore", 0}, {"Destroy", 1}, {"RestoreFall", 2}});
ENGINE_ENUM(RoadSortStyle, {{"Node", 0},
                            {"Xyz", 1},
                            {"Xzy", 2},
                            {"Yxz", 3},
                            {"Yzx", 4},
                            {"Zxy", 5},
                            {"Zyx", 6},
                            {"X", 7},
                            {"Y", 8},
                            {"Z", 9}});
ENGINE_ENUM(RoadDestroyStyle, {{"None", 0}, {"Random", 1}, {"Sequence", 2}});

ENGINE_RECORD(RoadGroupData) {
    type.Field("transform", &RoadGroupData::transform);
    type.Field("sortStyle", &RoadGroupData::sortStyle);
    type.Field("sortInverse", &RoadGroupData::sortInverse);
}

ENGINE_REGISTER(RoadAnimateMachinery, BaseMachinery) {
    type.Field("Roots", &Road::Roots);
    type.Field("randomSeed", &Road::randomSeed);
    type.Field("P_destroyStyle", &Road::P_destroyStyle);
    type.Field("MinRadius", &Road::MinRadius);
    type.Field("MaxRadius", &Road::MaxRadius);
    type.Field("RRandom", &Road::RRandom);
    type.Field("parentPivot", &Road::parentPivot);
    type.Field("MinRotate", &Road::MinRotate);
    type.Field("MaxRotate", &Road::MaxRotate);
    type.Field("PivotRotate", &Road::PivotRotate);
    type.Field("DelayTime", &Road::DelayTime);
    type.Field("PerDelay", &Road::PerDelay);
    type.Field("PerTime", &Road::PerTime);
    type.Field("AnimationEase", &Road::AnimationEase);
    type.Field("StayTime", &Road::StayTime);
    type.Field("MinFall", &Road::MinFall);
    type.Field("MaxFall", &Road::MaxFall);
    type.Field("FallTime", &Road::FallTime);
    type.Field("FallEase", &Road::FallEase);
}

// A float holds any 24-bit integer exactly, so the largest result is 16777215/16777216 and
// rounding cannot push it up to 1.
float Road::Draw(std::mt19937& random) {
    // 24 bits of one draw: the same on every platform for a given seed.
    return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
}

void Road::SortPieces(std::vector<engine::Transform*>& pieces, SortStyle style, glm::vec3 inverse) {
    if (style == SortStyle::Node) return;
    // The enum's numbers matter here: Node to Zyx index SortVector3Index, and X, Y, Z minus X give
    // the axis 0, 1, 2. Reordering the enum means changing both uses.
    int s = static_cast<int>(style);
    if (s >= static_cast<int>(SortStyle::X)) {
        int axis = s - static_cast<int>(SortStyle::X);
        ListExtensions::StableSort<engine::Transform*>(
            pieces, [axis, inverse](engine::Transform* const& a, engine::Transform* const& b) {
                // Truncation goes toward zero, so 2.1 and 2.9 tie, and so do -0.5 and 0.5. Tied
                // pieces keep their node order.
                auto ia = static_cast<long long>(std::trunc(a->position()[axis]));
                auto ib = static_cast<long long>(std::trunc(b->position()[axis]));
                int c = ia < ib ? -1 : (ib < ia ? 1 : 0);
                return inverse[axis] < 0.0f ? -c : c;
            });
        return;
    }
    const int* axes = SortVector3Index[s];
    ListExtensions::StableSort<engine::Transform*>(
        pieces, [axes, inverse](engine::Transform* const& a, engine::Transform* const& b) {
            glm::vec3 pa = a->position(), pb = b->position();
            int k = 0;
            // The first two axes are skipped while they are nearly equal; the third decides
            // without a window. For Xzy, (1,5,3) and (1,2,4) tie on x, then z puts the first piece
            // ahead, and y is not looked at.
            for (; k < 2; ++k)
                if (std::fabs(pa[axes[k]] - pb[axes[k]]) >= kSortWindow) break;
            int axis = axes[k];
            float d = pa[axis] - pb[axis];
            int sign = d < 0.0f ? -1 : 1;
            return inverse[axis] < 0.0f ? -sign : sign;
        });
}

// Groups are sorted separately and appended in the order of Roots, so a later group's pieces
// follow all those of an earlier one. Unset group nodes are skipped.
void Road::InitPos() {
    _children.clear();
    _elementInfos.clear();
    for (const GroupData& group : Roots) {
        engine::Transform* root = group.transform.Get();
        if (!root) continue;
        std::vector<engine::Transform*> pieces;
        for (int i = 0; i < root->childCount(); ++i) pieces.push_back(root->GetChild(i));
        SortPieces(pieces, group.sortStyle, group.sortInverse);
        for (engine::Transform* p : pieces) _children.emplace_back(p);
    }
    // Seeding here, on each call, is what makes the poses repeatable. One generator serves all the
    // pieces, so adding, removing or reordering a piece can change the draws of those after it.
    std::mt19937 random(static_cast<std::uint32_t>(randomSeed));
    const size_t n = _children.size();
    for (size_t i = 0; i < n; ++i) {
        engine::Transform* piece = _children[i].Get();
        // Runs from 1/n to 1: four pieces get 0.25, 0.5, 0.75 and 1, so the last one reaches the
        // full MaxRadius. With no pieces the loop does not run and nothing is divided by zero.
        float rate = static_cast<float>(i + 1) / static_cast<float>(n);
        ElementInfo info;
        // This one is a world position, for distance tests against other objects; the start,
        // target and fall positions are local to the group node.
        info.initPosition = piece->position();
        glm::vec3 pos;
        glm::quat rot;
        // Destroy starts from the placed pose and moves to the scattered one; the other styles go
        // the opposite way. RandomPos only reads the piece, so its transform still holds the
        // placed pose here.
        if (internalSinkStyle() == SinkStyle::Destroy) {
            info.startPosition = piece->localPosition();
            info.startRotation = piece->localRotation();
            RandomPos(rate, random, piece, pos, rot, info.fallPosition, info.povit);
            info.targetPosition = pos;
            info.targetRotation = rot;
        } else {
            info.targetPosition = piece->localPosition();
            info.targetRotation = piece->localRotation();
            RandomPos(rate, random, piece, pos, rot, info.fallPosition, info.povit);
            info.startPosition = pos;
            info.startRotation = rot;
        }
        _elementInfos.push_back(info);
    }
}

// The number of draws depends on the settings: fall first, then offset and rotation, or angle and
// offset when pivoting. Changing the order or making a draw unconditional gives existing seeds
// different roads.
void Road::RandomPos(float sequenceRate, std::mt19937& random, engine::Transform* piece, glm::vec3& position,
                     glm::quat& rotation, glm::vec3& fallPosition, std::optional<PovitInfo>& povit) {
    const glm::vec3 local = piece->localPosition();
    const glm::quat localRotation = piece->localRotation();
    fallPosition = local;
    if (internalSinkStyle() == SinkStyle::RestoreFall)
        for (int a = 0; a < 3; ++a) fallPosition[a] += MinFall[a] + (MaxFall[a] - MinFall[a]) * Draw(random);
    auto scatterOffset = [&] {
        glm::vec3 offset(0.0f);
        if (P_destroyStyle == DestroyStyle::Sequence)
            offset = MinRadius + (MaxRadius - MinRadius) * sequenceRate;
        else if (P_destroyStyle == DestroyStyle::Random)
            for (int a = 0; a < 3; ++a)
                offset[a] = MinRadius[a] + (MaxRadius[a] - MinRadius[a]) * Draw(random);
        return offset;
    };
    if (!parentPivot) {
        position = local + scatterOffset();
        rotation = localRotation;
        if (RRandom) {
            glm::vec3 e;
            for (int a = 0; a < 3; ++a) e[a] = MinRotate[a] + (MaxRotate[a] - MinRotate[a]) * Draw(random);
            // Multiplying on the right turns the piece about its own axes, after its placed
            // rotation.
            rotation = localRotation * engine::QuatFromEuler(e);
        }
        povit.reset();
        return;
    }
    PovitInfo info;
    info.position = local;
    info.rotation = localRotation;
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    if (RRandom) {
        info.angle = PivotRotate.x + (PivotRotate.y - PivotRotate.x) * Draw(random);
        q = glm::angleAxis(glm::radians(info.angle), glm::vec3(0.0f, 0.0f, 1.0f));
    }
    info.offset = scatterOffset();
    // The piece swings about the group node's origin and is then shifted: local (2,0,0) with 90
    // degrees and offset (0,0,1) lands at (0,2,1).
    position = q * info.position + info.offset;
    rotation = q * info.rotation;
    povit = info;
}

// Pieces that no longer exist are skipped, and the double bound keeps the index valid in both
// lists.
void Road::SetStartPos() {
    for (size_t i = 0; i < _children.size() && i < _elementInfos.size(); ++i) {
        if (engine::Transform* piece = _children[i].Get()) {
            piece->SetLocalPosition(_elementInfos[i].startPosition);
            piece->SetLocalRotation(_elementInfos[i].startRotation);
        }
    }
}

// Rebuilds the pose from the placed one at every step, so errors do not add up. Progress 0 gives
// the placed pose and 1 the pose from RandomPos. Scaling the angle itself makes the piece follow
// an arc: 90 degrees at progress 0.5 is a 45 degree turn plus half the offset.
void Road::ApplyPivot(engine::Transform* piece, const PovitInfo& povit, float progress) {
    glm::quat q = glm::angleAxis(glm::radians(povit.angle * progress), glm::vec3(0.0f, 0.0f, 1.0f));
    piece->SetLocalPosition(q * povit.position + povit.offset * progress);
    piece->SetLocalRotation(q * povit.rotation);
}

// Either half of the pair can be empty, so callers must test each before inserting it. A pivoting
// piece needs position and rotation in step and gets a single tween over its progress.
std::pair<engine::Tween, engine::Tween> Road::CreateRestoreTweener(engine::Transform* piece,
                                                                   ElementInfo& info) {
    if (parentPivot && info.povit) {
        // Destroy runs progress from 0 to 1, the other styles from 1 to 0. Setting it here also
        // restarts a piece whose earlier movement was cut short.
        info.lerpValue = internalSinkStyle() == SinkStyle::Destroy ? 0.0f : 1.0f;
        // This pointer reaches into the caller's record, normally an element of _elementInfos, so
        // that vector must not be cleared or grown while the tween can still run.
        ElementInfo* stored = &info;
        engine::Ref<engine::Transform> target(piece);
        engine::Tween t = engine::Tweens::Float(info.lerpValue, 1.0f - info.lerpValue, PerTime,
                                                Bound([this, stored, target](float v) {
                                                    engine::Transform* p = target.Get();
                                                    if (!p || !stored->povit) return;
                                                    stored->lerpValue = v;
                                                    ApplyPivot(p, *stored->povit, v);
                                                }))
                              .SetEase(AnimationEase)
                              .SetTarget(piece);
        return {t, engine::Tween()};
    }
    engine::Tween move, turn;
    if (P_destroyStyle != DestroyStyle::None)
        move = engine::Tweens::LocalMove(piece, info.targetPosition, PerTime).SetEase(AnimationEase);
    if (RRandom)
        turn =
            engine::Tweens::LocalRotateQuaternion(piece, info.targetRotation, PerTime).SetEase(AnimationEase);
    return {move, turn};
}

// Both tweens start at the same time, given in seconds from the start of the sequence. The caller
// must choose it after the piece's arrival, or the fall would compete with the incoming movement.
void Road::InsertFall(engine::Sequence& seq, float at, engine::Transform* piece, const ElementInfo& info) {
    seq.Insert(at, engine::Tweens::LocalMove(piece, info.fallPosition, FallTime).SetEase(FallEase));
    seq.Insert(at,
               engine::Tweens::LocalRotateQuaternion(piece, info.startRotation, FallTime).SetEase(FallEase));
}

}  // namespace game
