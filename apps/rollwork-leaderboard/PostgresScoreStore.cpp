// Results live in one table keyed by stage and player, as in the SQLite store; the upsert keeps the
// better result atomically, so servers sharing the database never lose a better result to a race.
// A lost connection (the database restarted) is reset once per query, and the statements are
// prepared again, since they belong to the session.
#include "apps/rollwork-leaderboard/PostgresScoreStore.h"

#include <libpq-fe.h>

#include <array>
#include <charconv>
#include <cstring>

#include "engine/core/Log.h"

namespace leaderboard {

namespace {
constexpr const char* kTag = "Leaderboard";

// The identity column orders rows of the same score and time by when they were first stored,
// as SQLite's rowid does; an update of a player's row keeps it.
constexpr const char* kSchema =
    "BEGIN;"
    // Servers starting together on one database create the table one at a time.
    "SELECT pg_advisory_xact_lock(6011);"
    "CREATE TABLE IF NOT EXISTS results ("
    " stage INTEGER NOT NULL, guid TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, time DOUBLE PRECISION NOT NULL,"
    " stored BIGINT GENERATED ALWAYS AS IDENTITY, PRIMARY KEY (stage, guid));"
    "CREATE INDEX IF NOT EXISTS results_rank ON results (stage, score DESC, time ASC, stored ASC);"
    "COMMIT;";

constexpr const char* kBestName = "rollwork_best";
constexpr const char* kBest =
    "SELECT guid, name, score, time FROM results WHERE stage = $1"
    " ORDER BY score DESC, time ASC, stored ASC LIMIT $2";

constexpr const char* kStoreName = "rollwork_store";
constexpr const char* kStore =
    "INSERT INTO results AS r (stage, guid, name, score, time) VALUES ($1, $2, $3, $4, $5)"
    " ON CONFLICT (stage, guid) DO UPDATE SET name = excluded.name, score = excluded.score,"
    " time = excluded.time"
    " WHERE excluded.score > r.score OR (excluded.score = r.score AND excluded.time < r.time)";

// Parameter types (pg_type oids), so that the text parameters are never guessed at.
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;
constexpr Oid kFloat8 = 701;

std::string IntText(int value) {
    return std::to_string(value);
}

// The shortest text that reads back as the same double.
std::string DoubleText(double value) {
    std::array<char, 32> text{};
    auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? std::string(text.data(), end) : std::string("0");
}

struct Result {
    PGresult* result = nullptr;
    explicit Result(PGresult* r) : result(r) {}
    ~Result() { PQclear(result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ExecStatusType Status() const { return PQresultStatus(result); }
};

}  // namespace

struct PostgresScoreStore::Session {
    PGconn* connection = nullptr;
    ~Session() { PQfinish(connection); }

    std::string Error() const {
        std::string message = connection ? PQerrorMessage(connection) : "out of memory";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        return message;
    }

    bool Prepare() {
        Result best(PQprepare(connection, kBestName, kBest, 2, std::array<Oid, 2>{kInt4, kInt4}.data()));
        if (best.Status() != PGRES_COMMAND_OK) return false;
        Result store(PQprepare(connection, kStoreName, kStore, 5,
                               std::array<Oid, 5>{kInt4, kText, kText, kInt4, kFloat8}.data()));
        return store.Status() == PGRES_COMMAND_OK;
    }

    // Runs a prepared statement; after a lost connection, reconnects once and runs it again.
    PGresult* Run(const char* name, int count, const char* const* values) {
        PGresult* result = PQexecPrepared(connection, name, count, values, nullptr, nullptr, 0);
        ExecStatusType status = PQresultStatus(result);
        if ((status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) ||
            PQstatus(connection) == CONNECTION_OK)
            return result;
        PQclear(result);
        engine::Log::WarningF(kTag, "the database connection was lost ({}); connecting again", Error());
        PQreset(connection);
        if (PQstatus(connection) != CONNECTION_OK || !Prepare()) return nullptr;
        return PQexecPrepared(connection, name, count, values, nullptr, nullptr, 0);
    }
};

bool PostgresScoreStore::IsConnectionUri(const std::string& database) {
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

std::unique_ptr<PostgresScoreStore> PostgresScoreStore::Open(const std::string& connectionUri) {
    std::unique_ptr<PostgresScoreStore> store(new PostgresScoreStore());
    store->_session = std::make_unique<Session>();
    Session& s = *store->_session;
    // A connect time-out unless the URI sets one (later entries override earlier ones, and the
    // URI's own settings come in with "dbname"); names are UTF-8 whatever the server's default.
    const char* keywords[] = {"connect_timeout", "dbname", "client_encoding", "application_name", nullptr};
    const char* values[] = {"5", connectionUri.c_str(), "UTF8", "rollwork-leaderboard", nullptr};
    s.connection = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
    auto fail = [&](const char* what) -> std::unique_ptr<PostgresScoreStore> {
        // libpq's messages name the host and the user, never the password.
        engine::Log::ErrorF(kTag, "cannot {} the PostgreSQL database: {}", what, s.Error());
        return nullptr;
    };
    if (PQstatus(s.connection) != CONNECTION_OK) return fail("connect to");
    {
        Result notices(PQexec(s.connection, "SET client_min_messages = warning"));  // no "already exists"
        Result schema(PQexec(s.connection, kSchema));
        if (schema.Status() != PGRES_COMMAND_OK) {
            Result rollback(PQexec(s.connection, "ROLLBACK"));
            return fail("create the table of");
        }
    }
    if (!s.Prepare()) return fail("prepare the queries of");
    return store;
}

PostgresScoreStore::~PostgresScoreStore() = default;

std::string PostgresScoreStore::Describe() const {
    PGconn* c = _session->connection;
    return std::string(PQuser(c)) + "@" + PQhost(c) + ":" + PQport(c) + "/" + PQdb(c);
}

std::vector<ScoreRow> PostgresScoreStore::Best(int stageId, int limit) {
    std::string stage = IntText(stageId), count = IntText(limit);
    const char* values[] = {stage.c_str(), count.c_str()};
    Result result(_session->Run(kBestName, 2, values));
    std::vector<ScoreRow> rows;
    if (!result.result || result.Status() != PGRES_TUPLES_OK) {
        engine::Log::ErrorF(kTag, "reading the best of stage {} failed: {}", stageId, _session->Error());
        return rows;
    }
    int n = PQntuples(result.result);
    rows.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        ScoreRow row;
        row.guid = PQgetvalue(result.result, i, 0);
        row.name = PQgetvalue(result.result, i, 1);
        const char* score = PQgetvalue(result.result, i, 2);
        const char* time = PQgetvalue(result.result, i, 3);
        std::from_chars(score, score + std::strlen(score), row.score);
        std::from_chars(time, time + std::strlen(time), row.time);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool PostgresScoreStore::Store(int stageId, const ScoreRow& row) {
    std::string stage = IntText(stageId), score = IntText(row.score), time = DoubleText(row.time);
    const char* values[] = {stage.c_str(), row.guid.c_str(), row.name.c_str(), score.c_str(), time.c_str()};
    Result result(_session->Run(kStoreName, 5, values));
    if (!result.result || result.Status() != PGRES_COMMAND_OK) {
        engine::Log::ErrorF(kTag, "storing a result of stage {} failed: {}", stageId, _session->Error());
        return false;
    }
    return true;
}

}  // namespace leaderboard
