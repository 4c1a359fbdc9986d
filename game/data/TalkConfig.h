// One talk (dialogue) of the talk table ("Config/Talk"): its lines and how each is shown.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/TypeInfo.h"
#include "game/data/IConfigInterface.h"

namespace game {

struct TalkConfig : IConfigInterface<int> {
    ENGINE_RECORD_TYPE(TalkConfig)

    // The speaker box a line uses when the talk gives none for it.
    static constexpr int kDefaultTalkerType = 1;
    // A first talker type of this value makes the whole talk an aside.
    static constexpr int kAsideTalkerType = 3;

    int ID = 0;
    std::vector<int> TalkerType;  // per line
    std::vector<int> WaitTime;    // per line, seconds; 0: wait for the player
    std::vector<int> TalkList;    // text ids of the lines; the talk has as many lines

    int keyValue__() const override { return ID; }

    std::size_t LineCount() const { return TalkList.size(); }
    int TalkerTypeOf(std::size_t line) const {
        return line < TalkerType.size() ? TalkerType[line] : kDefaultTalkerType;
    }
    // 0 means the line waits for the player.
    int WaitTimeOf(std::size_t line) const { return line < WaitTime.size() ? WaitTime[line] : 0; }
    bool IsAside() const { return !TalkerType.empty() && TalkerType.front() == kAsideTalkerType; }
};

}  // namespace game
