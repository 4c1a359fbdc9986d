// The SQLite store: one file in write-ahead-log mode, every query a prepared statement.
#pragma once

#include <memory>
#include <string>

#include "apps/rollwork-leaderboard/ScoreStore.h"

namespace leaderboard {

class SqliteScoreStore final : public ScoreStore {
public:
    // Opens (creating when missing) the database file; answers null and logs why on a failure.
    static std::unique_ptr<SqliteScoreStore> Open(const std::string& path);
    ~SqliteScoreStore() override;

    std::vector<ScoreRow> Best(int stageId, int limit) override;
    bool Store(int stageId, const ScoreRow& row) override;

private:
    struct Statements;
    SqliteScoreStore() = default;
    std::unique_ptr<Statements> _db;
};

}  // namespace leaderboard
