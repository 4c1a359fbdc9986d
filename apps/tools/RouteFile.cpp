/*
 * Turns the JSON text of a route into a Route. ParseRoute reads the top-level members and hands
 * each leg to Reader::Leg, which hands each waypoint to Reader::Waypoint; they report through
 * Reader::Problem, which adds a line to the caller's list and clears one shared flag. Malformed
 * text or a root that is not an object ends the parse at once, while later problems are gathered
 * so that one run shows them together. The route is built in a local and moved to the caller only
 * if the flag still stands.
 */
#include "apps/tools/RouteFile.h"

#include <nlohmann/json.hpp>

#include <set>

namespace stagetools {

namespace {

using nlohmann::json;

// Keeps a view of the source name and a reference to the error list, so both must outlive it.
// After a problem the legs and waypoints it fills may be half read; ok() tells whether they can be
// used.
class Reader {
public:
    Reader(std::string_view source, std::vector<std::string>& errors) : _source(source), _errors(errors) {}

    bool ok() const { return _ok; }

    // An empty path stands for the whole document and shows as "/". Source "a.json" with path
    // "/stage" gives a line that starts "a.json: /stage: ".
    void Problem(const std::string& path, const std::string& what) {
        _errors.push_back(std::string(_source) + ": " + (path.empty() ? "/" : path) + ": " + what);
        _ok = false;
    }

    // Members of `j` outside `known` are errors: a misspelt member is caught, not ignored.
    void OnlyKnown(const json& j, const std::string& path, std::initializer_list<const char*> known) {
        std::set<std::string> names(known.begin(), known.end());
        // A comment is allowed in every object checked here, so callers need not list it.
        names.insert("comment");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!names.count(it.key())) Problem(path + "/" + it.key(), "unknown member '" + it.key() + "'");
    }

    // A value of the wrong type leaves `out` as it was and answers false. A number below `min` is
    // still stored and answers true, but Problem has cleared the flag by then, so the route is
    // refused either way; that is why the callers here can ignore the answer.
    bool Number(const json& j, const std::string& path, float& out, float min) {
        if (!j.is_number()) {
            Problem(path, "expected a number, got " + j.dump());
            return false;
        }
        out = j.get<float>();
        if (out < min) Problem(path, "must be at least " + json(min).dump());
        return true;
    }

    // The first of "at", "wait" and "waitFor" to be found decides the kind, and the other two then
    // count as unknown members: {"at": [0, 0, 1], "wait": 2} is read as a place to roll to and
    // reports "wait". A member left out keeps the default from RouteWaypoint.
    void Waypoint(const json& j, const std::string& path, RouteWaypoint& w) {
        if (!j.is_object()) return Problem(path, "a waypoint must be an object, got " + j.dump());
        if (j.contains("at")) {
            OnlyKnown(j, path, {"at", "speed", "radius"});
            const json& at = j["at"];
            if (!at.is_array() || at.size() != 3 || !at[0].is_number() || !at[1].is_number() ||
                !at[2].is_number())
                Problem(path + "/at", "expected [x, y, z], got " + at.dump());
            else
                w.at = {at[0].get<float>(), at[1].get<float>(), at[2].get<float>()};
            if (j.contains("speed")) Number(j["speed"], path + "/speed", w.speed, 0.1f);
            if (j.contains("radius")) Number(j["radius"], path + "/radius", w.radius, 0.1f);
        } else if (j.contains("wait")) {
            OnlyKnown(j, path, {"wait"});
            w.kind = RouteWaypoint::Kind::Wait;
            Number(j["wait"], path + "/wait", w.seconds, 0.0f);
        } else if (j.contains("waitFor")) {
            OnlyKnown(j, path, {"waitFor", "active"});
            w.kind = RouteWaypoint::Kind::WaitFor;
            if (!j["waitFor"].is_string() || j["waitFor"].get<std::string>().empty())
                Problem(path + "/waitFor", "expected an object path, got " + j["waitFor"].dump());
            else
                w.object = j["waitFor"].get<std::string>();
            if (j.contains("active")) {
                if (!j["active"].is_boolean())
                    Problem(path + "/active", "expected true or false");
                else
                    w.active = j["active"].get<bool>();
            }
        } else {
            Problem(path, "a waypoint needs \"at\", \"wait\" or \"waitFor\"");
        }
    }

    void Leg(const json& j, const std::string& path, RouteLeg& leg) {
        if (!j.is_object()) return Problem(path, "a leg must be an object, got " + j.dump());
        OnlyKnown(j, path, {"until", "waypoints"});
        if (j.contains("comment") && j["comment"].is_string()) leg.comment = j["comment"].get<std::string>();
        // operator[] on a const json needs the key to exist, so contains is asked first;
        // "waypoints" below is read the same way.
        const json* until = j.contains("until") ? &j["until"] : nullptr;
        if (!until) {
            Problem(path, "a leg needs \"until\"");
        } else if (*until == "fall") {
            leg.until = RouteLeg::Until::Fall;
        } else if (*until == "passed") {
            leg.until = RouteLeg::Until::Passed;
        } else if (until->is_object() && until->size() == 1 && until->contains("part") &&
                   (*until)["part"].is_number_integer() && (*until)["part"].get<int>() >= 1) {
            // The size test keeps out extra members, so {"part": 2, "x": 1} ends in the error
            // below. The type is tested before get<int>, which would throw on a string.
            leg.until = RouteLeg::Until::Part;
            leg.part = (*until)["part"].get<int>();
        } else {
            Problem(path + "/until", "expected \"fall\", \"passed\" or {\"part\": N}, got " + until->dump());
        }
        const json* points = j.contains("waypoints") ? &j["waypoints"] : nullptr;
        if (!points || !points->is_array() || points->empty())
            return Problem(path + "/waypoints", "a leg needs a non-empty array of waypoints");
        for (std::size_t i = 0; i < points->size(); ++i) {
            // The waypoint is added first and filled in place. The reference from back() is used
            // up before the next emplace_back, which may move the elements.
            leg.waypoints.emplace_back();
            Waypoint((*points)[i], path + "/waypoints/" + std::to_string(i), leg.waypoints.back());
        }
    }

private:
    std::string_view _source;
    std::vector<std::string>& _errors;
    // Nothing sets this back to true, so one problem anywhere refuses the whole route.
    bool _ok = true;
};

}  // namespace

bool ParseRoute(std::string_view text, std::string_view sourceName, Route& out,
                std::vector<std::string>& errors) {
    Reader r(sourceName, errors);
    // The last argument turns exceptions off: malformed text comes back as a discarded value.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        r.Problem("", "malformed JSON");
        return false;
    }
    if (!j.is_object()) {
        r.Problem("", "a route must be a JSON object");
        return false;
    }
    Route route;
    r.OnlyKnown(j, "", {"version", "stage", "ball", "legs"});
    if (j.value("version", 1) != 1) r.Problem("/version", "only version 1 is known");
    if (!j.contains("stage") || !j["stage"].is_number_integer() || j["stage"].get<int>() < 1)
        r.Problem("/stage", "expected the stage's id (1 or more)");
    else
        route.stage = j["stage"].get<int>();
    // A route without "ball" keeps the default of Route, "Wood".
    if (j.contains("ball")) {
        const json& b = j["ball"];
        if (b != "Wood" && b != "Stone" && b != "Paper")
            r.Problem("/ball", "expected \"Wood\", \"Stone\" or \"Paper\", got " + b.dump());
        else
            route.ball = b.get<std::string>();
    }
    if (j.contains("comment") && j["comment"].is_string()) route.comment = j["comment"].get<std::string>();
    if (!j.contains("legs") || !j["legs"].is_array() || j["legs"].empty()) {
        r.Problem("/legs", "a route needs a non-empty array of legs");
    } else {
        const json& legs = j["legs"];
        for (std::size_t i = 0; i < legs.size(); ++i) {
            route.legs.emplace_back();
            r.Leg(legs[i], "/legs/" + std::to_string(i), route.legs.back());
        }
        // A leg whose "until" could not be read still holds the default, Passed, so the question
        // means something only when the legs were read without a problem. With three legs the path
        // is "/legs/2/until".
        if (r.ok() && route.legs.back().until != RouteLeg::Until::Passed)
            r.Problem("/legs/" + std::to_string(legs.size() - 1) + "/until",
                      "the last leg must end with \"passed\"");
    }
    if (!r.ok()) return false;
    out = std::move(route);
    return true;
}

}  // namespace stagetools
