// LeaderboardClient: runs one leaderboard request at a time on a worker thread of its own and
// hands what came of it back to the main thread through a queue that the owner drains each frame.
// `receiving` is set on the main thread before the worker starts and cleared however the request
// ends, so a second request is refused while one runs. Close() cancels, wakes and joins the
// worker: no worker outlives the client.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Tasks.h"
#include "game/rating/LeaderboardAddress.h"
#include "game/rating/RatingData.h"

namespace game {

class GameNet;

struct LeaderboardOutcome {
    enum class Kind {
        ConnectFailed,  // no connection, or a reply that is not a list: text 11046
        List,           // a list to show
        Unreadable,     // a list reply that does not parse: logged, the loading display stays
    };
    Kind kind = Kind::ConnectFailed;
    RatingData data;
};

// The request contents, built by the JSON writer with the members in the protocol's order.
std::string ListRequestContent(int stageId);
std::string SubmitRequestContent(int stageId, const std::string& guid, const std::string& name, float time,
                                 int score);

class LeaderboardClient {
public:
    using OutcomeHandler = std::function<void(const LeaderboardOutcome&)>;

    LeaderboardClient();
    ~LeaderboardClient();
    LeaderboardClient(const LeaderboardClient&) = delete;
    LeaderboardClient& operator=(const LeaderboardClient&) = delete;

    // Main thread. Starts a request ("R20" expects a reply, "S1" does not); false while one runs.
    bool Start(const std::string& command, const std::string& content, bool expectReply,
               const LeaderboardAddress& address, int connectTimeoutMs = 3000);
    bool Receiving() const { return _receiving.load(); }

    // Main thread: runs what the workers queued, in order; answers how many ran.
    std::size_t RunQueued(const OutcomeHandler& handler);
    // Cancels the request under way, wakes its worker and joins it; queued outcomes are dropped.
    void Close();

private:
    void Queue(LeaderboardOutcome outcome);
    void JoinWorker();

    std::atomic<bool> _receiving{false};
    std::thread _worker;
    std::shared_ptr<GameNet> _net;
    std::shared_ptr<engine::CancelSource> _cts;
    std::mutex _queueMutex;
    std::vector<LeaderboardOutcome> _callbacks;
};

}  // namespace game
