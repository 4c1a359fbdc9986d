// The leaderboard server over real sockets on 127.0.0.1: the requests byte for byte, ranking and
// keeping the best, results surviving a restart, and hostile peers cut off while others are served.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "apps/rollwork-leaderboard/LeaderboardServer.h"
#include "apps/rollwork-leaderboard/SqliteScoreStore.h"
#include "engine/core/Log.h"
#include "tests/apps/leaderboard/LoopbackClient.h"
#include "tests/apps/leaderboard/RunningServer.h"
#include "tests/support/TestSupport.h"

using rollwork::testing::LoopbackClient;
using rollwork::testing::RunningServer;

namespace {

constexpr const char* kGuidA = "0123abcd-0000-4000-8000-00000000000a";
constexpr const char* kGuidB = "0123abcd-0000-4000-8000-00000000000b";
constexpr const char* kGuidC = "0123abcd-0000-4000-8000-00000000000c";

std::string Message(const std::string& text) {
    // The zero byte ends a message. It is added as a one-character string because appending the
    // literal "\0" would add nothing.
    return text + std::string(1, '\0');
}

std::string StoreRequest(int stage, const std::string& guid, const std::string& name, double time,
                         int score) {
    // The name goes in without escaping, so a case can smuggle in a JSON escape such as \t. The
    // time passes through the JSON library, which writes 50 as 50.0.
    return Message("S1{\"ID\":" + std::to_string(stage) + ",\"G\":\"" + guid + "\",\"N\":\"" + name +
                   "\",\"T\":" + nlohmann::json(time).dump() + ",\"R\":" + std::to_string(score) + "}");
}

// Each call opens the store from the path, so a second server on the same file sees what the first
// one kept. The time-out is in seconds.
RunningServer SqliteServer(const std::filesystem::path& database, double timeout = 0.5) {
    return RunningServer(leaderboard::SqliteScoreStore::Open(database.string()), timeout);
}

// Sends requests on one connection and answers the reply to the last one (an R20).
std::string Ask(int port, const std::vector<std::string>& requests) {
    LoopbackClient client(port);
    for (const std::string& r : requests)
        if (!client.Send(r)) return "(cut off)";
    return client.ReadMessage();
}

}  // namespace

TEST(LeaderboardServer, AnswersTheBestOfAStageByteForByteKeepingEachPlayersBest) {
    testsupport::TempDir dir;
    auto server = SqliteServer(dir / "board.sqlite");
    ASSERT_TRUE(server.started);
    {
        // All stores share one connection, so the server takes them in this order before the R20.
        LoopbackClient client(server.Port());
        ASSERT_TRUE(client.Send(StoreRequest(101, kGuidA, "Ann", 80.5, 90)));
        ASSERT_TRUE(client.Send(StoreRequest(101, kGuidB, "小明", 70.25, 90)));  // same score, faster
        ASSERT_TRUE(client.Send(StoreRequest(101, kGuidC, "Cy", 50, 75)));
        ASSERT_TRUE(client.Send(StoreRequest(101, kGuidC, "Cy", 40, 60)));    // worse: kept 75
        ASSERT_TRUE(client.Send(StoreRequest(101, kGuidA, "Ann2", 99, 95)));  // better: replaces
        ASSERT_TRUE(client.Send(StoreRequest(102, kGuidA, "Ann", 10, 100)));  // another stage
        // Stores need no reply; an "R20" on the same connection is answered after them.
        ASSERT_TRUE(client.Send(Message("R20{\"ID\":101}")));
        // The kept scores 95, 90 and 75 come in falling order. Ann's better score brings its new
        // name and its slower time of 99 with it, while Cy keeps the time 50 of the score 75, not
        // the faster 40. The 100 from stage 102 does not appear.
        EXPECT_EQ(
            client.ReadMessage(),
            Message("RL{\"ID\":101,\"L\":["
                    "{\"G\":\"0123abcd-0000-4000-8000-00000000000a\",\"N\":\"Ann2\",\"R\":95,\"T\":99.0},"
                    "{\"G\":\"0123abcd-0000-4000-8000-00000000000b\",\"N\":\"小明\",\"R\":90,\"T\":70.25},"
                    "{\"G\":\"0123abcd-0000-4000-8000-00000000000c\",\"N\":\"Cy\",\"R\":75,\"T\":50.0}]}"));
    }
    // A stage without results is answered with an empty list, not with a cut connection.
    EXPECT_EQ(Ask(server.Port(), {Message("R20{\"ID\":7}")}), Message("RL{\"ID\":7,\"L\":[]}"));
}

TEST(LeaderboardServer, AnswersAtMostTwentyAndKeepsResultsAcrossARestart) {
    testsupport::TempDir dir;
    {
        // The inner block ends this server before the next one opens the same database, which
        // makes it a real restart.
        auto server = SqliteServer(dir / "board.sqlite");
        LoopbackClient client(server.Port());
        for (int i = 0; i < 25; ++i) {
            char guid[40];
            // The fixed part has 24 characters and the number 12, so the text and its terminator
            // take 37 of the 40 bytes. Each player gets a GUID of their own; otherwise the results
            // would merge into one best.
            std::snprintf(guid, sizeof guid, "00000000-0000-4000-8000-%012d", i);
            ASSERT_TRUE(client.Send(StoreRequest(3, guid, "P" + std::to_string(i), 60, i)));
        }
        ASSERT_EQ(client.Send(Message("R20{\"ID\":3}")), true);
        ASSERT_FALSE(client.ReadMessage().empty());  // every store before it is done
    }
    auto again = SqliteServer(dir / "board.sqlite");
    auto reply = Ask(again.Port(), {Message("R20{\"ID\":3}")});
    ASSERT_GT(reply.size(), 3u);
    // Drops the leading "RL" and the final zero byte, three bytes in all, to leave plain JSON. The
    // length check above keeps the subtraction from wrapping.
    auto list = nlohmann::json::parse(reply.substr(2, reply.size() - 3));
    ASSERT_EQ(list["L"].size(), 20u);
    // Scores run from 0 to 24, so the best twenty are 24 down to 5, and position 19 holds 24 - 19
    // = 5.
    EXPECT_EQ(list["L"][0]["R"], 24);
    EXPECT_EQ(list["L"][19]["R"], 5);
}

TEST(LeaderboardServer, CutsOffABadRequestWithALogLineAndServesTheNextClient) {
    testsupport::TempDir dir;
    auto server = SqliteServer(dir / "board.sqlite");
    struct Case {
        std::string bytes;
        // Text that the warning must contain, so each request is seen to fail for its own reason
        // and not for another.
        std::string why;
    };
    // Each case breaks one rule and leaves the rest valid. The large ID does not fit in 32 bits,
    // the byte 0xff can never occur in UTF-8, the long name has 17 characters, and the one with \t
    // turns into a real tab once the JSON is parsed.
    const std::vector<Case> cases = {
        {Message("HELLO"), "unknown command"},
        {Message("R20"), "not JSON"},
        {Message("R20[1]"), "not a JSON object"},
        {Message("R20{\"ID\":\"101\"}"), "\"ID\""},
        {Message("R20{\"ID\":1.5}"), "\"ID\""},
        {Message("R20{\"ID\":99999999999}"), "\"ID\""},
        {Message("R20{\"ID\":1,\"x\":\"\xff\"}"), "UTF-8"},
        {StoreRequest(1, "not-a-guid", "Ann", 1, 1), "GUID"},
        {StoreRequest(1, kGuidA, "", 1, 1), "name"},
        {StoreRequest(1, kGuidA, "seventeen chars!!", 1, 1), "name"},
        {StoreRequest(1, kGuidA, "tab\\there", 1, 1), "name"},
        {Message(std::string("S1{\"ID\":1,\"G\":\"") + kGuidA + "\",\"N\":\"A\",\"T\":-1,\"R\":1}"), "time"},
        {Message(std::string("S1{\"ID\":1,\"G\":\"") + kGuidA + "\",\"N\":\"A\",\"T\":\"1\",\"R\":1}"),
         "\"T\""},
        {Message(std::string("S1{\"ID\":1,\"G\":\"") + kGuidA + "\",\"N\":\"A\",\"T\":1,\"R\":1.5}"),
         "\"R\""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case makes the count of exactly one warning belong to this
        // request alone.
        engine::LogCapture log;
        LoopbackClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        client.Send(c.bytes);
        EXPECT_TRUE(client.ClosedByServerWithin(2)) << c.bytes;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.why), 1u) << c.bytes;
    }
    // The S1 cases all name stage 1, so an empty list there shows that none of them was kept.
    EXPECT_EQ(Ask(server.Port(), {Message("R20{\"ID\":1}")}), Message("RL{\"ID\":1,\"L\":[]}"))
        << "no bad request stored anything";
}

TEST(LeaderboardServer, CutsOffSlowSilentAndOversizedPeersWithinTheTimeOutWhileServingOthers) {
    testsupport::TempDir dir;
    auto server = SqliteServer(dir / "board.sqlite", /*timeout=*/0.5);
    engine::LogCapture log;
    LoopbackClient unfinished(server.Port());  // a message without its zero byte, then silence
    ASSERT_TRUE(unfinished.Send("R20{\"ID\":1}"));
    // The request has 12 bytes, so at this pace it needs about 1.2 s, more than the 0.5 s allowed.
    // A byte now and then must not extend the time for a whole message.
    LoopbackClient trickle(server.Port());  // a byte every 0.1 s
    LoopbackClient flood(server.Port());    // 1 MiB without a terminator
    std::string mebibyte(1 << 20, 'R');
    // The result is not checked, as the server may close the connection before it has taken
    // everything.
    flood.Send(mebibyte);

    auto start = std::chrono::steady_clock::now();
    bool trickleCut = false;
    std::string request = Message("R20{\"ID\":1}");
    for (int i = 0; i < 30 && !trickleCut; ++i) {
        // Waiting up to 0.1 s for the close also sets the pace of the bytes. Either a failed send
        // or a seen close counts as cut off.
        trickleCut =
            !trickle.Send(request.substr(i % request.size(), 1)) || trickle.ClosedByServerWithin(0.1);
        // Meanwhile a normal client is answered at once.
        if (i == 2) {
            // About 0.2 s in, the slow peers are still within their time-out, so this reply shows
            // that they do not block others.
            EXPECT_EQ(Ask(server.Port(), {request}), Message("RL{\"ID\":1,\"L\":[]}"));
        }
    }
    EXPECT_TRUE(trickleCut);
    // Leaves room for a slow machine above the 0.5 s time-out, yet stays below the 3 s or so that
    // all 30 rounds would take.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    EXPECT_TRUE(unfinished.ClosedByServerWithin(1.5));
    EXPECT_TRUE(flood.ClosedByServerWithin(1.5));
    // The unfinished and the trickling client each give one of these; the flood is refused for its
    // length instead.
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "no whole message within the time-out"), 2u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "longer than 10240 bytes"), 1u);
}

TEST(LeaderboardServer, AnIdleConnectionIsEndedQuietly) {
    testsupport::TempDir dir;
    auto server = SqliteServer(dir / "board.sqlite", /*timeout=*/0.3);
    engine::LogCapture log;
    LoopbackClient idle(server.Port());
    // This client sends nothing at all. Unlike a half-sent message, which is logged when time runs
    // out, a silent connection must close without any warning.
    EXPECT_TRUE(idle.ClosedByServerWithin(2));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}
