// ToolsChooseMachinery: offers the player tools to build from collected articles. Rolling in opens
// the tools panel (when the player holds an unused copy of some tool's article); the panel previews
// tools (shown, held kinematic) and builds one. The instance is the marker shown while no tool is
// built; a reset takes the tools back down.
#pragma once

#include <vector>

#include "game/data/ItemListData.h"
#include "game/machinery/framework/UniversalMachinery.h"

namespace game {

class LootArticleMachinery;
class PartEntity;

class ToolsChooseMachinery : public UniversalMachinery {
    ENGINE_COMPONENT(ToolsChooseMachinery)
public:
    bool staticBall = true;  // the ball is held still while the panel is up
    // The article handed in when the player moves on to the next part.
    engine::Ref<LootArticleMachinery> wastedArticle;
    std::vector<ItemListData> toolsList;

    // The article mechanism a tool costs, or null.
    static LootArticleMachinery* ArticleOf(const ItemListData& tool);
    bool AnyBuilt() const;

    void OnInit(PartManager* mgr, PartEntity* pe) override;
    void Activate() override;
    void ResetAsync() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // From the tools panel: show a tool held still (or put it back), and build one.
    void Preview(int index, bool preview);
    bool UseTools(int index);
    // Moving on to the next part uses up the article this choice stands for in the part left.
    void HandInArticle(PartEntity& lastPart);

private:
    static void HoldKinematic(engine::GameObject* tool);
    static void RestoreKinematic(engine::GameObject* tool);
    int UnusedCopies(const LootArticleMachinery* article) const;
};

// What moving on from `lastPart` does to its story mechanisms: every loot not yet collected is
// collected, and every tool choice hands in its article.
void HandInPartArticles(PartEntity& lastPart);

}  // namespace game
