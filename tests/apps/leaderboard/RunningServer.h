// The leaderboard server on a free loopback port over a given store, running on its own thread
// for a test's length.
#pragma once

#include <asio.hpp>

#include <memory>
#include <string>
#include <thread>

#include "apps/rollwork-leaderboard/LeaderboardServer.h"
#include "apps/rollwork-leaderboard/ScoreStore.h"

namespace rollwork::testing {

class RunningServer {
public:
    explicit RunningServer(std::unique_ptr<leaderboard::ScoreStore> store, double timeout = 0.5)
        : _store(std::move(store)) {
        if (!_store) return;
        leaderboard::ServerOptions options;
        options.port = 0;
        options.messageTimeoutSeconds = timeout;
        _server = std::make_unique<leaderboard::LeaderboardServer>(_io, *_store, options);
        std::string error;
        started = _server->Start(&error);
        _thread = std::thread([this] { _io.run(); });
    }
    ~RunningServer() {
        if (_server) asio::post(_io, [this] { _server->Stop(); });
        _work.reset();
        if (_thread.joinable()) _thread.join();
    }
    int Port() const { return _server ? _server->Port() : 0; }
    bool started = false;

private:
    asio::io_context _io;
    std::unique_ptr<leaderboard::ScoreStore> _store;
    std::unique_ptr<leaderboard::LeaderboardServer> _server;
    std::thread _thread;
    asio::executor_work_guard<asio::io_context::executor_type> _work{_io.get_executor()};
};

}  // namespace rollwork::testing
