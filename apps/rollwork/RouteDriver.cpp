/*
 * Steers the ball along a parsed route and saves the resulting axis events as a commented replay.
 * StartRoute checks the route and registers a listener; at the first Playing it installs a
 * RouteInput wrapped in an InputRecorder. From then on each Pump lets Decide choose the wanted
 * axes from the live stage, and the changes pass through the recorder. The driver also notes the
 * frame each leg began in, which SaveRouteRecording later matches to event times to place the
 * comments. Saving needs the back end still installed, since it reads the driver and the recorder
 * through raw pointers.
 */
#include "RouteDriver.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "apps/tools/RouteFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/Replay.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/ball/BallEntity.h"
#include "game/camera/CameraController.h"
#include "game/stage/PartEntity.h"
#include "game/stage/PartManager.h"
#include "game/stage/StageManager.h"

namespace directplay {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The driver decides every 0.1 s, so event times fall on round tenths and the file stays short.
constexpr int kDecideEvery = 6;
// How hard it corrects the difference between the wanted and the actual velocity.
constexpr float kSteerGain = 0.6f;
// Below this the push is not worth a key press.
constexpr float kLeastPush = 0.15f;

// These names are compared with the ball named in the route, so they must match its spelling
// exactly.
const char* BallName(game::EBallType t) {
    switch (t) {
        case game::EBallType::Wood:
            return "Wood";
        case game::EBallType::Stone:
            return "Stone";
        case game::EBallType::Paper:
            return "Paper";
        default:
            return "None";
    }
}

// The axes that push the ball along the world direction (x, z) with `strength`: the inverse of
// the keyboard path (16 screen sectors, the controller's offset, the camera's yaw). Snapped to a
// sector's own direction and rounded, so that the file stays readable.
glm::vec2 AxesFor(glm::vec2 worldXZ, float strength, float cameraYawDegrees, float offsetDegrees) {
    float world = std::atan2(worldXZ.y, worldXZ.x) * 180.0f / static_cast<float>(M_PI);
    float screen = world + cameraYawDegrees - offsetDegrees;
    // Rounds to the nearest of 16 sectors of 22.5 degrees. The second modulo brings negative
    // angles into 0 to 15: -45 degrees gives -2, then 14, which is 315 degrees.
    int sector = ((static_cast<int>(std::lround(screen / 22.5f)) % 16) + 16) % 16;
    float a = static_cast<float>(sector * 22.5 * M_PI / 180.0);
    // Strength moves in tenths and never drops below 0.2, so a push of 0.15 that just passes
    // kLeastPush is sent as 0.2.
    float s = std::round(std::clamp(strength, 0.2f, 1.0f) * 10.0f) / 10.0f;
    auto round2 = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    // Sector 2 at strength 0.5 gives 0.35 on both axes.
    return {round2(std::cos(a) * s), round2(std::sin(a) * s)};
}

// Looks up "Root/Child/..." by splitting at the first slash: the first piece names a root object,
// the rest goes to Transform::Find. When the child is not below one root, later roots of the same
// name are tried too. Null means nothing matched.
engine::GameObject* FindByPath(const std::string& path) {
    std::size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->name() != rootName) continue;
        if (slash == std::string::npos) return root;
        if (engine::Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// The back end the driver is: each decision frame it reads the ball and the camera and writes the
// axes that bring the ball toward the current waypoint; it delivers an axis only when it changes.
class RouteInput : public engine::InputBackend {
public:
    explicit RouteInput(stagetools::Route route) : _route(std::move(route)) {}

    void Pump(engine::InputSink& sink, double) override {
        Decide();
        // Exact float comparison is enough, because the wanted values are rounded and stay
        // untouched between decisions. Each axis is compared on its own, so a change of one does
        // not repeat the other.
        if (_wanted.x != _sent.x)
            sink.Deliver(engine::InputEvent::MakeAxis(0.0, engine::InputAxis::Horizontal, _wanted.x));
        if (_wanted.y != _sent.y)
            sink.Deliver(engine::InputEvent::MakeAxis(0.0, engine::InputAxis::Vertical, _wanted.y));
        _sent = _wanted;
        // Counted after Decide, so the first decision sees frame 0. All of the driver's timing
        // rests on this count, not on the clock passed to Pump.
        ++_frame;
    }

    bool over() const { return _over; }
    bool completed() const { return _completed; }
    // The frame each leg began in, for the comments.
    const std::vector<std::pair<int, std::string>>& phases() const { return _phases; }
    const stagetools::Route& route() const { return _route; }

private:
    void Decide() {
        game::StageManager& stage = game::StageManager::inst();
        // Tested before the decision interval, so a pass is noticed in whichever frame it shows.
        if (stage.state() == game::StageState::Passed) {
            // The pass is seen a frame after the one that made it, as a player would see it, and
            // the keys are let go in the next; then the run is over.
            if (_passedAt < 0) {
                _passedAt = _frame;
                // Passing counts as completing the route only while its last leg is current; a
                // pass during an earlier leg ends the run without a saved replay. The axes keep
                // their values for this frame: a pass seen in frame 2100 has its keys let go in
                // 2101.
                _completed = _leg + 1 == _route.legs.size();
                return;
            }
            if (!_over) _phases.emplace_back(_frame, "passed: the keys let go");
            _over = true;
            _wanted = glm::vec2(0.0f);
            return;
        }
        // Needs a route with at least one leg. A ball of the wrong type ends the run here, since
        // the route's speeds and waypoints were made for another one.
        if (_frame == 0) {
            _phases.emplace_back(0, _route.legs[0].comment);
            if (game::BallEntity* ball = stage.currentBall(); ball && BallName(ball->type) != _route.ball) {
                engine::Log::ErrorF("route",
                                    "the route is for a {} ball, but the stage starts with a {} ball",
                                    _route.ball, BallName(ball->type));
                _over = true;
            }
        }
        // Decisions fall on frames 0, 6, 12 and so on. In between, the wanted axes stand and Pump
        // delivers nothing new.
        if (_frame % kDecideEvery != 0) return;
        // Must come before LegDone, so that a fall whose recovery is seen in this decision can end
        // its leg at once.
        NoteFall(stage);
        if (LegDone(stage) && _leg + 1 < _route.legs.size()) {
            // All progress within a leg starts afresh. Clearing _fell keeps a fall in the old leg
            // from ending a later leg that waits for one. The last leg is never left this way; it
            // lasts until the stage is passed.
            ++_leg, _next = 0, _fell = false, _waitStarted = -1;
            _phases.emplace_back(_frame, _route.legs[_leg].comment);
        }
        game::BallEntity* ball = stage.currentBall();
        engine::Camera* cam = stage.currentCamera();
        // Without a ball under control the keys are let go, but the waypoint is kept, and a wait
        // already begun goes on counting frames.
        if (!ball || !cam || stage.prepareFailure || stage.state() != game::StageState::Playing) {
            _wanted = glm::vec2(0.0f);
            return;
        }
        const std::vector<stagetools::RouteWaypoint>& points = _route.legs[_leg].waypoints;
        // Waits one after another are taken in the same decision once each is over.
        while (points[_next].kind != stagetools::RouteWaypoint::Kind::RollTo) {
            // A wait that closes its leg holds the ball here with no keys pressed until the leg's
            // own condition is met, so _next never runs past the last waypoint.
            if (!Waited(points[_next]) || _next + 1 >= points.size()) {
                _wanted = glm::vec2(0.0f);
                return;
            }
            ++_next;
            // The next wait must count from its own start, not from this one's.
            _waitStarted = -1;
        }
        const stagetools::RouteWaypoint* w = &points[_next];
        glm::vec3 p = ball->transform()->position();
        glm::vec3 to = w->at - p;
        to.y = 0.0f;
        // Distance is measured on the ground plane only. The last waypoint is never marked as
        // reached, so the ball goes on being steered to it until the leg ends. At most one rolling
        // waypoint is passed per decision.
        if (glm::length(to) < w->radius && _next + 1 < points.size()) {
            ++_next;
            w = &points[_next];
            // The keys are let go now, and the wait itself starts counting at the next decision,
            // six frames later.
            if (w->kind != stagetools::RouteWaypoint::Kind::RollTo) {
                _wanted = glm::vec2(0.0f);
                return;
            }
            to = w->at - p;
            to.y = 0.0f;
        }
        glm::vec3 v = ball->GetVelocity();
        v.y = 0.0f;
        // Normalizing a zero vector would divide by zero; on top of the waypoint the wanted
        // velocity is zero instead, which brakes the ball.
        glm::vec3 want = glm::length(to) > 1e-3f ? glm::normalize(to) * w->speed : glm::vec3(0.0f);
        // Pushes along the velocity error, so a ball that is too fast is braked. Wanting 3 while
        // rolling at 2 in the same direction gives strength 0.6; at 2.8 it gives 0.12, below
        // kLeastPush, and the keys are let go.
        glm::vec3 push = (want - v) * kSteerGain;
        float strength = std::min(1.0f, glm::length(push));
        if (strength < kLeastPush) {
            _wanted = glm::vec2(0.0f);
            return;
        }
        float offset = stage.cameraController() ? stage.cameraController()->offsetAngle : 0.0f;
        _wanted = AxesFor({push.x, push.z}, strength, cam->transform()->eulerAngles().y, offset);
    }

    // Turns a failure polled over many decisions into one event. _failing is set on entry and
    // noted once; _fell is set only when play has resumed, so a leg until a fall ends with the
    // ball back in play.
    void NoteFall(game::StageManager& stage) {
        if ((stage.prepareFailure || stage.state() == game::StageState::Failure) && !_failing) {
            _failing = true;
            _phases.emplace_back(_frame, "caught: the part fails, then resets to its start point");
        }
        if (_failing && stage.state() == game::StageState::Playing && !stage.prepareFailure) {
            _failing = false;
            _fell = true;
        }
    }

    bool LegDone(game::StageManager& stage) {
        const stagetools::RouteLeg& leg = _route.legs[_leg];
        switch (leg.until) {
            case stagetools::RouteLeg::Until::Part: {
                game::PartManager* parts = stage.partManager();
                // Parts are numbered from 1 in the route, so part 3 is parts()[2]. A number beyond
                // the stage's parts is never reached.
                if (!parts || leg.part > static_cast<int>(parts->parts().size())) return false;
                return stage.currentPart() == parts->parts()[leg.part - 1].get();
            }
            case stagetools::RouteLeg::Until::Fall:
                return _fell;
            // Decide handles the pass itself before it asks about legs.
            case stagetools::RouteLeg::Until::Passed:
                return false;
        }
        return false;
    }

    bool Waited(const stagetools::RouteWaypoint& w) {
        if (w.kind == stagetools::RouteWaypoint::Kind::Wait) {
            if (_waitStarted < 0) _waitStarted = _frame;
            // The small tolerance absorbs float rounding in the frame product. Since this is asked
            // only on decision frames, a wait of 0.25 s begun in frame 12 is due at 27 but ends at
            // 30, after 0.3 s.
            return (_frame - _waitStarted) * kFrameSeconds >= w.seconds - 1e-4f;
        }
        engine::GameObject* o = FindByPath(w.object);
        if (!o) {
            engine::Log::ErrorF("route", "leg {}: waitFor '{}' finds no object", _leg, w.object);
            // Waiting on would only use up the frame limit, so a missing object ends the run as
            // not completed.
            _over = true;
            return false;
        }
        return o->activeInHierarchy() == w.active;
    }

    stagetools::Route _route;
    // What the last decision asked for, and what the sink was last given.
    glm::vec2 _wanted{0.0f}, _sent{0.0f};
    int _frame = 0;
    std::size_t _leg = 0, _next = 0;
    // Frame numbers, with -1 for a wait not yet begun and a pass not yet seen.
    int _waitStarted = -1;
    int _passedAt = -1;
    bool _failing = false, _fell = false, _over = false, _completed = false;
    std::vector<std::pair<int, std::string>> _phases;
};

// The recorder owns the driver and the input system owns the recorder; both pointers are null
// until play starts.
RouteInput* g_driver = nullptr;
engine::InputRecorder* g_tape = nullptr;
std::string g_routePath;

}  // namespace

bool StartRoute(const std::string& routePath, int stage) {
    std::string text;
    if (!engine::ReadTextFile(routePath, text)) {
        engine::Log::ErrorF("route", "{}: cannot be read", routePath);
        return false;
    }
    stagetools::Route route;
    std::vector<std::string> errors;
    if (!stagetools::ParseRoute(text, routePath, route, errors)) {
        for (const auto& e : errors) engine::Log::Error("route", e);
        return false;
    }
    if (route.stage != stage) {
        engine::Log::ErrorF("route", "{} is the route of stage {}, not of stage {}", routePath, route.stage,
                            stage);
        return false;
    }
    g_routePath = routePath;
    auto started = std::make_shared<bool>(false);
    // The route is captured by value because the listener runs long after this function has
    // returned.
    game::StageManager::inst().StateChanged.AddListener([started, route](game::StageState s) {
        if (s != game::StageState::Playing || *started) return;
        *started = true;
        auto driver = std::make_unique<RouteInput>(route);
        // Taken before the move, which leaves the unique_ptr empty.
        g_driver = driver.get();
        auto tape = std::make_unique<engine::InputRecorder>(std::move(driver), kFrameSeconds);
        g_tape = tape.get();
        engine::Input::SetBackend(std::move(tape));
    });
    return true;
}

bool RouteOver() {
    return g_driver && g_driver->over();
}

bool SaveRouteRecording(const std::string& replayPath) {
    if (!g_tape || !g_driver) {
        engine::Log::Error("route", "nothing was recorded: the stage never started");
        return false;
    }
    if (!g_driver->completed()) {
        engine::Log::ErrorF("route", "the route did not take the ball to the end point; {} is not written",
                            replayPath);
        return false;
    }
    // Times on the millisecond: decisions fall on frames 0.1 s apart, so rounding keeps every
    // event in the frame it was recorded in.
    engine::Replay replay = g_tape->replay();
    for (engine::InputEvent& e : replay.events) e.t = std::round(e.t * 1000.0) / 1000.0;
    std::string text = engine::ReplayToJson(replay);
    const std::string head = "{\"version\": 1, ";
    // The comment goes in only when the text opens with exactly this prefix; otherwise the replay
    // is written without it. Going through nlohmann::json quotes and escapes the route's own
    // words.
    if (text.rfind(head, 0) == 0) {
        std::string about = g_driver->route().comment.empty() ? "" : ": " + g_driver->route().comment;
        std::string source = "Routes/" + std::filesystem::path(g_routePath).filename().string();
        text.insert(head.size(),
                    "\"comment\": " +
                        nlohmann::json("recorded by the route driver from " + source + about).dump() + ", ");
    }
    // The comment of each leg on the first event at or after the frame it began in.
    const auto& phases = g_driver->phases();
    // Relies on ReplayToJson starting each event on a new line with two spaces and a brace, in the
    // order of replay.events, so that text position and event index advance together.
    std::size_t at = text.find("\n  {"), event = 0, phase = 0;
    while (at != std::string::npos && event < replay.events.size()) {
        // Takes the first closing brace as the event's end, so an event must hold no nested
        // object.
        std::size_t end = text.find('}', at);
        double t = replay.events[event].t;
        // Half a frame of slack covers the rounded times: a leg begun in frame 6 matches events
        // from about 0.092 s, so one at 0.1 s is taken.
        if (phase < phases.size() && t >= phases[phase].first * kFrameSeconds - kFrameSeconds / 2) {
            std::string comment;
            // When several legs began before this event, only the last one's comment is kept.
            while (phase < phases.size() && t >= phases[phase].first * kFrameSeconds - kFrameSeconds / 2)
                comment = phases[phase++].second;
            if (!comment.empty()) {
                std::string member = ",\"comment\":" + nlohmann::json(comment).dump();
                text.insert(end, member);
                // Moves past the inserted text, so the next search does not look inside the
                // comment.
                end += member.size();
            }
        }
        at = text.find("\n  {", end);
        ++event;
    }
    if (!engine::WriteFileAtomically(replayPath, text)) {
        engine::Log::ErrorF("route", "{}: cannot be written", replayPath);
        return false;
    }
    engine::Log::InfoF("route", "recorded {} events over {:.1f} s to {}", replay.events.size(),
                       replay.events.empty() ? 0.0 : replay.events.back().t, replayPath);
    return true;
}

}  // namespace directplay
