// StageAssets: makes instances of the stage's templates (balls, the stage camera) from the asset
// store by kind folder and short name.
#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct StageAssets {
    // An instance of "Stage/MachineryBase/<name>", a root of the active scene or a child of
    // `parent`; null, with an error line, when there is no such template.
    static engine::GameObject* InstantiateMachineryBase(const std::string& name,
                                                        engine::Transform* parent = nullptr);
    // An instance of "Stage/<name>".
    static engine::GameObject* InstantiateStageTemplate(const std::string& name,
                                                        engine::Transform* parent = nullptr);
};

}  // namespace game
