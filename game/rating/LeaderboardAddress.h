// LeaderboardAddress: where the game finds its leaderboard server. The stored settings hold it
// ("LeaderboardHost", "LeaderboardPort"); --leaderboard HOST:PORT overrides it for one run; out of
// the box it is 127.0.0.1:6011.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct LeaderboardAddress {
    std::string host = "127.0.0.1";
    int port = 6011;

    // "HOST:PORT" with a port from 1 to 65535 and a host of letters, digits, '.', '-'.
    static std::optional<LeaderboardAddress> Parse(std::string_view text, std::string* error = nullptr);
    // The override when one is set, else the stored address (a stored value that is not valid is
    // ignored with a warning), else the default.
    static LeaderboardAddress Current();
    static void SetOverride(std::optional<LeaderboardAddress> address);
};

}  // namespace game
