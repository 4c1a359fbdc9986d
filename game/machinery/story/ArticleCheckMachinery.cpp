/*
 * Compares the player's remaining articles with a required list and sends the result to the target
 * mechanisms. Entry sends the success or the failure message of the chosen kind, and a failure can
 * also show a tip; exit checks again and may send a close. The check reads the records and changes
 * none, so nothing is used up here.
 */
#include "game/machinery/story/ArticleCheckMachinery.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/LanguageManager.h"
#include "game/data/StageHooks.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/machinery/story/LootArticleMachinery.h"
#include "game/stage/ArticleManager.h"
#include "game/stage/StageManager.h"

namespace game {

ENGINE_RECORD(ArticleItem) {
    type.Field("lootArticle", &ArticleItem::lootArticle);
    type.Field("count", &ArticleItem::count);
}

ENGINE_REGISTER(ArticleCheckMachinery, BaseMachinery) {
    type.Field("articleList", &ArticleCheckMachinery::articleList);
    type.Field("machineries", &ArticleCheckMachinery::machineries);
    type.Field("machineryMessage", &ArticleCheckMachinery::machineryMessage);
    type.Field("isSingleUse", &ArticleCheckMachinery::isSingleUse);
    type.Field("failureMsg", &ArticleCheckMachinery::failureMsg);
    type.Field("showTime", &ArticleCheckMachinery::showTime);
}

// An empty list passes; one entry without an article, or with no record of it, fails the whole
// check.
bool ArticleCheckMachinery::Check() const {
    const ArticleManager* records = StageManager::inst().articleManager();
    for (const ArticleItem& item : articleList) {
        if (!item.lootArticle || !records) return false;
        const ArticleInfomation* record = records->Find(item.lootArticle->id);
        // What counts is what is left: 5 looted and 3 used leave 2, enough for a count of 2 but
        // not of 3.
        if (!record || record->lootCount - record->usedCount < item.count) return false;
    }
    return true;
}

void ArticleCheckMachinery::SendToTargets(const char* message) {
    // Without a message name nothing is sent.
    if (!message) return;
    // Sent to each target object alone, not to what lies below it.
    for (const engine::Ref<BaseMachinery>& target : machineries)
        if (target)
            engine::SendMessage(target->gameObject(), message, engine::Value(),
                                engine::SendMessageOptions::RequireReceiver);
}

void ArticleCheckMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!MachineryTests::IsPlayer(other) || machineries.empty()) return;
    if (Check()) {
        SendToTargets(ButtonMachineryMessageName(machineryMessage, true));
        // Switched off after a success, not after a failure, so a failed try can be repeated;
        // ResetAsync switches it on again.
        if (isSingleUse)
            if (engine::Collider* own = gameObject()->GetComponent<engine::Collider>())
                own->SetEnabled(false);
        return;
    }
    SendToTargets(ButtonMachineryMessageName(machineryMessage, false));
    // A failureMsg of 0 or less selects the default text.
    int textId = failureMsg > 0 ? failureMsg : kCheckMachineCountFail;
    if (StageHooks::showTip) {
        StageHooks::showTip(showTime, LanguageManager::inst().GetText(textId), nullptr);
        if (StageHooks::closeTip) StageHooks::closeTip();
    }
}

// The articles are counted afresh, so a player who entered with enough and used some inside can
// still close the targets on leaving.
void ArticleCheckMachinery::OnTriggerExit(engine::Collider* other) {
    if (!MachineryTests::IsPlayer(other) || machineries.empty()) return;
    // Whatever message opens the targets, leaving without the articles closes them.
    if (!Check()) SendToTargets(MachineryMessages::ButtonMachineryClose);
}

void ArticleCheckMachinery::ResetAsync() {
    if (engine::Collider* own = gameObject()->GetComponent<engine::Collider>()) own->SetEnabled(true);
    BaseMachinery::ResetAsync();
}

void ArticleCheckMachinery::CheckMachineryValid(MachineryReport& report) {
    for (std::size_t i = 0; i < articleList.size(); ++i)
        if (!articleList[i].lootArticle)
            report.Problem("articleList/" + std::to_string(i) + "/lootArticle", "no article mechanism");
}

}  // namespace game
