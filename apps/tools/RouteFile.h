// Route files (assets/Routes/N.json): how the route driver steers a stage's ball, leg by leg.
//
// {"version": 1, "stage": 1, "ball": "Wood", "comment": "...", "legs": [
//   {"comment": "down to part 2", "until": {"part": 2},
//    "waypoints": [{"at": [0, 0, 12], "speed": 4}, {"at": [0, -2, 25], "speed": 4, "radius": 1}]},
//   {"comment": "wait for the door", "until": {"part": 3},
//    "waypoints": [{"wait": 1.5}, {"waitFor": "MapRoot/Part_2/Component/Door", "active": false},
//                  {"at": [0, -2, 40], "speed": 3}]},
//   {"comment": "off the side on purpose", "until": "fall", "waypoints": [...]},
//   {"comment": "to the end point", "until": "passed", "waypoints": [...]}]}
//
// A leg ends when its "until" happens: {"part": N} the N-th part (1 first) becomes current, "fall"
// the part fails and play resumes after the reset, "passed" the stage is passed (the last leg). A
// waypoint is a place to roll to ("at", world position; "speed" wanted on the way, metres a second,
// default 3; "radius" how near counts as there, default 1), a pause with the keys let go ("wait"
// seconds), or a wait for a mechanism ("waitFor" an object path from the scene root, until it is
// "active" or not). After its last waypoint a leg keeps steering to it. "ball" is the kind the
// stage's first start point makes ("Wood", "Stone", "Paper"); the driver refuses another.
#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace stagetools {

struct RouteWaypoint {
    enum class Kind { RollTo, Wait, WaitFor };
    Kind kind = Kind::RollTo;
    glm::vec3 at{0.0f};
    float speed = 3.0f;
    float radius = 1.0f;
    float seconds = 0.0f;
    std::string object;
    bool active = true;
};

struct RouteLeg {
    enum class Until { Part, Fall, Passed };
    std::string comment;
    Until until = Until::Passed;
    int part = 0;  // for Until::Part, 1 is the first part
    std::vector<RouteWaypoint> waypoints;
};

struct Route {
    int version = 1;
    int stage = 0;
    std::string ball = "Wood";
    std::string comment;
    std::vector<RouteLeg> legs;
};

// Reads `text` (named `sourceName` in messages). On any problem answers false and adds one line
// per problem to `errors`, "<source>: <JSON path>: <what is wrong>". `out` is written on success.
bool ParseRoute(std::string_view text, std::string_view sourceName, Route& out,
                std::vector<std::string>& errors);

}  // namespace stagetools
