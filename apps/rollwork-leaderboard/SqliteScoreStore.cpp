// Results live in one table keyed by stage and player; the upsert keeps the better of the stored
// and the new result, so a worse result never replaces a better one whatever order they come in.
#include "apps/rollwork-leaderboard/SqliteScoreStore.h"

#include <sqlite3.h>

#include "engine/core/Log.h"

namespace leaderboard {

namespace {
// Keeps one SQLite connection and two statements that Open compiles once. Best and Store each bind
// their values, step the statement, then reset it and clear its bindings so that the next call
// finds it ready. Open has to create the table before preparing, because SQLite resolves table
// names when it compiles a statement. The connection is opened without SQLite's own mutex and the
// statements are shared between calls, so a store may be used by only one thread at a time.
constexpr const char* kTag = "Leaderboard";

// The index follows the ranking of kBest, and SQLite ends each index entry with the rowid, so the
// best rows can be read in order without a sort.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS results ("
    " stage INTEGER NOT NULL, guid TEXT NOT NULL, name TEXT NOT NULL,"
    " score INTEGER NOT NULL, time REAL NOT NULL, PRIMARY KEY (stage, guid));"
    "CREATE INDEX IF NOT EXISTS results_rank ON results (stage, score DESC, time ASC);";

// The rowid settles ties of score and time; an upsert that updates a row keeps its rowid.
constexpr const char* kBest =
    "SELECT guid, name, score, time FROM results WHERE stage = ?1"
    " ORDER BY score DESC, time ASC, rowid ASC LIMIT ?2;";

// With 50 points in 12.5 s stored, 50 in 11 s replaces the row, while 50 in 12.5 s or 40 in 3 s
// leaves it whole, name included. Leaving it is no error, so Store still answers true.
constexpr const char* kStore =
    "INSERT INTO results (stage, guid, name, score, time) VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT (stage, guid) DO UPDATE SET name = excluded.name, score = excluded.score,"
    " time = excluded.time"
    " WHERE excluded.score > results.score"
    " OR (excluded.score = results.score AND excluded.time < results.time);";
}  // namespace

struct SqliteScoreStore::Statements {
    sqlite3* db = nullptr;
    sqlite3_stmt* best = nullptr;
    sqlite3_stmt* store = nullptr;
    // Statements go first, because sqlite3_close refuses while any are unfinalized. All three
    // calls accept null, so this also cleans up after an Open that stopped halfway.
    ~Statements() {
        sqlite3_finalize(best);
        sqlite3_finalize(store);
        sqlite3_close(db);  // a WAL database checkpoints on its last close
    }
};

std::unique_ptr<SqliteScoreStore> SqliteScoreStore::Open(const std::string& path) {
    std::unique_ptr<SqliteScoreStore> store(new SqliteScoreStore());
    store->_db = std::make_unique<Statements>();
    Statements& s = *store->_db;
    // The message is read before the return destroys the store and closes the connection. SQLite
    // leaves a handle even after a failed open, except when it could not allocate one, hence the
    // null test.
    auto fail = [&](const char* what) -> std::unique_ptr<SqliteScoreStore> {
        engine::Log::ErrorF(kTag, "cannot {} the database {}: {}", what, path,
                            s.db ? sqlite3_errmsg(s.db) : "out of memory");
        return nullptr;
    };
    if (sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        return fail("open");
    // Set before the first statement, so that a lock held by another process is waited for up to 2
    // seconds instead of failing at once.
    sqlite3_busy_timeout(s.db, 2000);
    // In WAL mode readers and the writer do not block each other; with NORMAL a power cut may lose
    // the latest commits but does not corrupt the database.
    if (sqlite3_exec(s.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        return fail("set up the journal of");
    if (sqlite3_exec(s.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("create the tables of");
    if (sqlite3_prepare_v3(s.db, kBest, -1, SQLITE_PREPARE_PERSISTENT, &s.best, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(s.db, kStore, -1, SQLITE_PREPARE_PERSISTENT, &s.store, nullptr) != SQLITE_OK)
        return fail("prepare the queries of");
    return store;
}

SqliteScoreStore::~SqliteScoreStore() = default;

std::vector<ScoreRow> SqliteScoreStore::Best(int stageId, int limit) {
    sqlite3_stmt* q = _db->best;
    std::vector<ScoreRow> rows;
    sqlite3_bind_int(q, 1, stageId);
    sqlite3_bind_int(q, 2, limit);
    int step;
    while ((step = sqlite3_step(q)) == SQLITE_ROW) {
        ScoreRow row;
        // Copied into the row at once, since SQLite's text pointer lasts only until the next step
        // or reset. The columns are NOT NULL, so a stored row has text here.
        row.guid = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        row.name = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
        row.score = sqlite3_column_int(q, 2);
        row.time = sqlite3_column_double(q, 3);
        rows.push_back(std::move(row));
    }
    // The loop also ends on an error, perhaps after some rows; these are dropped so that a failure
    // gives an empty list, not a short one.
    if (step != SQLITE_DONE) {
        engine::Log::ErrorF(kTag, "reading the best of stage {} failed: {}", stageId,
                            sqlite3_errmsg(_db->db));
        rows.clear();
    }
    // Done on failure as well, after the error text was read: it ends the statement's read
    // transaction and lets the next call bind again.
    sqlite3_reset(q);
    sqlite3_clear_bindings(q);
    return rows;
}

bool SqliteScoreStore::Store(int stageId, const ScoreRow& row) {
    sqlite3_stmt* q = _db->store;
    sqlite3_bind_int(q, 1, stageId);
    sqlite3_bind_text(q, 2, row.guid.data(), static_cast<int>(row.guid.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(q, 3, row.name.data(), static_cast<int>(row.name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(q, 4, row.score);
    sqlite3_bind_double(q, 5, row.time);
    // One step runs the whole upsert, as it returns no rows. Its status is kept in a local because
    // the answer is given after the reset.
    int step = sqlite3_step(q);
    if (step != SQLITE_DONE)
        engine::Log::ErrorF(kTag, "storing a result of stage {} failed: {}", stageId,
                            sqlite3_errmsg(_db->db));
    sqlite3_reset(q);
    sqlite3_clear_bindings(q);
    return step == SQLITE_DONE;
}

}  // namespace leaderboard
