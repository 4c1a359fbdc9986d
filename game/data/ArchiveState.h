// How the menus show a chapter or a stage, as the save archive decides it.
#pragma once

namespace game {

enum class ArchiveState : int {
    Hide = 0,     // chapter: the chapter it depends on is not passed
    Gray = 1,     // chapter: open by dependency, but its story condition does not hold
    Current = 2,  // chapter: open, not all stages passed; stage: the first one not yet passed
    Passed = 3,   // chapter: open and every stage recorded; stage: passed
};

}  // namespace game
