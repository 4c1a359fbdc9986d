// The PostgreSQL store, for when several servers share one database: a libpq connection whose
// queries are statements prepared once per session, giving the same answers as the SQLite store.
#pragma once

#include <memory>
#include <string>

#include "apps/rollwork-leaderboard/ScoreStore.h"

namespace leaderboard {

class PostgresScoreStore final : public ScoreStore {
public:
    // Whether --db names a PostgreSQL database ("postgresql://..." or "postgres://...").
    static bool IsConnectionUri(const std::string& database);
    // Connects (a connection URI, as libpq reads it), creates the table when missing and prepares
    // the queries; answers null and logs why on a failure.
    static std::unique_ptr<PostgresScoreStore> Open(const std::string& connectionUri);
    ~PostgresScoreStore() override;

    std::vector<ScoreRow> Best(int stageId, int limit) override;
    bool Store(int stageId, const ScoreRow& row) override;

    // "user@host:port/database", never the password: what log lines may show.
    std::string Describe() const;

private:
    struct Session;
    PostgresScoreStore() = default;
    std::unique_ptr<Session> _session;
};

}  // namespace leaderboard
