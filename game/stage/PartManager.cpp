/*
 * Builds the parts of a stage from the map's children and runs stage-wide operations over them.
 * InitAsync does this in two stretches: parts, links and the current part before its wait, dead
 * areas and the end point after it. The current part is the checkpoint that resets apply to, and
 * its `arrived` flag decides whether snapshots include it. Calls into parts can end the stage, so
 * a lifetime token is tested before members are read again.
 */
#include "game/stage/PartManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/StageSetting.h"
#include "game/stage/DeadCheck.h"
#include "game/stage/EndPointEntity.h"
#include "game/stage/PartEntity.h"

namespace game {

PartManager::PartManager(engine::Transform* mapRoot)
    : _mapRoot(mapRoot), _mapObj(mapRoot ? mapRoot->gameObject() : nullptr) {}

// Defined here because the header only declares PartEntity, and destroying the unique_ptr list
// needs the full type.
PartManager::~PartManager() = default;

engine::Routine PartManager::InitAsync() {
    engine::Transform* root = _mapRoot.Get();
    if (root) {
        std::vector<engine::Transform*> children = root->children();
        for (engine::Transform* child : children) {
            const std::string& name = child->gameObject()->name();
            if (name.rfind(StageSetting::PartStartName, 0) == 0)
                _partList.push_back(std::make_unique<PartEntity>(child->gameObject(), this));
            else if (name == StageSetting::SkyboxNodeName)
                child->gameObject()->SetActive(true);
        }
    }
    // Linked only once the list is complete, and before any OnInit runs, so mechanisms can already
    // see the neighbours. With three parts the middle one gets both links, the first has no prev
    // and the last no next.
    for (std::size_t i = 0; i < _partList.size(); ++i) {
        _partList[i]->prev = i > 0 ? _partList[i - 1].get() : nullptr;
        _partList[i]->next = i + 1 < _partList.size() ? _partList[i + 1].get() : nullptr;
    }
    for (auto& part : _partList) {
        part->OnInit();
        // Merged after the part's OnInit, so that articles registered during it are counted in the
        // stage's totals.
        _articleManager.MergeExist(part->articleManager());
    }
    if (!_partList.empty()) {
        _currentPart = _partList.front().get();
        _currentPart->arrived = true;
    }

    // Taken before the wait, since afterwards the manager's members may be gone. Until the wait
    // ends there are no dead areas and no end point, and Activate or a reset simply passes over
    // them.
    std::weak_ptr<int> alive = _lifetime;
    co_await engine::WaitForEndOfFrame{};
    if (alive.expired()) co_return;

    // Read again because the map may have been destroyed during the wait, which would leave the
    // earlier pointer dangling.
    root = _mapRoot.Get();
    if (!root) co_return;
    if (engine::Transform* dead = root->Find(StageSetting::DeadAreaRootName)) {
        dead->SetParent(nullptr, true);
        for (DeadCheck* d : dead->gameObject()->GetComponentsInChildren<DeadCheck>(false))
            _deadAreaList.emplace_back(d);
    }
    if (engine::Transform* end = root->Find(StageSetting::EndPoint))
        _endPoint = end->gameObject()->GetComponentInChildren<EndPointEntity>(false);
}

EndPointEntity* PartManager::endPoint() const {
    return _endPoint.Get();
}

std::vector<DeadCheck*> PartManager::deadAreas() const {
    std::vector<DeadCheck*> out;
    for (auto& d : _deadAreaList)
        if (d) out.push_back(d.Get());
    return out;
}

bool PartManager::Contains(const PartEntity* entity) const {
    for (auto& p : _partList)
        if (p.get() == entity) return true;
    return false;
}

// The operations that call out (into mechanisms, dead areas, the end point) check after each call
// that the manager still exists: a call may end the stage, which destroys it.

void PartManager::ResetCurrentPartAsync() {
    std::weak_ptr<int> alive = _lifetime;
    // The stage's totals give back the part's bookings before its mechanisms are reset, so those
    // start from the corrected counts.
    if (_currentPart) _articleManager.RemoveLoot(_currentPart->articleManager());
    for (DeadCheck* d : deadAreas()) d->Reset();
    if (auto* e = _endPoint.Get()) e->Reset();
    if (!alive.expired() && _currentPart) _currentPart->ResetAsync();
}

void PartManager::Activate(bool allPart) {
    std::weak_ptr<int> alive = _lifetime;
    // The current part is activated in this loop as well; the call after it then returns early,
    // because the part is already active.
    if (allPart)
        for (std::size_t i = 0; !alive.expired() && i < _partList.size(); ++i) _partList[i]->Activate();
    if (alive.expired()) return;
    if (_currentPart) _currentPart->Activate();
    if (alive.expired()) return;
    if (auto* e = _endPoint.Get()) e->Activate();
    if (alive.expired()) return;
    for (DeadCheck* d : deadAreas()) d->Activate();
}

// Moves only the checkpoint; resetting or activating the new part is left to the caller. On the
// last part it returns false and changes nothing.
bool PartManager::MoveToNextPart() {
    if (!_currentPart || !_currentPart->next) return false;
    _currentPart = _currentPart->next;
    _currentPart->arrived = true;
    return true;
}

// Contains compares addresses without reading through the pointer, so an entity of another stage
// is refused. Parts jumped over are not marked: going from the first part to the third leaves the
// second with `arrived` false.
bool PartManager::MoveToPart(PartEntity* entity) {
    if (!entity || entity == _currentPart || !Contains(entity)) return false;
    _currentPart = entity;
    _currentPart->arrived = true;
    return true;
}

// Parts the ball has not reached yet are left out. LoadSnapshot uses the same test, but with the
// flags as they stand when it is called.
void PartManager::SaveSnapshot() {
    std::weak_ptr<int> alive = _lifetime;
    for (std::size_t i = 0; !alive.expired() && i < _partList.size(); ++i)
        if (_partList[i]->arrived) _partList[i]->SaveSnapshot();
}

void PartManager::LoadSnapshot() {
    std::weak_ptr<int> alive = _lifetime;
    for (std::size_t i = 0; !alive.expired() && i < _partList.size(); ++i)
        if (_partList[i]->arrived) _partList[i]->LoadSnapshot();
}

void PartManager::BoardcastMessageToMachinery(const std::string& methodName, const engine::Value& parameter,
                                              engine::SendMessageOptions options) {
    // By index, re-reading the size: a handler that clears the stage empties the list and ends this;
    // one that destroys the manager ends it before the next read of the list.
    std::weak_ptr<int> alive = _lifetime;
    for (std::size_t i = 0; !alive.expired() && i < _partList.size(); ++i)
        _partList[i]->BoardcastMessageToMachinery(methodName, parameter, options);
}

// The parts are cleared while the list still owns them, and emptying the list then frees them.
// _currentPart pointed into that list, so it must be nulled as well.
void PartManager::Clear() {
    _articleManager.Clear();
    for (DeadCheck* d : deadAreas()) d->Clear();
    _deadAreaList.clear();
    if (auto* e = _endPoint.Get()) e->Clear();
    _endPoint = nullptr;
    for (auto& p : _partList) p->Clear();
    _partList.clear();
    _currentPart = nullptr;
    if (engine::GameObject* map = _mapObj.Get()) {
        map->SetActive(false);
        engine::Destroy(map);
    }
    _mapObj = nullptr;
    _mapRoot = nullptr;
}

}  // namespace game
