/*
 * Keeps a BeUsed mark per tool that decides what Activate shows: the marker while no tool is
 * built, otherwise the built tool. A player's entry counts unused copies and opens the panel,
 * which works back through Preview and UseTools by list index. A preview freezes the tool's
 * bodies, and its end, a build or a reset lets them go, with a component on each object keeping
 * the state to return to. Once a tool is built, entries are ignored until a reset clears the mark.
 */
#include "game/machinery/story/ToolsChooseMachinery.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "game/ball/BallEntity.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryDefine.h"
#include "game/machinery/framework/RestoreComponents.h"
#include "game/machinery/story/LootArticleMachinery.h"
#include "game/stage/ArticleManager.h"
#include "game/stage/PartEntity.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_REGISTER(ToolsChooseMachinery, UniversalMachinery) {
    type.Field("staticBall", &ToolsChooseMachinery::staticBall);
    type.Field("wastedArticle", &ToolsChooseMachinery::wastedArticle);
    type.Field("toolsList", &ToolsChooseMachinery::toolsList);
}

namespace {
void ForSubtree(engine::GameObject* root, const std::function<void(engine::GameObject*)>& call) {
    if (!root) return;
    call(root);
    engine::Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i) ForSubtree(t->GetChild(i)->gameObject(), call);
}
}  // namespace

LootArticleMachinery* ToolsChooseMachinery::ArticleOf(const ItemListData& tool) {
    // The cast gives null both for an unset article and for a mechanism of another kind;
    // UnusedCopies counts such a tool as 0.
    return dynamic_cast<LootArticleMachinery*>(tool.Article.Get());
}

bool ToolsChooseMachinery::AnyBuilt() const {
    for (const ItemListData& tool : toolsList)
        if (tool.BeUsed) return true;
    return false;
}

int ToolsChooseMachinery::UnusedCopies(const LootArticleMachinery* article) const {
    const ArticleManager* records = StageManager::inst().articleManager();
    if (!article || !records) return 0;
    const ArticleInfomation* record = records->Find(article->id);
    // With 3 collected and 1 used, 2 are left; an article without a record counts as 0.
    return record ? record->lootCount - record->usedCount : 0;
}

void ToolsChooseMachinery::OnInit(PartManager* mgr, PartEntity* pe) {
    UniversalMachinery::OnInit(mgr, pe);
    for (ItemListData& tool : toolsList)
        if (tool.ObjectRef) tool.ObjectRef->SetActive(false);
}

void ToolsChooseMachinery::Activate() {
    UniversalMachinery::Activate();
    // Set from the marks, so a built tool shows again on activation, while a preview left standing
    // is hidden.
    for (ItemListData& tool : toolsList)
        if (tool.ObjectRef) tool.ObjectRef->SetActive(tool.BeUsed);
    if (machineryInstance) machineryInstance->SetActive(!AnyBuilt());
}

void ToolsChooseMachinery::ResetAsync() {
    UniversalMachinery::ResetAsync();
    for (ItemListData& tool : toolsList) {
        // Clears the mark but does not hide the object here; the next Activate does that and
        // brings the marker back.
        tool.BeUsed = false;
        RestoreKinematic(tool.ObjectRef.Get());
    }
    if (StageHooks::closeToolsPanel) StageHooks::closeToolsPanel();
}

void ToolsChooseMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!MachineryTests::IsPlayer(other) || !entity() || AnyBuilt() || toolsList.empty()) return;
    bool single = toolsList.size() == 1;
    int unused = 0;
    if (single) {
        unused = UnusedCopies(ArticleOf(toolsList.front()));
    } else {
        // Two tools that cost the same article count its copies twice. That does not matter, as
        // the sum is only compared with 0: one copy gives 2, none gives 0.
        for (const ItemListData& tool : toolsList) unused += UnusedCopies(ArticleOf(tool));
    }
    if (unused > 0 && StageHooks::openToolsPanel) StageHooks::openToolsPanel(this, single, staticBall);
}

void ToolsChooseMachinery::OnTriggerExit(engine::Collider* other) {
    BallEntity* ball = StageManager::inst().currentBall();
    if (!other || !ball) return;
    engine::Transform* at = other->transform();
    while (at && at != ball->transform()) at = at->parent();
    if (at && StageHooks::closeToolsPanel) StageHooks::closeToolsPanel();
}

void ToolsChooseMachinery::HoldKinematic(engine::GameObject* tool) {
    ForSubtree(tool, [](engine::GameObject* o) {
        RestoreKinematicComponent* keep = o->GetComponent<RestoreKinematicComponent>();
        // Saved only when the component is first added. A repeated preview can find the body
        // already frozen, and saving then would make the frozen state the one that is restored.
        if (!keep) {
            keep = o->AddComponent<RestoreKinematicComponent>();
            keep->Save();
        }
        if (engine::Rigidbody* body = o->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    });
}

void ToolsChooseMachinery::RestoreKinematic(engine::GameObject* tool) {
    ForSubtree(tool, [](engine::GameObject* o) {
        if (RestoreKinematicComponent* keep = o->GetComponent<RestoreKinematicComponent>()) keep->Restore();
    });
}

void ToolsChooseMachinery::Preview(int index, bool preview) {
    if (index < 0 || index >= static_cast<int>(toolsList.size())) return;
    if (preview)
        for (int i = 0; i < static_cast<int>(toolsList.size()); ++i) {
            // One preview stands at a time: the others are let go and hidden, but tools already
            // built stay as they are.
            if (i == index || toolsList[i].BeUsed) continue;
            RestoreKinematic(toolsList[i].ObjectRef.Get());
            if (toolsList[i].ObjectRef) toolsList[i].ObjectRef->SetActive(false);
        }
    engine::GameObject* tool = toolsList[index].ObjectRef.Get();
    if (!tool) return;
    if (preview) {
        HoldKinematic(tool);
        tool->SetActive(true);
    } else {
        RestoreKinematic(tool);
        tool->SetActive(false);
    }
}

bool ToolsChooseMachinery::UseTools(int index) {
    if (index < 0 || index >= static_cast<int>(toolsList.size())) return false;
    ItemListData& tool = toolsList[index];
    if (!tool.ObjectRef) return false;
    // A tool built straight from its preview is still held kinematic and would stay frozen in
    // place without this.
    RestoreKinematic(tool.ObjectRef.Get());
    tool.ObjectRef->SetActive(true);
    tool.BeUsed = true;
    if (machineryInstance) machineryInstance->SetActive(false);
    if (LootArticleMachinery* article = ArticleOf(tool))
        if (PartEntity* part = entity()) part->UseArticle(transform(), article->id, 1);
    return true;
}

void ToolsChooseMachinery::HandInArticle(PartEntity& lastPart) {
    const LootArticleMachinery* article = wastedArticle.Get();
    // With several tools and no wastedArticle set, nothing is handed in, since no single article
    // stands for the choice.
    if (!article && toolsList.size() == 1) article = ArticleOf(toolsList.front());
    if (article) lastPart.UseArticle(transform(), article->id, 1);
}

void HandInPartArticles(PartEntity& lastPart) {
    // Copied first: collecting raises events that may change the part's lists.
    std::vector<engine::Ref<BaseMachinery>> all = lastPart.machineryAll();
    // Loot goes first in a pass of its own, so that articles collected here are reported before a
    // choice uses one up. The entity test skips listed mechanisms that belong to another part.
    for (const engine::Ref<BaseMachinery>& m : all)
        if (auto* loot = dynamic_cast<LootArticleMachinery*>(m.Get()); loot && loot->entity() == &lastPart)
            loot->OnLoot();
    for (const engine::Ref<BaseMachinery>& m : all)
        if (auto* tools = dynamic_cast<ToolsChooseMachinery*>(m.Get()); tools && tools->entity() == &lastPart)
            tools->HandInArticle(lastPart);
}

}  // namespace game
