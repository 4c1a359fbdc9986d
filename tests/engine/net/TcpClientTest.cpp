// The TCP client against scripted peers on 127.0.0.1: talking, the peer closing, refusals and
// time-outs, reads that never exceed the caller's buffer, and a shutdown from another thread.
#include "engine/net/TcpClient.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "tests/engine/net/ScriptedServer.h"

using engine::TcpClient;
using rollwork::testing::ClosedLoopbackPort;
using rollwork::testing::ScriptedPeer;
using rollwork::testing::ScriptedServer;

namespace {

// Runs TcpClient against a ScriptedServer whose lambda plays the peer on the server's own thread,
// while the test drives the client and checks its results. Receive answers a positive byte count,
// 0 once the peer has closed, and -1 on a time-out, a shutdown or a missing connection. When a
// test ends, the server's destructor sets its stop flag and joins the thread, so a script still
// waiting in WaitForClientClose is released at its next short poll. Elapsed times come from the
// steady clock, which changes to the system time do not disturb.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(TcpClient, SendsAndReceivesThenSeesThePeerClose) {
    ScriptedServer server([](ScriptedPeer& peer) {
        std::string message = peer.ReadMessage();
        peer.Send("got " + message + std::string(1, '\0'));
    });
    TcpClient client;
    std::string error;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), 3, &error)) << error;
    EXPECT_TRUE(client.Connected());
    // The zero byte is added as a char because a string built from a literal stops at the first
    // zero; the request is six bytes long.
    std::string request = std::string("hello") + '\0';
    EXPECT_EQ(client.Send(request), static_cast<long long>(request.size()));

    std::string reply;
    std::array<std::uint8_t, 64> buffer{};
    bool closed = false;
    // TCP keeps no message boundaries, so the reply may come in pieces and is gathered until the
    // close. The count limits the loop if the close does not come.
    for (int i = 0; i < 20 && !closed; ++i) {
        long long n = client.Receive(buffer, 3);
        // Must stop the test on -1, which the cast below would turn into a huge length.
        ASSERT_GE(n, 0);
        closed = n == 0;  // the script ended and closed the connection
        reply.append(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n));
    }
    EXPECT_EQ(reply, std::string("got hello") + '\0');
    EXPECT_TRUE(closed);
}

TEST(TcpClient, AReceiveNeverWritesPastTheBufferItIsGiven) {
    ScriptedServer server([](ScriptedPeer& peer) { peer.Send(std::string(1000, 'x')); });
    TcpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), 3));
    std::array<std::uint8_t, 40> buffer{};
    std::size_t total = 0;
    // 1000 bytes at 16 a time take at least 63 reads; 200 leaves room for shorter ones.
    for (int i = 0; i < 200 && total < 1000; ++i) {
        long long n = client.Receive(std::span(buffer).first(16), 3);
        ASSERT_GT(n, 0);
        ASSERT_LE(n, 16);
        total += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(total, 1000u);
    // The array starts zeroed and the peer sends only 'x', so a write beyond the 16 bytes offered
    // would show in the other 24.
    for (std::size_t i = 16; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0) << i;
}

TEST(TcpClient, RefusesWhatCannotConnectAndSaysWhy) {
    struct Case {
        std::string host;
        int port;
    };
    // The cases fail at different stages: a port where nothing listens, numbers outside 1 to
    // 65535, and a name under .invalid, a domain reserved so that it does not resolve.
    for (const Case& c : std::vector<Case>{{"127.0.0.1", ClosedLoopbackPort()},
                                           {"127.0.0.1", 0},
                                           {"127.0.0.1", 70000},
                                           {"", 6011},
                                           {"no-such-host.invalid", 6011}}) {
        TcpClient client;
        std::string error;
        EXPECT_FALSE(client.Connect(c.host, c.port, 2, &error)) << c.host << ":" << c.port;
        EXPECT_FALSE(error.empty()) << c.host << ":" << c.port;
        EXPECT_FALSE(client.Connected());
        std::array<std::uint8_t, 8> buffer{};
        EXPECT_EQ(client.Send("x"), -1);
        EXPECT_EQ(client.Receive(buffer), -1);
    }
}

TEST(TcpClient, ConnectGivesUpAfterItsTimeOut) {
    // A listener that never accepts, with a full queue: the kernel drops further handshakes.
    ScriptedServer server([](ScriptedPeer&) {}, /*accept=*/false, /*backlog=*/0);
    std::vector<std::unique_ptr<TcpClient>> fillers;
    bool timedOut = false;
    // How many connections the kernel completes before the queue counts as full is not fixed, so
    // several are tried until one times out.
    for (int i = 0; i < 8 && !timedOut; ++i) {
        auto client = std::make_unique<TcpClient>();
        auto start = std::chrono::steady_clock::now();
        std::string error;
        if (!client->Connect("127.0.0.1", server.Port(), 0.3, &error)) {
            timedOut = true;
            EXPECT_LT(SecondsSince(start), 2.0);
            // The wording tells a time-out from a refusal, which would also make Connect fail
            // quickly.
            EXPECT_NE(error.find("not connected within"), std::string::npos) << error;
        }
        // Keeps the earlier clients alive, and their connections with them, while the next one
        // tries.
        fillers.push_back(std::move(client));
    }
    EXPECT_TRUE(timedOut);
}

TEST(TcpClient, AReceiveTimesOutWhenThePeerIsSilent) {
    // The peer holds the connection open in silence for longer than the test allows, so the -1
    // must come from the client's own limit and not from a close.
    ScriptedServer server([](ScriptedPeer& peer) { peer.WaitForClientClose(5); });
    TcpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), 3));
    std::array<std::uint8_t, 8> buffer{};
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.Receive(buffer, 0.2), -1);
    EXPECT_LT(SecondsSince(start), 2.0);
}

TEST(TcpClient, ShutdownFromAnotherThreadEndsAnEndlessReceiveAndEveryLaterCall) {
    ScriptedServer server([](ScriptedPeer& peer) { peer.WaitForClientClose(10); });
    auto client = std::make_shared<TcpClient>();
    ASSERT_TRUE(client->Connect("127.0.0.1", server.Port(), 3));
    // Starts at a value the test does not expect, so -1 can only come from the worker; it is read
    // after the join, which avoids a race.
    long long received = 1;
    std::thread worker([&] {
        std::array<std::uint8_t, 8> buffer{};
        received = client->Receive(buffer);  // no time limit
    });
    // Gives the worker time to block inside Receive before the shutdown.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto start = std::chrono::steady_clock::now();
    client->Shutdown();
    worker.join();
    // If Shutdown failed to wake the receive, the script would close the connection after 10
    // seconds, so the test would fail here instead of hanging.
    EXPECT_LT(SecondsSince(start), 2.0);
    EXPECT_EQ(received, -1);
    EXPECT_TRUE(client->IsShutDown());
    EXPECT_EQ(client->Send("x"), -1);
    // Shutdown is final: the server still listens, yet the client refuses to connect again.
    EXPECT_FALSE(client->Connect("127.0.0.1", server.Port(), 1));
}

TEST(TcpClient, ShutdownBeforeTheWorkerStartsIsNotLost) {
    ScriptedServer server([](ScriptedPeer& peer) { peer.WaitForClientClose(10); });
    TcpClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port(), 3));
    client.Shutdown();
    std::array<std::uint8_t, 8> buffer{};
    // The receive has no time limit, so it must notice the earlier shutdown by itself.
    EXPECT_EQ(client.Receive(buffer), -1);
}
