/*
 * Turns a ball's entry into one call on the archive with the name and value set on the mechanism.
 * It keeps no state of its own, so a further entry repeats the same call.
 */
#include "game/machinery/story/StoryBranchMachinery.h"

#include "engine/scene/TypeBuilder.h"
#include "game/data/GameArchive.h"
#include "game/data/GameConfig.h"
#include "game/machinery/framework/MachineryDefine.h"

namespace game {

ENGINE_REGISTER(StoryBranchMachinery, BaseMachinery) {
    type.Field("storyName", &StoryBranchMachinery::storyName);
    type.Field("storyValue", &StoryBranchMachinery::storyValue);
}

void StoryBranchMachinery::OnTriggerEnter(engine::Collider* other) {
    if (!MachineryTests::IsBall(other) || storyName.empty()) return;
    GameArchive::inst().ChoiceStory(storyName, storyValue, false);
}

void StoryBranchMachinery::CheckMachineryValid(MachineryReport& report) {
    // An unknown name is reported only when the config is loaded, since the table cannot be asked
    // before that.
    if (storyName.empty())
        report.Problem("storyName", "no story name");
    else if (GameConfig::inst().loaded() && !GameConfig::inst().FindStory(storyName))
        report.Problem("storyName", "no story of this name in the story table");
}

}  // namespace game
