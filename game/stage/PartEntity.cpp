/*
 * Gathers the mechanisms below one part's node and passes lifecycle calls, signals and snapshots
 * on to them. OnInit must run first: it fills the lists that the other operations walk. Mechanism
 * code may change these lists or even destroy the part during a call, so the loops run over
 * copies, and the lifecycle and signal loops also watch a lifetime token. Article bookings go to
 * the part's own set and to the parent's.
 */
#include "game/stage/PartEntity.h"

#include <algorithm>
#include <deque>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/StageSetting.h"
#include "game/machinery/framework/BallExchangerBase.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "game/stage/PartManager.h"
#include "game/stage/StartPointEntity.h"

namespace game {

namespace {
// With a start position of 0, rfind can only match at the very beginning, so this is a prefix test
// that does not scan the rest of the string.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Lower priorities come first. The sort is stable, so equal priorities keep the order in which
// they were found: priorities 2, 0, 0 become 0, 0, 2 with the two zeros in their old order. An
// empty reference counts as 0.
template <class T>
void SortByPriority(std::vector<engine::Ref<T>>& list) {
    std::stable_sort(list.begin(), list.end(), [](const engine::Ref<T>& a, const engine::Ref<T>& b) {
        int pa = a ? a->activatePriority : 0;
        int pb = b ? b->activatePriority : 0;
        return pa < pb;
    });
}
}  // namespace

PartEntity::PartEntity(engine::GameObject* rootGo, PartManager* parent) : _rootGo(rootGo), _parent(parent) {}

PartEntity::~PartEntity() {
    // Mechanisms outliving their part (a stage torn down without Exit) must not call back into it.
    for (auto& m : _machineryAll)
        if (BaseMachinery* b = m.Get(); b && b->_entity == this) {
            b->_entity = nullptr;
            b->_manager = nullptr;
        }
}

StartPointEntity* PartEntity::startEntity() const {
    return _startEntity.Get();
}

void PartEntity::OnInit() {
    engine::GameObject* root = _rootGo.Get();
    if (!root) return;
    if (engine::Transform* sp = root->transform()->Find(StageSetting::PartStartPointName)) {
        _startEntity = sp->gameObject()->GetComponentInChildren<StartPointEntity>();
        if (auto* s = _startEntity.Get()) s->parent = this;
    }
    if (!_startEntity) engine::Log::ErrorF("PartEntity", "part '{}' has no start point", root->name());

    CollectMachinery(root->transform());
    SortByPriority(_machineryAll);
    // OnInit of a mechanism may call ForceReset or RemoveMachinery, which change the member lists,
    // so the loop needs its own copy. It is taken after the sort so that the mechanisms are
    // initialised in priority order.
    std::vector<engine::Ref<BaseMachinery>> order = _machineryAll;
    for (auto& ref : order) {
        BaseMachinery* m = ref.Get();
        if (!m) continue;
        if (auto* exchanger = dynamic_cast<BallExchangerBase*>(m)) _ballBarrel.emplace_back(exchanger);
        m->OnInit(_parent, this);
    }
    SortByPriority(_ballBarrel);
    // Sorted only now, so that mechanisms added through ForceReset during the loop above also get
    // their place by priority.
    SortByPriority(_machineryReset);
}

// Nodes with the pattern prefix are only containers and are searched recursively. Under the two
// mechanism nodes the whole subtree is taken, and children with other names are skipped.
// Mechanisms under the keep node go into _machineryAll alone, so they are activated and signalled
// but not reset, unless ForceReset adds them.
void PartEntity::CollectMachinery(engine::Transform* node) {
    std::vector<engine::Transform*> children = node->children();
    for (engine::Transform* child : children) {
        const std::string& name = child->gameObject()->name();
        if (StartsWith(name, StageSetting::PatternNodeName)) {
            CollectMachinery(child);
        } else if (name == StageSetting::MachineryNodeName || name == StageSetting::KeepMachineryNodeName) {
            bool reset = name == StageSetting::MachineryNodeName;
            for (BaseMachinery* m : child->gameObject()->GetComponentsInChildren<BaseMachinery>(false)) {
                _machineryAll.emplace_back(m);
                if (reset) _machineryReset.emplace_back(m);
            }
        }
    }
}

void PartEntity::ForceReset(BaseMachinery* machinery) {
    if (!machinery) return;
    for (auto& m : _machineryReset)
        if (m.Get() == machinery) return;
    // Appended at the end: after OnInit the list is not sorted again, so a late addition is reset
    // last whatever its priority.
    _machineryReset.emplace_back(machinery);
}

// References whose object no longer exists are dropped on the same pass.
void PartEntity::RemoveMachinery(BaseMachinery* machinery) {
    auto drop = [machinery](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [machinery](const auto& r) {
                                      return static_cast<const void*>(r.Get()) ==
                                                 static_cast<const void*>(machinery) ||
                                             !r;
                                  }),
                   list.end());
    };
    drop(_machineryAll);
    drop(_machineryReset);
    // The exchanger pointer is converted to its BaseMachinery base before comparing, because the
    // two addresses can differ if the class has several bases.
    _ballBarrel.erase(std::remove_if(_ballBarrel.begin(), _ballBarrel.end(),
                                     [machinery](const auto& r) {
                                         return !r || static_cast<BaseMachinery*>(r.Get()) == machinery;
                                     }),
                      _ballBarrel.end());
}

// A part without a start point yields the origin, which a caller can't tell from a real start at
// (0, 0, 0).
glm::vec3 PartEntity::GetStartPosition() const {
    StartPointEntity* s = _startEntity.Get();
    return s ? s->startPoint() : glm::vec3(0.0f);
}

std::vector<BaseMachinery*> PartEntity::Owned(const std::vector<engine::Ref<BaseMachinery>>& list) const {
    std::vector<BaseMachinery*> out;
    out.reserve(list.size());
    for (const auto& r : list)
        if (BaseMachinery* m = r.Get(); m && m->entity() == this) out.push_back(m);
    return out;
}

// Ownership is tested just before each call, so a mechanism that an earlier call removed from the
// part is skipped. The weak token is a local, so it can still be read after the part is gone. The
// expiry test has to stay at the top of the loop, ahead of any further work for this part.
template <typename Call>
void PartEntity::ForEachOwned(const std::vector<engine::Ref<BaseMachinery>>& list, Call call) {
    std::vector<engine::Ref<BaseMachinery>> copy = list;  // a call may change the lists
    std::weak_ptr<int> alive = _lifetime;
    for (auto& r : copy) {
        if (alive.expired()) return;  // a call ended the stage and destroyed this part
        if (BaseMachinery* m = r.Get(); m && m->entity() == this) call(m);
    }
}

void PartEntity::ResetAsync() {
    // Lowered first so that the next Activate gets past its early return.
    _isActived = false;
    ForEachOwned(_machineryReset, [](BaseMachinery* m) { m->ResetAsync(); });
}

void PartEntity::Activate() {
    if (_isActived) return;
    // Set before the calls, so a mechanism that calls Activate on the part again returns at once
    // instead of starting a second round.
    _isActived = true;
    ForEachOwned(_machineryAll, [](BaseMachinery* m) { m->Activate(); });
}

void PartEntity::OnPartLeave() {
    ForEachOwned(_machineryAll, [](BaseMachinery* m) { m->OnPartLeave(); });
}

void PartEntity::OnPartEnter() {
    ForEachOwned(_machineryAll, [](BaseMachinery* m) { m->OnPartEnter(); });
}

namespace {
// The signal goes through a copy of the mechanism list (a handler may add or remove mechanisms).
// The copies are reused so that a signal allocates nothing; a handler may signal again, so each
// nesting depth has its own.
class MachineryListCopy {
public:
    // Depth is both the index of the next free copy and the number of signals under way. The first
    // signal takes copy 0 and raises the depth to 1; a signal sent from its handler finds one copy
    // for depth 1, adds copy 1 and uses that. Later signals at either depth find their copy ready.
    explicit MachineryListCopy(const std::vector<engine::Ref<BaseMachinery>>& list) {
        if (Pool().size() <= Depth()) Pool().emplace_back();
        _copy = &Pool()[Depth()++];
        _copy->assign(list.begin(), list.end());
    }
    ~MachineryListCopy() {
        // Clearing releases the references but keeps the vector's capacity for the next signal.
        // The object must live on the stack, so that nested copies end in reverse order and the
        // depth stays right.
        _copy->clear();
        --Depth();
    }
    const std::vector<engine::Ref<BaseMachinery>>& items() const { return *_copy; }

private:
    static std::deque<std::vector<engine::Ref<BaseMachinery>>>& Pool() {
        // Appending to a deque does not move its elements, so an outer signal can go on reading
        // its copy while a nested one adds another. A vector could relocate them and leave _copy
        // dangling.
        static std::deque<std::vector<engine::Ref<BaseMachinery>>> pool;  // stable addresses
        return pool;
    }
    static std::size_t& Depth() {
        static std::size_t depth = 0;
        return depth;
    }
    std::vector<engine::Ref<BaseMachinery>>* _copy;
};
}  // namespace

void PartEntity::BoardcastMessageToMachinery(const std::string& methodName, const engine::Value& parameter,
                                             engine::SendMessageOptions options) {
    // The copy lives in static storage, not in the part, so the loop can still step through it
    // after a handler has destroyed the part.
    MachineryListCopy copy(_machineryAll);
    // A handler may end the stage, which destroys this part: the loop then stops without touching it.
    std::weak_ptr<int> alive = _lifetime;
    for (const auto& r : copy.items()) {
        if (alive.expired()) return;
        if (BaseMachinery* m = r.Get(); m && m->entity() == this)
            engine::BroadcastMessage(m->gameObject(), methodName, parameter, options);
    }
}

// After the copy is made the loop reads no members, so a call that changes _ballBarrel does not
// disturb it. Exchangers that no longer exist are skipped.
void PartEntity::SaveSnapshot() {
    std::vector<engine::Ref<BallExchangerBase>> copy = _ballBarrel;
    for (auto& r : copy)
        if (auto* e = r.Get()) e->SaveSnapshot();
}

void PartEntity::LoadSnapshot() {
    std::vector<engine::Ref<BallExchangerBase>> copy = _ballBarrel;
    for (auto& r : copy)
        if (auto* e = r.Get()) e->LoadSnapshot();
}

void PartEntity::Clear() {
    _rootGo = nullptr;
    prev = nullptr;
    next = nullptr;
    _startEntity = nullptr;
    _articleManager.Clear();
    _machineryReset.clear();
    // The list is moved out first, so a mechanism that calls RemoveMachinery while being cleared
    // works on an empty member list and not on the one being walked. A moved-from vector has no
    // guaranteed content, hence the explicit clear.
    std::vector<engine::Ref<BaseMachinery>> copy = std::move(_machineryAll);
    _machineryAll.clear();
    for (auto& r : copy)
        if (BaseMachinery* m = r.Get(); m && m->entity() == this) {
            m->Clear();
            // The part drops the mechanism's back-pointers itself: an override of Clear that skips
            // the base must not leave it pointing at a part about to be freed.
            m->DetachFromPart();
        }
    _ballBarrel.clear();
}

void PartEntity::LootArticle(engine::Transform* target, int articleId, int indexDebris) {
    _articleManager.Loot(target, articleId, indexDebris);
    if (_parent) _parent->articleManager().Loot(target, articleId, indexDebris);
}

void PartEntity::UseArticle(engine::Transform* target, int articleId, int count) {
    _articleManager.UseCount(target, articleId, 1);
    if (_parent) _parent->articleManager().UseCount(target, articleId, count);
}

// Returns whether the requirement is met, and books the use only if it is. A requirement with
// article id 0 asks for nothing: it returns true and books nothing. The check reads the stage's
// set, so articles collected in other parts count too. With count 3 three objects are used; with
// count 0 and debris 4 it is piece 4.
bool PartEntity::UseArticle(engine::Transform* target, const ArticleUseConditional& conditional) {
    if (!conditional.isValid()) return true;
    if (!_parent || !conditional.Check(_parent->articleManager())) return false;
    ArticleManager& stage = _parent->articleManager();
    if (conditional.count <= 0) {
        _articleManager.UseDebris(target, conditional.articleId, conditional.debris);
        stage.UseDebris(target, conditional.articleId, conditional.debris);
    } else {
        _articleManager.UseCount(target, conditional.articleId, conditional.count);
        stage.UseCount(target, conditional.articleId, conditional.count);
    }
    return true;
}

}  // namespace game
