// One stage of the stage table ("Config/Stage"): its scene, texts, story and scoring settings.
#pragma once

#include <string>

#include "engine/scene/TypeInfo.h"
#include "game/data/IConfigInterface.h"

namespace game {

struct ChapterConfig;

struct StageConfig : IConfigInterface<int> {
    ENGINE_RECORD_TYPE(StageConfig)

    // What the time score uses for a stage played without a record.
    static constexpr int kDefaultPerfectTime = 300;
    static constexpr float kDefaultPerRemoveScore = 0.5f;

    int id = 0;
    int chapter = 0;
    std::string scene;    // the scene the stage manager loads for this stage
    int title = 0;        // text id
    int description = 0;  // text id
    std::string backgroundImage;
    bool countdown = false;
    bool skipSettle = false;
    bool disableMenu = false;
    std::string comicName;  // empty: no opening comic
    int talkID = 0;         // 0 or less: no opening talk
    int endTalk = 0;        // 0 or less: no talk after passing
    int perfectTime = 0;    // seconds
    float perRemoveScore = 0.0f;

    // Filled by the linking step: the chapter `chapter` names, or none.
    const ChapterConfig* parentChapter__ = nullptr;

    int keyValue__() const override { return id; }
};

}  // namespace game
