// GravityKeeper: remembers the world gravity that gravity switches have to give back. A turned
// gravity is undone when the stage is left (the project's gravity returns) and when a part is reset
// (the gravity the ball had when it reached that checkpoint returns), so it never leaks into a
// retry or into the next stage.
#pragma once

#include <glm/vec3.hpp>

namespace game {

class PartEntity;

class GravityKeeper {
public:
    // Called before a switch changes the gravity: the first change after the checkpoint moved
    // records the gravity the ball arrived with.
    static void BeforeChange();
    // A reset of the current part: the checkpoint's gravity comes back.
    static void OnPartReset();
    // The stage is left: the project's gravity comes back and the record is dropped.
    static void RestoreProject();
    // The project's gravity: the settings file's, else the engine's default.
    static glm::vec3 ProjectGravity();

private:
    static PartEntity* _checkpointPart;  // identity only; cleared when the stage is left
    static glm::vec3 _checkpointGravity;
    static bool _changed;
};

}  // namespace game
