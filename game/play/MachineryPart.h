// MachineryPart: what a mechanism asks of the part that owns it. The part (PartEntity) lives on
// the stage floor, above the mechanisms' framework, so the stage floor installs these calls when
// its library loads; until then they are empty.
#pragma once

namespace game {

class BaseMachinery;
class PartEntity;

struct MachineryPart {
    // Takes the mechanism out of its part's lists (it is being destroyed).
    static void (*RemoveMachinery)(PartEntity& part, BaseMachinery* machinery);
    // Adds the mechanism to its part's reset list when it is not there.
    static void (*ForceReset)(PartEntity& part, BaseMachinery* machinery);
};

}  // namespace game
