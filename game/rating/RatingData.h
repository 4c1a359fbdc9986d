// RatingData: a stage's leaderboard as the server sends it in an "RL" reply: {"ID": stage,
// "L": [{"G": guid, "N": name, "R": score, "T": seconds}, ...]}, best first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SingleRatingData {
    std::string G;  // the player's GUID (not shown)
    std::string N;  // the player's name
    int R = 0;      // score
    double T = 0;   // play time, seconds
};

struct RatingData {
    int ID = 0;
    std::vector<SingleRatingData> L;

    // Reads the JSON text; on failure answers false with the reason in `error` (not JSON, not
    // UTF-8, a member missing or of the wrong type). Never throws.
    static bool Parse(std::string_view json, RatingData& out, std::string& error);
};

// What one complete reply message (its zero byte dropped) says.
struct RatingReply {
    enum class Kind { List, NotAList, Unreadable };
    Kind kind = Kind::Unreadable;
    RatingData data;
    std::string error;  // Unreadable: why

    // A text starting with "RL" carries the list from its first "{" on; anything else is NotAList.
    static RatingReply Read(std::string_view text);
};

// The time a row shows: whole seconds (truncated) as minutes:seconds without leading zeros, so
// 65 s is "1:5" and 59.9 s is "0:59". Times that are negative or not finite show as "0:0".
std::string RatingTimeText(double seconds);

}  // namespace game
