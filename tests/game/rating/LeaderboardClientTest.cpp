// The leaderboard client against scripted servers on 127.0.0.1: what it sends byte for byte, how
// it frames and reads replies (split, joined, oversized, malformed), and how every way a request
// can end frees the client for the next one, a server that never answers included.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/TcpClient.h"
#include "game/rating/GameNet.h"
#include "game/rating/LeaderboardClient.h"
#include "tests/engine/net/ScriptedServer.h"

using game::LeaderboardAddress;
using game::LeaderboardClient;
using game::LeaderboardOutcome;
using rollwork::testing::ScriptedPeer;
using rollwork::testing::ScriptedServer;
using Kind = LeaderboardOutcome::Kind;

namespace {

// The zero byte ends a message on the wire, so every complete scripted reply goes through here. It
// is added as a one-character string because appending the literal "\0" would stop at its
// terminator and add nothing.
std::string Z(const std::string& text) {
    return text + std::string(1, '\0');
}

// Builds just the JSON body; callers put "RL" in front and close it with Z. Scores fall and times
// rise by one per row: List(2) gives P0 with R 100 and T 60.5, then P1 with R 99 and T 61.5.
std::string List(int rows, const std::string& name = "P") {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back({{"G", "g"}, {"N", name + std::to_string(i)}, {"R", 100 - i}, {"T", 60.5 + i}});
    return nlohmann::json{{"ID", 1}, {"L", list}}.dump();
}

LeaderboardAddress At(int port) {
    return LeaderboardAddress{"127.0.0.1", port};
}

// Runs the queue as the main thread would, until the request has ended and `count` outcomes came
// (or five seconds passed).
std::vector<LeaderboardOutcome> Drive(LeaderboardClient& client, std::size_t count = 1) {
    std::vector<LeaderboardOutcome> outcomes;
    // 500 rounds of 10 ms make the five seconds. Running out of rounds is no failure here: the
    // caller's own checks on the outcomes and on Receiving() report it.
    for (int i = 0; i < 500; ++i) {
        client.RunQueued([&](const LeaderboardOutcome& o) { outcomes.push_back(o); });
        // Both halves matter. A request can end before its outcomes have been handed over, and an
        // outcome can arrive while the request still runs. With a count of 0 only the end of the
        // request is awaited.
        if (!client.Receiving() && outcomes.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An outcome queued after the RunQueued above but before Receiving() turned false would be
    // missed when the loop breaks, so the queue is emptied once more.
    client.RunQueued([&](const LeaderboardOutcome& o) { outcomes.push_back(o); });
    return outcomes;
}

// A server that reads one request and answers with the given sends (a pause between them).
ScriptedServer::Script Replying(std::vector<std::string> sends) {
    // The sends are captured by copy because the script runs after this function has returned.
    return [sends](ScriptedPeer& peer) {
        peer.ReadMessage();
        for (const std::string& s : sends) {
            peer.Send(s);
            // TCP keeps no message boundaries. Without the pause two sends could reach the client
            // in a single read, and the split cases would no longer test joining.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        // Holding the connection open makes the reply itself end the request. If the script
        // returned at once, the close could be what ended it.
        peer.WaitForClientClose(2);
    };
}

}  // namespace

TEST(LeaderboardClient, SendsTheRequestsByteForByteBuiltByTheJsonWriter) {
    std::vector<std::string> received;
    // Guards the received messages, which the server's script appends while the test body waits
    // for them.
    std::mutex m;
    ScriptedServer server([&](ScriptedPeer& peer) {
        std::string message = peer.ReadMessage();
        std::lock_guard lock(m);
        received.push_back(message);
    });
    LeaderboardClient client;
    ASSERT_TRUE(client.Start("R20", game::ListRequestContent(101), false, At(server.Port())));
    // No reply is scripted, so the count is 0 and the call returns when the request has ended.
    // Skipping this wait could get the second Start refused, as a client runs one request at a
    // time.
    Drive(client, 0);
    ASSERT_TRUE(client.Start("S1",
                             game::SubmitRequestContent(101, "0123abcd-0000-4000-8000-00000000000a",
                                                        "a\"b\\c\",\"R\":999", 12.5f, 88),
                             false, At(server.Port())));
    Drive(client, 0);
    for (int i = 0; i < 200 && received.size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard lock(m);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], "R20{\"ID\":101}");
    // The typed name holds quotes, a backslash and text shaped like a score field. Escaped, it
    // stays one string and R remains 88. The keys are expected in the order ID, G, N, T, R, which
    // a plain nlohmann::json object would have sorted by name.
    EXPECT_EQ(received[1],
              "S1{\"ID\":101,\"G\":\"0123abcd-0000-4000-8000-00000000000a\",\"N\":\"a\\\"b\\\\c\\\","
              "\\\"R\\\":999\","
              "\"T\":12.5,\"R\":88}")
        << "a typed name stays inside its string";
}

// The rows of one reply make one List outcome, however the bytes were cut up. Two messages in one
// send therefore give two outcomes, in the order sent, with 1 and 2 rows.
TEST(LeaderboardClient, ReadsEveryWellFormedReplyHoweverItArrives) {
    struct Case {
        const char* what;
        std::vector<std::string> sends;
        std::vector<std::size_t> rows;  // one per List outcome expected
        std::string firstName;
    };
    // Cut at byte 10, the first send is RL{"ID":1, and its JSON is unfinished. The other cut
    // leaves complete JSON lacking just the zero byte, which shows that the client waits for the
    // terminator and not for a closing brace.
    std::string three = Z("RL" + List(3));
    const std::vector<Case> cases = {
        {"no rows", {Z("RL" + List(0))}, {0}, ""},
        {"three rows", {three}, {3}, "P0"},
        {"twenty rows", {Z("RL" + List(20))}, {20}, "P0"},
        {"twenty-five rows (the screen shows 20)", {Z("RL" + List(25))}, {25}, "P0"},
        {"Chinese names", {Z("RL" + List(3, "小明"))}, {3}, "小明0"},
        {"split over two sends", {three.substr(0, 10), three.substr(10)}, {3}, "P0"},
        {"split before the zero byte", {three.substr(0, three.size() - 1), std::string(1, '\0')}, {3}, "P0"},
        {"two messages in one send", {Z("RL" + List(1)) + Z("RL" + List(2))}, {1, 2}, "P0"},
        {"text between RL and the brace", {Z("RL junk, ignored " + List(3))}, {3}, "P0"},
    };
    for (const Case& c : cases) {
        ScriptedServer server(Replying(c.sends));
        LeaderboardClient client;
        ASSERT_TRUE(client.Start("R20", game::ListRequestContent(1), true, At(server.Port())));
        // The expected number of outcomes is passed on, so that the case with two messages does
        // not stop after its first.
        auto outcomes = Drive(client, c.rows.size());
        // Must be an ASSERT: the loop below indexes c.rows by outcome, and a surplus outcome would
        // read past its end.
        ASSERT_EQ(outcomes.size(), c.rows.size()) << c.what;
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            EXPECT_EQ(outcomes[i].kind, Kind::List) << c.what;
            EXPECT_EQ(outcomes[i].data.L.size(), c.rows[i]) << c.what;
        }
        // The case without rows has no first name to compare, and L[0] on an empty list would be
        // undefined behaviour.
        if (!c.firstName.empty() && !outcomes.empty() && !outcomes[0].data.L.empty()) {
            EXPECT_EQ(outcomes[0].data.L[0].N, c.firstName) << c.what;
        }
        EXPECT_FALSE(client.Receiving()) << c.what;
    }
}

// A reply that lacks the RL prefix counts as a failed connection and logs no expected line. One
// that has the prefix but cannot be read is Unreadable and names the reason in the log. Either way
// one outcome arrives and the client is free again.
TEST(LeaderboardClient, TurnsBadRepliesIntoFailuresNeverIntoExceptions) {
    struct Case {
        const char* what;
        std::string reply;
        Kind kind;
        const char* logged;  // an error line holding this, or "" for none
    };
    // The entry cases are valid JSON with a wrong type in one field, so they get past the parser
    // and fail when entry 0 is read. In the UTF-8 case the byte C3 opens a two-byte character, but
    // 28 cannot continue one.
    const std::vector<Case> cases = {
        {"not starting with RL", Z("XX" + List(3)), Kind::ConnectFailed, ""},
        {"malformed JSON", Z("RL{\"ID\":1,\"L\":[{"), Kind::Unreadable, "does not parse"},
        {"no brace", Z("RL nothing"), Kind::Unreadable, "no \"{\""},
        {"L not a list", Z("RL{\"ID\":1,\"L\":3}"), Kind::Unreadable, "\"L\""},
        {"a name that is a number", Z("RL{\"L\":[{\"G\":\"g\",\"N\":5,\"R\":1,\"T\":1}]}"), Kind::Unreadable,
         "entry 0"},
        {"a score that is text", Z("RL{\"L\":[{\"G\":\"g\",\"N\":\"a\",\"R\":\"1\",\"T\":1}]}"),
         Kind::Unreadable, "entry 0"},
        {"a score with a fraction", Z("RL{\"L\":[{\"G\":\"g\",\"N\":\"a\",\"R\":1.5,\"T\":1}]}"),
         Kind::Unreadable, "entry 0"},
        {"invalid UTF-8", Z("RL{\"L\":[{\"G\":\"g\",\"N\":\"\xc3\x28\",\"R\":1,\"T\":1}]}"), Kind::Unreadable,
         "UTF-8"},
    };
    for (const Case& c : cases) {
        // A capture per case keeps the count of exactly one line from including what an earlier
        // case logged.
        engine::LogCapture log;
        ScriptedServer server(Replying({c.reply}));
        LeaderboardClient client;
        ASSERT_TRUE(client.Start("R20", game::ListRequestContent(1), true, At(server.Port())));
        auto outcomes = Drive(client);
        ASSERT_EQ(outcomes.size(), 1u) << c.what;
        EXPECT_EQ(outcomes[0].kind, c.kind) << c.what;
        // Looks at the first character, which is the terminator when the text is empty; such a
        // case makes no claim about the log.
        if (*c.logged) {
            EXPECT_EQ(log.Count(engine::LogLevel::Error, c.logged), 1u) << c.what;
        }
        EXPECT_FALSE(client.Receiving()) << c.what;
    }
}

// Unlike a bad reply, these endings hand over no outcome at all. The log line and the cleared
// Receiving() are the signs that the request is over.
TEST(LeaderboardClient, EndsTheRequestOnAnOversizedReplyOrAServerThatCloses) {
    struct Case {
        const char* what;
        std::vector<std::string> sends;
        const char* logged;
    };
    // The endless reply has no zero byte: two sends make 12000 bytes and pass the limit of 10240
    // before any message is complete. The first case does have its terminator, but far too late.
    const std::vector<Case> cases = {
        {"a reply over 10240 bytes",
         {Z("RL" + std::string(20000, ' ') + List(1))},
         "longer than 10240 bytes"},
        {"an endless reply",
         {std::string(6000, 'x'), std::string(6000, 'x'), std::string(6000, 'x')},
         "longer than 10240 bytes"},
        {"a close without a reply", {}, "closed the connection"},
        {"a close after half a reply", {"RL{\"L\":["}, "closed the connection"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Returning from the script closes the connection, and the last two cases depend on that,
        // so there is no wait for the client here. Capturing c by reference works because the
        // server is destroyed before the loop moves on.
        ScriptedServer server([&c](ScriptedPeer& peer) {
            peer.ReadMessage();
            for (const std::string& s : c.sends) peer.Send(s);
        });
        LeaderboardClient client;
        ASSERT_TRUE(client.Start("R20", game::ListRequestContent(1), true, At(server.Port())));
        // A count of 1 would wait the full five seconds for an outcome that does not come.
        auto outcomes = Drive(client, 0);
        EXPECT_TRUE(outcomes.empty()) << c.what;
        EXPECT_FALSE(client.Receiving()) << c.what;
        // Error and warning are added up because the test fixes the text of the line but leaves
        // its level open.
        EXPECT_GE(
            log.Count(engine::LogLevel::Error, c.logged) + log.Count(engine::LogLevel::Warning, c.logged), 1u)
            << c.what;
    }
}

// Calls Frame directly, without a socket, so that the chunk sizes are exact. The terminating zero
// counts towards the buffer size: maxBufferSize - 1 letters plus the zero fit, maxBufferSize
// letters plus the zero do not.
TEST(LeaderboardClient, AMessageOfExactlyTheBufferFitsAndOneByteMoreIsDropped) {
    game::GameNet net;
    std::vector<int> lengths;
    auto collect = [&](const std::uint8_t*, int length) { lengths.push_back(length); };
    std::string fits(game::GameNet::maxBufferSize - 1, 'a');
    fits.push_back('\0');
    auto* bytes = reinterpret_cast<const std::uint8_t*>(fits.data());
    // The first chunk holds no zero byte, so nothing may be delivered yet. The second call has to
    // continue behind these 6000 bytes.
    EXPECT_EQ(net.Frame(bytes, 6000, collect), game::GameNet::FrameEnd::Unfinished);
    EXPECT_EQ(net.Frame(bytes + 6000, static_cast<int>(fits.size()) - 6000, collect),
              game::GameNet::FrameEnd::MessageEnd);
    // One delivery, whose length includes the zero byte.
    EXPECT_EQ(lengths, std::vector<int>{game::GameNet::maxBufferSize});

    std::string tooLong(game::GameNet::maxBufferSize, 'b');
    tooLong.push_back('\0');
    bytes = reinterpret_cast<const std::uint8_t*>(tooLong.data());
    // The same GameNet is used again. 10000 more bytes are accepted as unfinished, which requires
    // that the delivered message no longer occupies the buffer.
    EXPECT_EQ(net.Frame(bytes, 10000, collect), game::GameNet::FrameEnd::Unfinished);
    EXPECT_EQ(net.Frame(bytes + 10000, static_cast<int>(tooLong.size()) - 10000, collect),
              game::GameNet::FrameEnd::Oversize);
    // Still the one length from before: an oversized message is not passed on, not even cut short.
    EXPECT_EQ(lengths.size(), 1u);
    EXPECT_EQ(net.BufferOffset(), 0) << "the dropped message leaves nothing behind";
}

TEST(LeaderboardClient, FailsToConnectWhenRefusedOrTimedOutAndStaysUsable) {
    {
        LeaderboardClient client;
        ASSERT_TRUE(client.Start("R20", game::ListRequestContent(1), true,
                                 At(rollwork::testing::ClosedLoopbackPort())));
        auto outcomes = Drive(client);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].kind, Kind::ConnectFailed);
        EXPECT_FALSE(client.Receiving()) << "a failed connect frees both buttons";
        ScriptedServer server(Replying({Z("RL" + List(2))}));
        ASSERT_TRUE(client.Start("R20", game::ListRequestContent(1), true, At(server.Port())));
        outcomes = Drive(client);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].kind, Kind::List);
    }
    // A listener that never accepts, its queue full: connecting hangs until the time-out.
    ScriptedServer silent([](ScriptedPeer&) {}, /*accept=*/false, /*backlog=*/0);
    // Holds the filler connections open until the test ends. Destroying them earlier could free
    // room in the queue, and the connect under test might then succeed.
    std::vector<std::unique_ptr<engine::TcpClient>> fillers;
    for (int i = 0; i < 4; ++i) {
        fillers.push_back(std::make_unique<engine::TcpClient>());
        // The result is ignored: the early ones may get in while later ones time out, and either
        // helps to fill the queue.
        fillers.back()->Connect("127.0.0.1", silent.Port(), 0.2);
    }
    // Created after the fillers so that nothing logged by their connects can satisfy the check at
    // the end.
    engine::LogCapture log;
    LeaderboardClient client;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(
        client.Start("R20", game::ListRequestContent(1), true, At(silent.Port()), /*connectTimeoutMs=*/300));
    auto outcomes = Drive(client);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, Kind::ConnectFailed);
    // The time-out is 300 ms, so two seconds leave slack for a busy machine and still fall well
    // short of the five seconds after which Drive gives up.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    EXPECT_TRUE(log.Contains("Connect Failed"));
}

TEST(LeaderboardClient, RefusesASecondRequestWhileOneRunsAndCloseEndsAServerThatNeverAnswers) {
    ScriptedServer server([](ScriptedPeer& peer) {
        peer.ReadMessage();
        peer.Send("RL{\"ID\":1,\"L\":[");  // half a reply, then silence
        peer.WaitForClientClose(10);
    });
    LeaderboardClient client;
    ASSERT_TRUE(client.Start("R20", game::ListRequestContent(1), true, At(server.Port())));
    EXPECT_TRUE(client.Receiving()) << "set before the worker starts";
    // The refusal must also leave the running request alone, hence the second look at Receiving()
    // below.
    EXPECT_FALSE(client.Start("S1", "{}", false, At(server.Port()))) << "Send during a running request";
    // Gives the half reply time to arrive, so that Close meets a worker that is waiting for the
    // rest of a message.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(client.Receiving());

    auto start = std::chrono::steady_clock::now();
    client.Close();
    // The server goes on waiting for the client to close, so Close has to end the blocked request
    // itself within this bound.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    EXPECT_FALSE(client.Receiving());

    // The half message of the cancelled request does not leak into the next reply.
    ScriptedServer next(Replying({Z("RL" + List(2))}));
    ASSERT_TRUE(client.Start("R20", game::ListRequestContent(1), true, At(next.Port())));
    auto outcomes = Drive(client);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, Kind::List);
    EXPECT_EQ(outcomes[0].data.L.size(), 2u);
}

// Fractions are cut off, not rounded, and seconds get no leading zero: 59.9 shows as 0:59 and 65
// as 1:5. Negative times and NaN show as 0:0.
TEST(LeaderboardClient, ShowsTimesAsWholeMinutesAndSeconds) {
    const std::vector<std::pair<double, std::string>> cases = {
        {59.9, "0:59"}, {65, "1:5"}, {0, "0:0"}, {600.99, "10:0"}, {-3, "0:0"}, {std::nan(""), "0:0"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(game::RatingTimeText(seconds), shown) << seconds;
}

TEST(LeaderboardClient, TheAddressComesFromTheCommandLineOrIsRefused) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A port must be a whole number from 1 to 65535 with nothing after it, so 65536 and 60x are
    // refused. An empty host or one with a space is refused too.
    for (const Case& c : std::vector<Case>{{"127.0.0.1:6011", true},
                                           {"scores.example.org:7000", true},
                                           {"127.0.0.1", false},
                                           {"127.0.0.1:0", false},
                                           {"127.0.0.1:65536", false},
                                           {"127.0.0.1:60x", false},
                                           {":6011", false},
                                           {"bad host:6011", false}})
        EXPECT_EQ(LeaderboardAddress::Parse(c.text).has_value(), c.valid) << c.text;
    LeaderboardAddress::SetOverride(LeaderboardAddress::Parse("10.1.2.3:7000"));
    EXPECT_EQ(LeaderboardAddress::Current().host, "10.1.2.3");
    EXPECT_EQ(LeaderboardAddress::Current().port, 7000);
    // The override is static and would outlive this test, so it is taken off again for whatever
    // runs next in the process.
    LeaderboardAddress::SetOverride(std::nullopt);
}
