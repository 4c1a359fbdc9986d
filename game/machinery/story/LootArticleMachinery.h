// LootArticleMachinery: an article lying in a part. A ball rolling over it collects it (or piece
// `index` of it); a reset of its part puts it back and takes the collection back.
#pragma once

#include <string>

#include "game/machinery/framework/UniversalMachinery.h"

namespace game {

class LootArticleMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(LootArticleMachinery)
public:
    std::string icon;  // the article's picture
    int id = 0;        // article id
    int index = 0;     // piece number, for articles collected in pieces

    bool looted() const { return _looted; }

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void ResetAsync() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // Collects the article now (also when the player is moved on to the next part).
    void OnLoot();

private:
    bool _looted = false;
};

}  // namespace game
