// The leaderboard server under load: 1,000 clients on loopback at once, each connecting, storing a
// result ("S1") and asking for the stage's best 20 ("R20"). Reports requests per second, the 99th
// percentile of a client's time from connect to reply, and the process's peak resident memory
// (server and clients share the process, so it bounds the server's from above; run one store per
// process with --benchmark_filter, as the peak never goes down). With the SQLite store, and with
// the PostgreSQL store on a throwaway cluster on 127.0.0.1 (or the database that
// ROLLWORK_BENCH_POSTGRES names), whose server process's own peak is reported beside.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <libpq-fe.h>
#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "apps/rollwork-leaderboard/LeaderboardServer.h"
#include "apps/rollwork-leaderboard/PostgresScoreStore.h"
#include "apps/rollwork-leaderboard/SqliteScoreStore.h"
#include "engine/core/Log.h"
#include "tests/apps/leaderboard/ThrowawayPostgres.h"

namespace {

using Clock = std::chrono::steady_clock;

// One client's run: connect, send both requests in one write, read up to the reply's zero byte.
struct Client : std::enable_shared_from_this<Client> {
    Client(asio::io_context& io, int port, int index, std::vector<double>& latencies,
           std::atomic<int>& failures)
        : socket(io), port(port), index(index), latencies(latencies), failures(failures) {}

    void Run() {
        start = Clock::now();
        char guid[40];
        std::snprintf(guid, sizeof guid, "00000000-0000-4000-8000-%012d", index);
        request = "S1{\"ID\":1,\"G\":\"" + std::string(guid) + "\",\"N\":\"P" + std::to_string(index) +
                  "\",\"T\":" + std::to_string(30 + index % 97) + ".5,\"R\":" + std::to_string(index % 101) +
                  "}";
        request.push_back('\0');
        request += "R20{\"ID\":1}";
        request.push_back('\0');
        auto self = shared_from_this();
        socket.async_connect({asio::ip::address_v4::loopback(), static_cast<unsigned short>(port)},
                             [self](const std::error_code& ec) {
                                 if (ec) return self->Fail();
                                 asio::async_write(self->socket, asio::buffer(self->request),
                                                   [self](const std::error_code& e, std::size_t) {
                                                       if (e) return self->Fail();
                                                       self->Read();
                                                   });
                             });
    }
    void Read() {
        auto self = shared_from_this();
        asio::async_read_until(socket, asio::dynamic_buffer(reply), '\0',
                               [self](const std::error_code& ec, std::size_t) {
                                   if (ec || self->reply.rfind("RL", 0) != 0) return self->Fail();
                                   self->latencies[self->index] =
                                       std::chrono::duration<double>(Clock::now() - self->start).count();
                               });
    }
    void Fail() { failures.fetch_add(1); }

    asio::ip::tcp::socket socket;
    int port, index;
    std::vector<double>& latencies;
    std::atomic<int>& failures;
    Clock::time_point start;
    std::string request, reply;
};

// The peak resident memory (VmHWM) of the database's server process serving the leaderboard, in
// MiB; 0 when it cannot be read (another machine, another user).
double PostgresBackendPeakMiB(const std::string& uri) {
    PGconn* admin = PQconnectdb(uri.c_str());
    double mib = 0;
    PGresult* r =
        PQexec(admin, "SELECT pid FROM pg_stat_activity WHERE application_name = 'rollwork-leaderboard'");
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) {
        std::ifstream status(std::string("/proc/") + PQgetvalue(r, 0, 0) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0) mib = std::stod(line.substr(6)) / 1024.0;
    }
    PQclear(r);
    PQfinish(admin);
    return mib;
}

enum class StoreKind { Sqlite, Postgres };

void BM_LeaderboardThousandClients(benchmark::State& state, StoreKind kind) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    constexpr int kClients = 1000;
    auto database = std::filesystem::temp_directory_path() / "rollwork-bench-leaderboard.sqlite";
    std::unique_ptr<rollwork::testing::ThrowawayPostgres> cluster;
    std::string uri;
    std::unique_ptr<leaderboard::ScoreStore> store;
    if (kind == StoreKind::Sqlite) {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(database.string() + suffix);
        store = leaderboard::SqliteScoreStore::Open(database.string());
    } else {
        if (const char* given = std::getenv("ROLLWORK_BENCH_POSTGRES")) {
            uri = given;
        } else {
            cluster = std::make_unique<rollwork::testing::ThrowawayPostgres>();
            if (!cluster->running()) {
                state.SkipWithError(("no PostgreSQL cluster: " + cluster->problem()).c_str());
                return;
            }
            uri = cluster->Uri();
        }
        store = leaderboard::PostgresScoreStore::Open(uri);
    }
    if (!store) {
        state.SkipWithError("the store did not open");
        return;
    }
    asio::io_context serverIo(1);
    leaderboard::ServerOptions options;
    options.port = 0;
    leaderboard::LeaderboardServer server(serverIo, *store, options);
    std::string error;
    if (!server.Start(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto work = asio::make_work_guard(serverIo);
    std::thread serverThread([&] { serverIo.run(); });

    std::vector<double> all;
    int failed = 0;
    for (auto _ : state) {
        asio::io_context clientIo;
        std::vector<double> latencies(kClients, -1.0);
        std::atomic<int> failures{0};
        for (int i = 0; i < kClients; ++i)
            std::make_shared<Client>(clientIo, server.Port(), i, latencies, failures)->Run();
        std::thread helper([&] { clientIo.run(); });
        clientIo.run();
        helper.join();
        failed += failures.load();
        for (double l : latencies)
            if (l >= 0) all.push_back(l);
    }
    asio::post(serverIo, [&] { server.Stop(); });
    work.reset();
    serverThread.join();

    std::sort(all.begin(), all.end());
    double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["requests_per_s"] = benchmark::Counter(
        2.0 * kClients * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p99_ms"] = p99 * 1000.0;
    state.counters["failed_clients"] = failed;
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (kind == StoreKind::Postgres) {
        state.counters["database_peak_rss_MiB"] = PostgresBackendPeakMiB(uri);
    } else {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(database.string() + suffix);
    }
}
BENCHMARK_CAPTURE(BM_LeaderboardThousandClients, sqlite, StoreKind::Sqlite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_LeaderboardThousandClients, postgresql, StoreKind::Postgres)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
