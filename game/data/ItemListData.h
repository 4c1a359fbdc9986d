// One tool offered by a tool-choice mechanism: the article it costs, the object shown for it once
// built, and whether it has been used. Carried in templates as a record.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace engine {
class GameObject;
}

namespace game {

struct ItemListData {
    ENGINE_RECORD_TYPE(ItemListData)

    // The article mechanism the tool stands for; written {"ref": path, "component": "..."}.
    engine::Ref<engine::Component> Article;
    // The scene object shown for the tool; may be none.
    engine::Ref<engine::GameObject> ObjectRef;
    bool BeUsed = false;
};

}  // namespace game
