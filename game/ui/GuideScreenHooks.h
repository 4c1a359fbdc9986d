// GuideScreenHooks: installs the guide screens' callbacks (the guide arrow, the boss health bar
// showing a light counter) that guides and light counters on the mechanisms floor call, and
// removes them again when the stage is left, so no mechanism opens a screen outside play.
#pragma once

namespace game {

struct GuideScreenHooks {
    static void Install();
    static void Clear();
};

}  // namespace game
