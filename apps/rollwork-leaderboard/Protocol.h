// The leaderboard's wire protocol as the server reads it: a message is UTF-8 text ended by one
// zero byte; a request is a command word glued to a JSON object ("R20{"ID":101}" asks for the
// best 20 of stage 101, "S1{"ID":..,"G":..,"N":..,"T":..,"R":..}" stores a result), and the
// answer to "R20" is "RL" glued to {"ID": stage, "L": [{"G","N","R","T"}...]}.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "apps/rollwork-leaderboard/ScoreStore.h"

namespace leaderboard {

// A message, terminator included, never exceeds what the game's reply buffer holds.
constexpr std::size_t kMaxMessageBytes = 10240;
constexpr int kBestCount = 20;
constexpr std::size_t kMaxNameCharacters = 16;

struct Request {
    enum class Kind { Invalid, Best, Store };
    Kind kind = Kind::Invalid;
    std::string problem;  // why it is invalid
    int stageId = 0;
    ScoreRow row;  // Store only
};

// Checks every member of a request (the text without its zero byte).
Request ParseRequest(std::string_view text);

// The "RL" reply, zero byte included.
std::string BuildBestReply(int stageId, const std::vector<ScoreRow>& rows);

}  // namespace leaderboard
