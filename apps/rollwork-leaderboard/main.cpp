// rollwork-leaderboard: the leaderboard server. Listens on 127.0.0.1:6011 unless told otherwise
// and keeps results in an SQLite file in its data folder (or the file --db names), or in a shared
// PostgreSQL database when --db is a postgresql:// URI. SIGINT and SIGTERM stop it cleanly: every
// stored result is already committed when it stops.
#include <CLI/CLI.hpp>
#include <asio.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "apps/rollwork-leaderboard/LeaderboardServer.h"
#include "apps/rollwork-leaderboard/PostgresScoreStore.h"
#include "apps/rollwork-leaderboard/SqliteScoreStore.h"
#include "engine/core/Log.h"

namespace {

// $XDG_DATA_HOME/rollwork-leaderboard (an absolute one), else $HOME/.local/share/rollwork-leaderboard.
std::filesystem::path DefaultDatabase() {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = ".";
    return base / "rollwork-leaderboard" / "leaderboard.sqlite";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"rollwork-leaderboard: the leaderboard server of Rollwork"};
    leaderboard::ServerOptions options;
    std::string database;
    app.add_option("--listen", options.listen, "the address to listen on")->capture_default_str();
    app.add_option("--port", options.port, "the TCP port (0 picks a free one)")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--db", database,
                   "the SQLite database file (default: " + DefaultDatabase().string() +
                       "), or postgresql://USER@HOST:PORT/DATABASE for a shared PostgreSQL database"
                       " (keep its password in ~/.pgpass or PGPASSWORD, not on the command line)");
    app.add_option("--timeout", options.messageTimeoutSeconds,
                   "seconds a client has to bring each whole message before it is cut off")
        ->check(CLI::Range(0.1, 3600.0))
        ->capture_default_str();
    app.add_option("--max-connections", options.maxConnections, "connections served at once")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    std::unique_ptr<leaderboard::ScoreStore> store;
    std::string described;  // what the log shows of the database: never a password
    if (leaderboard::PostgresScoreStore::IsConnectionUri(database)) {
        auto postgres = leaderboard::PostgresScoreStore::Open(database);
        if (!postgres) return 1;
        described = "PostgreSQL " + postgres->Describe();
        store = std::move(postgres);
    } else {
        if (database.empty()) {
            std::filesystem::path path = DefaultDatabase();
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
            database = path.string();
        }
        store = leaderboard::SqliteScoreStore::Open(database);
        if (!store) return 1;
        described = "SQLite " + database;
    }

    asio::io_context io(1);
    leaderboard::LeaderboardServer server(io, *store, options);
    std::string error;
    if (!server.Start(&error)) {
        std::cerr << "rollwork-leaderboard: " << error << "\n";
        return 1;
    }
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const std::error_code& ec, int signal) {
        if (ec) return;
        engine::Log::InfoF("Leaderboard", "stopping on signal {}", signal);
        server.Stop();
    });
    engine::Log::InfoF("Leaderboard", "listening on {}:{} with the database {}", options.listen,
                       server.Port(), described);
    io.run();
    engine::Log::Info("Leaderboard", "stopped");
    return 0;
}
