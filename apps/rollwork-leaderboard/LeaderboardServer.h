// LeaderboardServer: accepts many connections at once on one Asio event loop and answers the
// leaderboard's requests from a ScoreStore. Each connection has a bounded input buffer and a
// deadline per message; a garbled, oversized or slow peer is cut off alone, with a log line.
#pragma once

#include <asio.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "apps/rollwork-leaderboard/ScoreStore.h"

namespace leaderboard {

struct ServerOptions {
    std::string listen = "127.0.0.1";
    int port = 6011;  // 0 picks a free port (tests)
    // A connection must bring each whole message within this time (from its start or its last
    // message), so a client sending a byte a second is cut off.
    double messageTimeoutSeconds = 5;
    std::size_t maxConnections = 4096;
};

class Connection;

class LeaderboardServer {
public:
    LeaderboardServer(asio::io_context& io, ScoreStore& store, ServerOptions options);
    ~LeaderboardServer();

    // Binds and listens; answers false with the reason in `error`.
    bool Start(std::string* error);
    int Port() const { return _port; }
    // Stops accepting and closes every connection; the loop then runs out of work.
    void Stop();

    std::size_t OpenConnections() const { return _connections.size(); }

private:
    friend class Connection;
    void Accept();
    void Forget(std::uint64_t id) { _connections.erase(id); }

    asio::io_context& _io;
    ScoreStore& _store;
    ServerOptions _options;
    asio::ip::tcp::acceptor _acceptor;
    int _port = 0;
    bool _stopped = false;
    std::uint64_t _nextId = 1;
    std::map<std::uint64_t, std::weak_ptr<Connection>> _connections;
};

}  // namespace leaderboard
