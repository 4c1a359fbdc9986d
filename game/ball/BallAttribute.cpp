/*
 * Holds the constant physics rows of the three ball kinds and the lookups from kind to row, kind
 * to template name, and mass to kind.
 */
#include "game/ball/BallAttribute.h"

#include "engine/scene/TypeBuilder.h"
#include "game/data/StageSetting.h"

namespace game {

ENGINE_ENUM(EBallType, {{"None", 0}, {"Wood", 1}, {"Stone", 2}, {"Paper", 3}});

// Values follow the field order of the struct: stone has drag 0.4, angular drag 0.1, mass 10, push
// 45 and threshold 7.5.
const BallAttribute BallAttribute::Paper{1.5f, 1.5f, 0.15f, 3.5f, 0.1f};
const BallAttribute BallAttribute::Wood{0.9f, 0.2f, 1.9f, 20.0f, 1.0f};
const BallAttribute BallAttribute::Stone{0.4f, 0.1f, 10.0f, 45.0f, 7.5f};

const BallAttribute& BallTypeEx::GetAttr(EBallType type) {
    switch (type) {
        case EBallType::Stone:
            return BallAttribute::Stone;
        case EBallType::Paper:
            return BallAttribute::Paper;
        default:
            return BallAttribute::Wood;
    }
}

const char* BallTypeEx::GetModuleName(EBallType type) {
    switch (type) {
        case EBallType::Wood:
            return StageSetting::WoodBallAsset;
        case EBallType::Stone:
            return StageSetting::StoneBallAsset;
        case EBallType::Paper:
            return StageSetting::PaperBallAsset;
        default:
            return nullptr;
    }
}

// The heaviest threshold is tested first, since a stone also passes the wooden one: 10 gives
// Stone, 1.9 Wood, 0.15 Paper.
EBallType BallTypeEx::TypeOfMass(float mass) {
    if (mass >= BallAttribute::Stone.DelimitationMass) return EBallType::Stone;
    if (mass >= BallAttribute::Wood.DelimitationMass) return EBallType::Wood;
    return EBallType::Paper;
}

}  // namespace game
