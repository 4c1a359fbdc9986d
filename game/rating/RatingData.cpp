// Every member is checked before use: the reply comes from a server we do not control, and a
// wrong type must be a parse failure rather than an exception on the worker thread.
#include "game/rating/RatingData.h"

#include <utf8cpp/utf8.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace game {

namespace {

// Accepts a whole number only if it fits an int, and leaves `out` untouched otherwise. The parser
// stores non-negative integers as unsigned, so those are compared as such: 3000000000 is refused
// rather than wrapped. 5.0 counts as a fraction and is refused too.
bool IntOf(const nlohmann::json& v, int& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

}  // namespace

bool RatingData::Parse(std::string_view text, RatingData& out, std::string& error) {
    if (!utf8::is_valid(text.begin(), text.end())) {
        error = "the reply is not UTF-8";
        return false;
    }
    nlohmann::json json =
        nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the reply is not a JSON object";
        return false;
    }
    // Filled apart and moved into `out` at the end, so a bad entry halfway leaves the caller's
    // data unchanged.
    RatingData data;
    // A missing "ID" is accepted and stays 0; only one that is present with a wrong value fails.
    if (auto id = json.find("ID"); id != json.end() && !IntOf(*id, data.ID)) {
        error = "\"ID\" is not a whole number";
        return false;
    }
    auto list = json.find("L");
    // An empty list passes and gives no rows.
    if (list == json.end() || !list->is_array()) {
        error = "\"L\" is not a list";
        return false;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        SingleRatingData row;
        // find() needs an object; for other values end() is a placeholder that the test below
        // never reaches.
        auto g = entry.is_object() ? entry.find("G") : entry.end();
        auto n = entry.is_object() ? entry.find("N") : entry.end();
        auto r = entry.is_object() ? entry.find("R") : entry.end();
        auto t = entry.is_object() ? entry.find("T") : entry.end();
        // The order counts: each iterator is compared with end() before it is followed. IntOf()
        // also stores the score while checking it.
        if (!entry.is_object() || g == entry.end() || !g->is_string() || n == entry.end() ||
            !n->is_string() || r == entry.end() || !IntOf(*r, row.R) || t == entry.end() || !t->is_number()) {
            error = "entry " + std::to_string(i) +
                    " of \"L\" lacks a text \"G\" and \"N\", a whole \"R\" or a number \"T\"";
            return false;
        }
        row.G = g->get<std::string>();
        row.N = n->get<std::string>();
        row.T = t->get<double>();
        data.L.push_back(std::move(row));
    }
    out = std::move(data);
    return true;
}

RatingReply RatingReply::Read(std::string_view text) {
    // The kind starts as Unreadable, so the failing paths only have to fill in the error. Whatever
    // stands between "RL" and the first brace is skipped.
    RatingReply reply;
    if (text.substr(0, 2) != "RL") {
        reply.kind = Kind::NotAList;
        return reply;
    }
    auto brace = text.find('{');
    if (brace == std::string_view::npos) {
        reply.error = "the reply holds no \"{\"";
        return reply;
    }
    if (RatingData::Parse(text.substr(brace), reply.data, reply.error)) reply.kind = Kind::List;
    return reply;
}

std::string RatingTimeText(double seconds) {
    // The cap at 1e12 keeps the cast within long long. 125.9 becomes 125 and shows as "2:5".
    long long whole =
        std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(std::min(seconds, 1e12)) : 0;
    return std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

}  // namespace game
