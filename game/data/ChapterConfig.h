// One chapter of the chapter table ("Config/Chapter"): its texts, and the rules that open it.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/TypeInfo.h"
#include "game/data/IConfigInterface.h"

namespace game {

struct StageConfig;

struct ChapterConfig : IConfigInterface<int> {
    ENGINE_RECORD_TYPE(ChapterConfig)

    int id = 0;
    // The chapter that must be fully passed before this one opens; 0 or less: none.
    int dependId = 0;
    // The story choice this chapter requires, and the value it must hold; empty: none.
    std::string dependStory;
    int storyValue = 0;
    int title = 0;  // text id
    int name = 0;   // text id
    std::string backgroundImage;

    // Filled by the linking step, never read from the file. They point into GameConfig's tables,
    // which never change once loaded.
    const ChapterConfig* dependChapter__ = nullptr;
    std::vector<const StageConfig*> subStages__;  // ascending stage id

    int keyValue__() const override { return id; }
};

}  // namespace game
