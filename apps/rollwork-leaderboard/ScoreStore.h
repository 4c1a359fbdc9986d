// ScoreStore: where the leaderboard server keeps results, behind one small interface so that the
// server does not care which database holds them. One row per player and stage, the best kept.
#pragma once

#include <string>
#include <vector>

namespace leaderboard {

struct ScoreRow {
    std::string guid;
    std::string name;
    int score = 0;
    double time = 0;  // seconds
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;
    // The best `limit` rows of a stage: score descending, then time ascending, then first stored.
    // Empty on a failure, which is logged.
    virtual std::vector<ScoreRow> Best(int stageId, int limit) = 0;
    // Stores a result unless the player already holds a better one on that stage (a higher score,
    // or the same score in less time). Answers false on a failure, which is logged.
    virtual bool Store(int stageId, const ScoreRow& row) = 0;
};

}  // namespace leaderboard
