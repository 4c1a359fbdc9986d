/*
 * Waits for one push in a set direction. GuideStart opens the arrow screen if one is installed,
 * and its callback sets arrowAnimationComplete; without a screen GuideUpdate sets the same flag
 * from the stage's push. The base then calls GuideExit.
 */
#include "game/machinery/guides/CommonGuideMachinery.h"

#include <glm/geometric.hpp>

#include "engine/scene/TypeBuilder.h"
#include "game/machinery/guides/GuideScreens.h"
#include "game/play/IStagePlay.h"

namespace game {

ENGINE_REGISTER(CommonGuideMachinery, BaseGuideMachinery) {
    type.Field("Direction", &CommonGuideMachinery::Direction);
    type.Field("Count", &CommonGuideMachinery::Count);
    type.Field("hideFinger", &CommonGuideMachinery::hideFinger);
}

void CommonGuideMachinery::CheckMachineryValid(MachineryReport& report) {
    // Written as a negated comparison so that a NaN length is reported as well.
    if (!(glm::length(Direction) > 1e-6f)) report.Problem("Direction", "is zero: no push can follow it");
}

void CommonGuideMachinery::GuideStart(engine::Collider* collider) {
    BaseGuideMachinery::GuideStart(collider);
    arrowAnimationComplete = false;
    // Remembered for the whole run, so GuideUpdate and GuideExit keep to the choice made at the
    // start.
    screenShown = static_cast<bool>(GuideScreens::openGuideArrow);
    if (screenShown)
        GuideScreens::openGuideArrow(Count, Direction, Bound([this] { arrowAnimationComplete = true; }),
                                     hideFinger);
}

bool CommonGuideMachinery::GuideUpdate() {
    // Without the screen, the guide itself watches for the push the screen would wait for.
    if (!screenShown && IStagePlay::HasInstance() &&
        GuideScreens::PushFollows(IStagePlay::inst().forceDirection, Direction))
        arrowAnimationComplete = true;
    return arrowAnimationComplete;
}

void CommonGuideMachinery::GuideExit() {
    // Closes the arrow only when the guide is cut short; after its end callback has run, nothing
    // is closed here.
    if (screenShown && !arrowAnimationComplete && GuideScreens::closeGuideArrow)
        GuideScreens::closeGuideArrow();
    screenShown = false;
    BaseGuideMachinery::GuideExit();
}

}  // namespace game
