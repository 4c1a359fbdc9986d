// BulletPool: the bullets one gun has made, kept for its next shots. A bullet whose flight is over
// (put out by a hit or at the end of its life) only goes inactive, and the gun's next shot takes it
// again instead of copying the template, so a gun firing in a steady rhythm stops making objects
// once it has as many as fly at once. A reset still destroys every bullet (their BulletManger).
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class BulletPool {
public:
    // A bullet of `source` under `parent`, at the template's own local placement: an idle one of
    // the earlier shots or a new copy (which gets its BulletManger), on the Bullet layer. It is
    // inactive: the caller places it and activates it before the next Take. Null without a source.
    engine::GameObject* Take(const engine::GameObject* source, engine::Transform* parent);
    // Bullets the pool holds, flying or idle (for tests and the benchmark).
    std::size_t size() const { return _bullets.size(); }

private:
    std::vector<engine::Ref<engine::GameObject>> _bullets;
};

}  // namespace game
