/*
 * Shows its text through one of two hooks. A tip is given a callback, so its closing leads to
 * TipClosed and from there to the messages for the targets; an aside is given none, so that route
 * tells no target. Leaving the volume just asks for the close and sends nothing itself.
 */
#include "game/machinery/story/TipsMachinery.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Messages.h"
#include "engine/scene/TypeBuilder.h"
#include "game/data/LanguageManager.h"
#include "game/data/StageHooks.h"

namespace game {

ENGINE_REGISTER(TipsMachinery, BaseMachinery) {
    type.Field("languageID", &TipsMachinery::languageID);
    type.Field("once", &TipsMachinery::once);
    type.Field("fadeTime", &TipsMachinery::fadeTime);
    type.Field("disableSkip", &TipsMachinery::disableSkip);
    type.Field("messageType", &TipsMachinery::messageType);
    type.Field("notifyMachinery", &TipsMachinery::notifyMachinery);
}

void TipsMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!MachineryTests::IsBall(other) || languageID <= 0) return;
    // With `once` set only the first counted entry passes: the count is 0 then and 1 or more
    // afterwards. Entries stopped above, by the collider or the text id, are not counted.
    if (!once || _excuteCount == 0) {
        if (disableSkip) {
            if (StageHooks::showAside) StageHooks::showAside(languageID);
        } else if (StageHooks::showTip) {
            StageHooks::showTip(fadeTime, LanguageManager::inst().GetText(languageID),
                                Bound([this] { TipClosed(); }));
        }
    }
    _excuteCount += 1;
}

void TipsMachinery::OnTriggerExit(engine::Collider* other) {
    if (MachineryTests::IsBall(other) && StageHooks::closeTip) StageHooks::closeTip();
}

void TipsMachinery::TipClosed() {
    const char* message = ButtonMachineryMessageName(messageType, true);
    for (const engine::Ref<BaseMachinery>& target : notifyMachinery)
        if (target && message)
            engine::BroadcastMessage(target->gameObject(), message, engine::Value(1),
                                     engine::SendMessageOptions::RequireReceiver);
}

}  // namespace game
