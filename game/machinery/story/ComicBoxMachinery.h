// ComicBoxMachinery: shows a comic each time a player's ball enters its volume.
#pragma once

#include <string>

#include "game/machinery/framework/BaseMachinery.h"

namespace game {

class ComicBoxMachinery : public BaseMachinery {
    ENGINE_COMPONENT(ComicBoxMachinery)
public:
    std::string comicName;
    int layer = 11;  // the number of the layer "UserBall", looked up at initialisation

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
