// The PostgreSQL store against a throwaway cluster on 127.0.0.1: the same requests give the same
// replies, byte for byte, as with the SQLite store; servers sharing one database see each other's
// results; a lost database connection is made again; a failed connection never logs a password.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "apps/rollwork-leaderboard/PostgresScoreStore.h"
#include "apps/rollwork-leaderboard/SqliteScoreStore.h"
#include "engine/core/Log.h"
#include "tests/apps/leaderboard/LoopbackClient.h"
#include "tests/apps/leaderboard/RunningServer.h"
#include "tests/apps/leaderboard/ThrowawayPostgres.h"
#include "tests/support/TestSupport.h"

using rollwork::testing::LoopbackClient;
using rollwork::testing::RunningServer;
using rollwork::testing::ThrowawayPostgres;

namespace {

std::string Message(const std::string& text) {
    return text + std::string(1, '\0');
}

std::string Guid(int n) {
    char guid[40];
    std::snprintf(guid, sizeof guid, "00000000-0000-4000-8000-%012d", n);
    return guid;
}

std::string Store(int stage, int player, const std::string& name, double time, int score) {
    nlohmann::json content = {{"ID", stage}, {"G", Guid(player)}, {"N", name}, {"T", time}, {"R", score}};
    return Message("S1" + content.dump());
}

std::string Best(int stage) {
    return Message("R20{\"ID\":" + std::to_string(stage) + "}");
}

// Requests that exercise the ranking: ties broken by time and then by who stored first (kept
// when a player improves), worse results ignored, the 20-row limit, odd times and names.
std::vector<std::string> RequestTable() {
    std::vector<std::string> r = {
        Store(101, 1, "Ann", 80.5, 90),
        Store(101, 2, "小明", 70.25, 90),
        Store(101, 3, "Cy", 50, 75),
        Store(101, 3, "Cy", 40, 60),       // worse: ignored
        Store(101, 1, "Ann2", 99, 95),     // better: replaces name, time and score
        Store(101, 2, "小明", 70.25, 90),  // the same again: no change
        Best(101),
        Store(5, 10, "first", 30.5, 40),
        Store(5, 11, "second", 30.5, 50),
        Store(5, 12, "third", 30.5, 50),
        Store(5, 10, "first", 30.5, 50),  // now ties with the others and was stored first
        Store(5, 13, "fast", 30.25, 50),
        Best(5),
        Store(7, 20, "a\"b\\c');DROP--", static_cast<float>(59.9), 0),
        Store(7, 21, "十六个字十六个字十六个字十六个字", 1e7, -3),
        Store(7, 22, "zero", 0, 2147483647),
        Best(7),
        Best(-1),
        Best(2147483647),
    };
    for (int i = 0; i < 25; ++i) r.push_back(Store(3, 100 + i, "P" + std::to_string(i), 60 + i % 3, i / 2));
    r.push_back(Best(3));
    return r;
}

// The replies to the R20 requests of the table, through a real server over the given store.
std::vector<std::string> Replies(std::unique_ptr<leaderboard::ScoreStore> store) {
    RunningServer server(std::move(store));
    EXPECT_TRUE(server.started);
    LoopbackClient client(server.Port());
    std::vector<std::string> replies;
    for (const std::string& request : RequestTable()) {
        EXPECT_TRUE(client.Send(request));
        if (request.rfind("R20", 0) == 0) replies.push_back(client.ReadMessage());
    }
    return replies;
}

class PostgresStore : public ::testing::Test {
protected:
    static void SetUpTestSuite() { cluster = new ThrowawayPostgres(); }
    static void TearDownTestSuite() {
        delete cluster;
        cluster = nullptr;
    }
    void SetUp() override {
        if (!cluster->running()) GTEST_SKIP() << "no throwaway PostgreSQL cluster: " << cluster->problem();
    }
    static ThrowawayPostgres* cluster;
};
ThrowawayPostgres* PostgresStore::cluster = nullptr;

}  // namespace

TEST_F(PostgresStore, GivesTheSameRepliesAsSqliteToTheSameRequests) {
    testsupport::TempDir dir;
    auto sqlite = Replies(leaderboard::SqliteScoreStore::Open((dir / "board.sqlite").string()));
    auto postgres = Replies(leaderboard::PostgresScoreStore::Open(cluster->Uri()));
    ASSERT_EQ(sqlite.size(), 6u);
    EXPECT_EQ(postgres, sqlite);
    // And both are the ranking expected, not merely the same.
    EXPECT_EQ(sqlite[1], Message("RL{\"ID\":5,\"L\":["
                                 "{\"G\":\"" +
                                 Guid(13) +
                                 "\",\"N\":\"fast\",\"R\":50,\"T\":30.25},"
                                 "{\"G\":\"" +
                                 Guid(10) +
                                 "\",\"N\":\"first\",\"R\":50,\"T\":30.5},"
                                 "{\"G\":\"" +
                                 Guid(11) +
                                 "\",\"N\":\"second\",\"R\":50,\"T\":30.5},"
                                 "{\"G\":\"" +
                                 Guid(12) + "\",\"N\":\"third\",\"R\":50,\"T\":30.5}]}"));
    auto three = nlohmann::json::parse(sqlite[5].substr(2, sqlite[5].size() - 3));
    EXPECT_EQ(three["L"].size(), 20u);
    EXPECT_EQ(sqlite[3], Message("RL{\"ID\":-1,\"L\":[]}"));
}

TEST_F(PostgresStore, ServersSharingTheDatabaseSeeEachOthersResultsAndReopenTheTable) {
    auto first = leaderboard::PostgresScoreStore::Open(cluster->Uri());
    auto second = leaderboard::PostgresScoreStore::Open(cluster->Uri());  // the table exists already
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->Store(9, {Guid(1), "Ann", 90, 12.5}));
    EXPECT_TRUE(second->Store(9, {Guid(1), "Ann", 80, 10}));  // worse: the first server's stays
    EXPECT_TRUE(second->Store(9, {Guid(2), "Bo", 95, 20}));
    auto rows = first->Best(9, 20);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Bo");
    EXPECT_EQ(rows[1].score, 90);
    EXPECT_EQ(rows[1].time, 12.5);
    EXPECT_EQ(first->Describe(), "rollwork@127.0.0.1:" + std::to_string(cluster->port()) + "/postgres");
}

TEST_F(PostgresStore, ConnectsAgainWhenTheDatabaseDropsTheConnection) {
    auto store = leaderboard::PostgresScoreStore::Open(cluster->Uri());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Store(4, {Guid(1), "Ann", 10, 1}));
    // An administrator (or a database restart) ends every session of the server.
    PGconn* admin = PQconnectdb(cluster->Uri().c_str());
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    PGresult* ended = PQexec(admin,
                             "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                             " WHERE application_name = 'rollwork-leaderboard'");
    EXPECT_EQ(PQresultStatus(ended), PGRES_TUPLES_OK) << PQerrorMessage(admin);
    EXPECT_EQ(PQntuples(ended), 1);
    PQclear(ended);
    PQfinish(admin);

    engine::LogCapture log;
    auto rows = store->Best(4, 20);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Ann");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "connecting again"), 1u);
    EXPECT_TRUE(store->Store(4, {Guid(2), "Bo", 20, 1}));
}

TEST_F(PostgresStore, AFailedConnectionIsLoggedWithoutThePassword) {
    engine::LogCapture log;
    // A port nothing listens on: the cluster's own, with a database that does not exist, and a
    // closed one.
    std::string missing = "postgresql://rollwork:hunter2secret@127.0.0.1:" + std::to_string(cluster->port()) +
                          "/no_such_database";
    EXPECT_EQ(leaderboard::PostgresScoreStore::Open(missing), nullptr);
    EXPECT_EQ(leaderboard::PostgresScoreStore::Open("postgresql://rollwork:hunter2secret@127.0.0.1:1/x"),
              nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot connect to the PostgreSQL database"), 2u);
    EXPECT_FALSE(log.Contains("hunter2secret"));
    EXPECT_TRUE(log.Contains("no_such_database"));
}
