// BaseMachinery: the base of every mechanism of a stage. The part that collects a mechanism drives
// it through its lifecycle: OnInit (stage loading), Activate (play starts or resumes), OnPartEnter /
// OnPartLeave (the ball's part changes), ResetAsync (failure reset), Clear (stage left).
#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace game {

class PartManager;
class PartEntity;

class BaseMachinery : public engine::Behaviour {
    ENGINE_COMPONENT(BaseMachinery)
public:
    // Order key within a part: lower initialises, activates and resets first.
    int activatePriority = 0;

    PartManager* manager() const { return _manager; }
    // The owning part; null while the mechanism is not initialised (its trigger handlers stay inert).
    PartEntity* entity() const { return _entity; }

    // Lifecycle, in slot order. Overrides call the base version unless they mean not to.
    virtual void OnInit(PartManager* mgr, PartEntity* pe);
    virtual void ResetAsync();
    virtual void Activate();
    virtual void OnPartLeave() {}
    virtual void OnPartEnter() {}
    virtual void Clear();
    // A validation hook for template tools: a complaint, or none.
    virtual std::optional<std::string> CheckMachineryValid() { return std::nullopt; }

    // A mechanism destroyed while a part owns it leaves that part's lists.
    void OnDestroy() override;

protected:
    BaseMachinery() = default;

private:
    friend class PartEntity;
    PartManager* _manager = nullptr;
    PartEntity* _entity = nullptr;
};

}  // namespace game
