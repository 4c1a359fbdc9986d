// Requests are checked member by member: a peer may send anything, and nothing it sends reaches
// the store unchecked (sizes, types, ranges, the GUID's form, the name's characters).
#include "apps/rollwork-leaderboard/Protocol.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace leaderboard {

namespace {

using nlohmann::json;

// Turns the text of one message into a Request, and a list of rows into the bytes of a reply.
// ParseRequest picks the kind from the command word, parses the rest as JSON and gives up at the
// first member that fails, so a row is filled in only after every check has passed. The member
// helpers answer nullopt for a missing, mistyped or unacceptable value, and ParseRequest words the
// problem. Failures return a fresh Request that keeps its default Invalid kind, not the
// half-filled one.
Request Invalid(std::string problem) {
    Request r;
    r.problem = std::move(problem);
    return r;
}

// The JSON library keeps non-negative whole numbers as unsigned and negative ones as signed, so
// each form is compared with int's range before narrowing: 2147483648 is refused in the first
// branch, -5 passes through the second. A number written as 1.0 is a float and is refused.
std::optional<int> IntMember(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    auto v = it->get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// The standard hyphenated form, 8-4-4-4-12 hexadecimal digits; stored in lower case.
std::optional<std::string> GuidMember(const json& object) {
    auto it = object.find("G");
    if (it == object.end() || !it->is_string()) return std::nullopt;
    std::string g = it->get<std::string>();
    if (g.size() != 36) return std::nullopt;
    for (std::size_t i = 0; i < g.size(); ++i) {
        bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // Compares both ways, so a missing hyphen and a misplaced one are both refused.
        if (hyphen != (g[i] == '-')) return std::nullopt;
        if (!hyphen && !std::isxdigit(static_cast<unsigned char>(g[i]))) return std::nullopt;
        // Lower case makes one key of a GUID sent in either case, so a player does not get two
        // rows on a stage.
        g[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(g[i])));
    }
    return g;
}

// Counts code points of text the JSON reader has already checked as UTF-8; refuses control
// characters, which no typed name holds and which would garble a list.
std::optional<std::size_t> NameLength(const std::string& name) {
    std::size_t count = 0;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return std::nullopt;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "é" is C3 A9: C3 & C0
        // is C0 and counts, A9 & C0 is 80 and does not, giving 1.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

Request ParseRequest(std::string_view text) {
    Request request;
    std::string_view body;
    if (text.substr(0, 3) == "R20") {
        request.kind = Request::Kind::Best;
        body = text.substr(3);
    } else if (text.substr(0, 2) == "S1") {
        request.kind = Request::Kind::Store;
        body = text.substr(2);
    } else {
        return Invalid("an unknown command");
    }
    // Without exceptions a parse error yields a discarded value, so bad input becomes an Invalid
    // request instead of a throw through the event loop. An empty body ends up there too.
    json content = json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (content.is_discarded()) return Invalid("content that is not JSON (or not UTF-8)");
    if (!content.is_object()) return Invalid("content that is not a JSON object");
    auto stage = IntMember(content, "ID");
    if (!stage) return Invalid("no whole-number \"ID\"");
    request.stageId = *stage;
    // A Best request needs the stage alone; other members are ignored.
    if (request.kind == Request::Kind::Best) return request;

    auto guid = GuidMember(content);
    if (!guid) return Invalid("no GUID \"G\"");
    auto name = content.find("N");
    if (name == content.end() || !name->is_string()) return Invalid("no text \"N\"");
    std::string nameText = name->get<std::string>();
    auto length = NameLength(nameText);
    // The missing length is tested first, since the later tests dereference it.
    if (!length || *length == 0 || *length > kMaxNameCharacters)
        return Invalid("a name \"N\" that is empty, longer than 16 characters or holds control characters");
    auto time = content.find("T");
    if (time == content.end() || !time->is_number()) return Invalid("no number \"T\"");
    double seconds = time->get<double>();
    // Both ends are allowed: 0 and 1e7 pass.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e7) return Invalid("a time \"T\" out of range");
    auto score = IntMember(content, "R");
    if (!score) return Invalid("no whole-number \"R\"");
    request.row = ScoreRow{*guid, std::move(nameText), *score, seconds};
    return request;
}

std::string BuildBestReply(int stageId, const std::vector<ScoreRow>& rows) {
    json list = json::array();
    for (const ScoreRow& row : rows)
        list.push_back(json{{"G", row.guid}, {"N", row.name}, {"R", row.score}, {"T", row.time}});
    // dump escapes control characters inside strings, so the zero byte added below is the only one
    // and marks the end. Without rows, "L" is an empty array.
    std::string reply = "RL" + json{{"ID", stageId}, {"L", std::move(list)}}.dump();
    reply.push_back('\0');
    return reply;
}

}  // namespace leaderboard
