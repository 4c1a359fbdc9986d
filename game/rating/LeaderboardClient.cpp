// Each request gets a GameNet of its own, so a cancelled request's leftovers (a half message, a
// socket) can never reach the next one, and Shutdown() from the main thread always reaches the
// connection the worker is using.
#include "game/rating/LeaderboardClient.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/rating/GameNet.h"

namespace game {

std::string ListRequestContent(int stageId) {
    // ordered_json keeps members in insertion order, where the plain json type would sort them by
    // key. Stage 3 gives {"ID":3}.
    nlohmann::ordered_json content;
    content["ID"] = stageId;
    return content.dump();
}

std::string SubmitRequestContent(int stageId, const std::string& guid, const std::string& name, float time,
                                 int score) {
    nlohmann::ordered_json content;
    content["ID"] = stageId;
    content["G"] = guid;
    content["N"] = name;
    content["T"] = time;
    content["R"] = score;
    // A name cut inside a character must not make the request fail: replace, never throw.
    return content.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

LeaderboardClient::LeaderboardClient() = default;

LeaderboardClient::~LeaderboardClient() {
    // The worker uses this object, and destroying a std::thread that is still joinable ends the
    // program, so it is joined before the members go.
    Close();
}

bool LeaderboardClient::Start(const std::string& command, const std::string& content, bool expectReply,
                              const LeaderboardAddress& address, int connectTimeoutMs) {
    // The exchange tests and claims the slot in one step; a refused call leaves the running
    // request untouched.
    if (_receiving.exchange(true)) return false;
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // would end the program.
    JoinWorker();  // the previous request has ended (it cleared `receiving`)
    auto net = std::make_shared<GameNet>();
    net->hostName = address.host;
    net->port = address.port;
    net->TimeOut(connectTimeoutMs);
    auto cts = std::make_shared<engine::CancelSource>();
    _net = net;
    _cts = cts;
    // The strings are copied because the thread can outlast the caller's, while net and cts are
    // shared with Close().
    _worker = std::thread([this, net, cts, command, content, expectReply] {
        net->Connect();
        if (!net->Connected()) {
            if (!cts->IsCancellationRequested()) Queue({LeaderboardOutcome::Kind::ConnectFailed, {}});
        } else if (!expectReply) {
            // Nothing is queued for a request without a reply, even when sending fails; its end
            // shows only in Receiving().
            net->SendAsync(command, content);
        } else {
            net->SendReceiveAsync(
                command, content,
                [&](const std::uint8_t* bytes, int length) {
                    // The length counts the zero byte, so it is at least 1 here. The view points
                    // into the connection's buffer, and Read() copies what it keeps before the
                    // callback returns.
                    std::string_view text(reinterpret_cast<const char*>(bytes),
                                          static_cast<std::size_t>(length - 1));
                    RatingReply reply = RatingReply::Read(text);
                    switch (reply.kind) {
                        case RatingReply::Kind::List:
                            Queue({LeaderboardOutcome::Kind::List, std::move(reply.data)});
                            break;
                        case RatingReply::Kind::NotAList:
                            Queue({LeaderboardOutcome::Kind::ConnectFailed, {}});
                            break;
                        case RatingReply::Kind::Unreadable:
                            engine::Log::ErrorF("Leaderboard", "the leaderboard reply does not parse: {}",
                                                reply.error);
                            Queue({LeaderboardOutcome::Kind::Unreadable, {}});
                            break;
                    }
                },
                cts->Token());
        }
        // Cleared last, so once Receiving() answers false the outcome is already in the queue.
        _receiving.store(false);
    });
    return true;
}

void LeaderboardClient::Queue(LeaderboardOutcome outcome) {
    std::lock_guard lock(_queueMutex);
    _callbacks.push_back(std::move(outcome));
}

std::size_t LeaderboardClient::RunQueued(const OutcomeHandler& handler) {
    std::vector<LeaderboardOutcome> ready;
    {
        std::lock_guard lock(_queueMutex);
        // Swapping under the lock lets the handlers run outside it, so one may call Start() or
        // Close() without a deadlock. Outcomes queued meanwhile wait for the next call.
        ready.swap(_callbacks);
    }
    for (const LeaderboardOutcome& outcome : ready)
        if (handler) handler(outcome);
    return ready.size();
}

void LeaderboardClient::JoinWorker() {
    if (_worker.joinable()) _worker.join();
}

void LeaderboardClient::Close() {
    // Cancelling comes before Shutdown() so that the woken worker reads its failed receive as a
    // cancellation.
    if (_cts) _cts->Cancel();
    if (_net) _net->Shutdown();
    JoinWorker();
    _net.reset();
    _cts.reset();
    _receiving.store(false);
    // The queue is emptied after the join, when no worker can add to it any more.
    std::lock_guard lock(_queueMutex);
    _callbacks.clear();
}

}  // namespace game
