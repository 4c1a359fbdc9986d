// BaseMachinery: the base of every mechanism of a stage. The part that collects a mechanism drives
// it through its lifecycle: OnInit (stage loading), Activate (play starts or resumes), OnPartEnter /
// OnPartLeave (the ball's part changes), ResetAsync (failure reset), Clear (stage left).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class PartManager;
class PartEntity;

// What a mechanism's validity check found: each problem names what it is about, relative to the
// component ("period" a field, "targets/2" an entry of a list field, "" the mechanism as a whole),
// so that a stage tool can point at the very spot in the stage file.
struct MachineryReport {
    struct Finding {
        std::string field;
        std::string what;
    };
    std::vector<Finding> findings;

    void Problem(std::string field, std::string what) {
        findings.push_back({std::move(field), std::move(what)});
    }
};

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
    // A validation hook for template tools (play never calls it): a mechanism adds to `report`
    // every breach of what it relies on (node names and child layouts, indices in range, divisors
    // that are not zero). Nothing added means valid. Called on a template's unwoken prototype.
    virtual void CheckMachineryValid(MachineryReport& report) {}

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
