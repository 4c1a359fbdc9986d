// LanguageDefine: names for the text ids that code uses directly. Other texts (chapter and stage
// titles, talk lines) are named only in the language file's "Define" column.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "game/core/SingletonTemplate.h"

namespace game {

class LanguageDefine : public SingletonTemplate<LanguageDefine> {
    friend class SingletonTemplate<LanguageDefine>;

public:
    enum class Names : int {
        None = -1,
        Music = 11000,
        Sound = 11001,
        Language = 11002,
        LowQuality = 11003,
        NormalQuality = 11004,
        HighQuality = 11005,
        ChapterSelection = 11006,
        RestartGame = 11007,
        ResumeGame = 11008,
        Share = 11009,
        Achievement = 11010,
        DeathCount = 11011,
        PassTime = 11012,
        Replay = 11013,
        ReturnChapter = 11014,
        NextStage = 11015,
        NoBall = 11016,
        DeathMachine = 11017,
        DeadForBoss = 11018,
        DropDeath = 11019,
        FailureReason = 11020,
        Graphics = 11021,
        Rating = 11022,
        Failed = 11023,
        Reset = 11024,
        OK = 11025,
        Cancel = 11026,
        NoMorePrompt = 11027,
        PassTimeMinute = 11028,
        Section = 11030,
        EffectiveAfterRestart = 11031,
        Warning = 11032,
        DeathFreeBall = 11033,
        BombTimeOut = 11034,
        SaveBall2Fail = 11035,
        RankingList = 11036,
        UseItem = 11037,
        Close = 11038,
        CheckMachineCountFail = 11039,
        DeathByShooting = 11040,
        PlayerRanking = 11041,
        Name = 11042,
        Time = 11043,
        BoardRating = 11044,
        ConnectServer = 11045,
        ConnectFailed = 11046,
        UltraQuality = 11047,
        DormantCabin = 11048,
        Resolution = 11049,
        StayForRelease = 11050,
        QuitApplication = 11064,
        StageNotReady = 11070,
        StageLoadFailed = 11071,
        TapToStart = 11072,
        Loading = 11073,
        StartStage = 11074,
        Settings = 11075,
        SwitchOn = 11076,
        SwitchOff = 11077,
        FailedTitle = 11078,
        CountdownGo = 11079,
    };

    // Every named id but None, in id order, with its name: what the language file must cover.
    static const std::vector<std::pair<std::string_view, Names>>& AllNames();

private:
    LanguageDefine() = default;
};

}  // namespace game
