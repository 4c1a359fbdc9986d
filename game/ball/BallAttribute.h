// The physics table of the ball kinds and the helpers that map a kind to its row and template.
#pragma once

#include "game/ball/EBallType.h"

namespace game {

struct BallAttribute {
    float Drag = 0.0f;              // linear damping of the body
    float AngularDrag = 0.0f;       // angular damping
    float Mass = 0.0f;              // kg
    float Force = 0.0f;             // factor of the player's push
    float DelimitationMass = 0.0f;  // the least mass at which a body counts as this kind

    static const BallAttribute Paper;
    static const BallAttribute Wood;
    static const BallAttribute Stone;
};

struct BallTypeEx {
    // Stone and Paper their rows; anything else (Wood, None) the wooden row.
    static const BallAttribute& GetAttr(EBallType type);
    // The template name of a kind; null for None.
    static const char* GetModuleName(EBallType type);
    // The kind a body of this mass counts as (at least 7.5 stone, at least 1.0 wood, else paper).
    static EBallType TypeOfMass(float mass);
};

}  // namespace game
