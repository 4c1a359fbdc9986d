// Moving boards, paths, catching splints and hanging lines on small scenes with real physics.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Messages.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/boards/LineSegmentSet.h"
#include "game/mechanisms/boards/MoveBoardMachinery.h"
#include "game/mechanisms/boards/MoveSplintMachinery.h"
#include "game/mechanisms/boards/ParabolaLineMaker.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;

namespace {

using BoardsTest = StageFixture;

// Builds small scenes in code, starts the mechanisms by messages or by moving a transform, and
// compares positions and states after a known time. The board tests share one rig, while the
// splint tests set up jaws, a carrier and trigger volumes themselves. Most waits are worked out
// from durations and distances, so changing a duration, an offset or a starting position means
// working out the waits again. Positions that could come from a division by a zero length are also
// checked for NaN and infinity.
bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The parameter runs over the length of the path, not over its point count. With points at 0, 2, 2
// along x and then 2 up, the length is 4, so t = 0.75 is 3 units in: 2 along x and 1 up. The
// repeated point adds no length and must not be divided by.
TEST_F(BoardsTest, APathSkipsRepeatedPointsAndClampsItsParameter) {
    struct Case {
        std::vector<glm::vec3> points;
        bool closed;
        float t;
        glm::vec3 expected;
    };
    const glm::vec3 o(1, 2, 3);
    for (const Case& c : {
             Case{{o, o, o + glm::vec3(4, 0, 0)}, false, 0.0f, o},  // the first points equal
             Case{{o, o, o + glm::vec3(4, 0, 0)}, false, 0.25f, o + glm::vec3(1, 0, 0)},
             Case{{o, o + glm::vec3(2, 0, 0), o + glm::vec3(2, 0, 0), o + glm::vec3(2, 2, 0)},
                  false,
                  0.75f,
                  o + glm::vec3(2, 1, 0)},
             Case{{o, o, o}, false, 0.5f, o},  // all points equal
             Case{{o, o, o}, true, 0.0f, o}, Case{{o, o + glm::vec3(4, 0, 0)}, false, -1.0f, o},
             Case{{o, o + glm::vec3(4, 0, 0)}, false, 2.0f, o + glm::vec3(4, 0, 0)},
             Case{{o, o + glm::vec3(4, 0, 0), o + glm::vec3(4, 0, 4)},
                  true,
                  2.0f,
                  o},  // closed: back at the start
         }) {
        game::LineSegmentSet path;
        ASSERT_TRUE(path.InitializeFromPoints(c.points, c.closed));
        glm::vec3 p = path.GetPosition(c.t);
        EXPECT_TRUE(Finite(p));
        // The parameter is printed on failure because the cases have no names of their own.
        EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-4f) << c.t;
    }
    // A single point makes no segment, so initialising reports false. Three equal points are
    // accepted and give that point.
    game::LineSegmentSet one;
    EXPECT_FALSE(one.InitializeFromPoints({o}, false));
}

// The holder carries the mechanism and receives the messages; the instance is the body that moves,
// so positions are read from it.
struct BoardRig {
    engine::GameObject* holder;
    engine::GameObject* instance;
    game::MoveBoardMachinery* board;
};

// A 3 x 0.4 x 3 kinematic board whose top is at y = 1.2, on a mechanism node at the origin, with
// a low rim all round (a ball rolls back on a board that speeds up; the rim keeps it aboard).
BoardRig MakeBoard(const std::string& name) {
    engine::GameObject* holder = Node(name, nullptr);
    engine::GameObject* instance = Node(name + "Instance", holder->transform(), {0, 1, 0});
    instance->AddComponent<engine::BoxCollider>()->size = {3, 0.4f, 3};
    // The rims are centred 1.45 out and 0.1 thick, so their outer faces meet the board's edge at
    // 1.5. At 0.3 up and 0.2 high they start exactly on the top surface, 0.2 above the board's
    // centre.
    for (glm::vec3 at : {glm::vec3(1.45f, 0.3f, 0), glm::vec3(-1.45f, 0.3f, 0), glm::vec3(0, 0.3f, 1.45f),
                         glm::vec3(0, 0.3f, -1.45f)}) {
        auto* rim = Node(name + "Rim", instance->transform(), at)->AddComponent<engine::BoxCollider>();
        // The rims set off along x run along z, and the other two run along x.
        rim->size = at.x != 0.0f ? glm::vec3(0.1f, 0.2f, 3) : glm::vec3(3, 0.2f, 0.1f);
    }
    instance->AddComponent<engine::Rigidbody>()->isKinematic = true;
    auto* board = holder->AddComponent<game::MoveBoardMachinery>();
    board->machineryInstance = instance;
    return {holder, instance, board};
}

TEST_F(BoardsTest, ABoardCarriesARestingBallAlongAPathWithARepeatedPoint) {
    BoardRig rig = MakeBoard("Ferry");
    engine::GameObject* pathGo = Node("FerryPath", nullptr);
    auto* line = pathGo->AddComponent<engine::LineRenderer>();
    // Two points are doubled, one at the start and one in the middle, so the path has two segments
    // of zero length in a total of 6.
    line->SetPositions({{0, 1, 0}, {0, 1, 0}, {3, 1, 0}, {3, 1, 0}, {6, 1, 0}});
    rig.board->customPath = line;
    rig.board->duration = 5.0f;
    rig.board->tweenEase = engine::Ease::InOutSine;
    rig.board->style = game::MoveBoardStyle::SingleJourney;
    // The board's top is at 1.2 and the ball rests with its centre 0.5 above it, so 1.7 puts it
    // down without a drop.
    engine::Rigidbody* ball = MakeBall(Wood, {0, 1.7f, 0});
    RunFrames(1);
    InitAndActivate(rig.board);
    EXPECT_FALSE(pathGo->activeSelf());  // the drawn path is hidden
    RunSeconds(1.0f);                    // the ball settles on the board
    glm::vec3 before = ball->position();
    engine::SendMessage(rig.holder, msg::ButtonMachineryPush);
    float largestStep = 0.0f;
    glm::vec3 last = before;
    // The loop covers 360 frames, which at 60 a second is 6 s, one more than the journey takes. It
    // steps frame by frame so that a single jump shows up in largestStep.
    for (int i = 0; i < 6 * 60; ++i) {
        RunFrames(1);
        glm::vec3 p = ball->position();
        ASSERT_TRUE(Finite(p));
        largestStep = std::max(largestStep, glm::distance(p, last));
        last = p;
    }
    EXPECT_EQ(rig.board->state(), game::MoveBoardState::Arrived);
    glm::vec3 boardAt = rig.instance->transform()->position();
    EXPECT_NEAR(glm::distance(boardAt, glm::vec3(6, 1, 0)), 0.0f, 1e-3f);
    // Carried by friction: still on the board at its end, and never jumped there.
    EXPECT_NEAR(ball->position().y, 1.7f, 0.05f);
    // The rim's inner face is 1.4 from the centre and 0.2 high. A ball of radius 0.5 meets its top
    // edge 0.4 before that, at about 1.0, so 1.2 leaves a little room along the path.
    EXPECT_LT(glm::length(glm::vec2(ball->position().x - 6.0f, ball->position().z)), 1.2f);
    // The sine ease is fastest halfway, at π/2 times the average of 6 / 5 units a second, about
    // 1.9. That is about 0.03 a frame at 60 frames a second, so 0.1 allows for rolling but not for
    // a jump.
    EXPECT_LT(largestStep, 0.1f);
}

TEST_F(BoardsTest, ABoardWithNoOffsetAndNoPathArrivesAtOnceWithOneLogLine) {
    BoardRig rig = MakeBoard("StuckBoard");
    rig.board->style = game::MoveBoardStyle::SingleJourney;
    RunFrames(1);
    // The capture starts before activation, so a warning logged there counts as well as one logged
    // by the push.
    engine::LogCapture log;
    InitAndActivate(rig.board);
    rig.instance->transform()->SetLocalPosition({0, 1, 0.5f});  // nudged: a distance, no offset
    RunFrames(2);
    engine::SendMessage(rig.holder, msg::ButtonMachineryPush);
    RunFrames(3);
    EXPECT_EQ(rig.board->state(), game::MoveBoardState::Arrived);
    EXPECT_TRUE(Finite(rig.instance->transform()->position()));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "StuckBoard: no path and moveOffset is zero"), 1u);
    game::MachineryReport report;
    // The validity check reports the same problem as data, under the name of the field to correct.
    rig.board->CheckMachineryValid(report);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].field, "moveOffset");
}

// The board covers 4 units in 2 s, so 2 units a second. The times below follow from that: 1 s out,
// a stop, 1 s for the other half, 0.5 s of pause and 2 s back.
TEST_F(BoardsTest, AStoppedBoardGoesOnAtTheSameAverageSpeedAndTurnsBackAtItsEnds) {
    BoardRig rig = MakeBoard("Lift");
    rig.board->moveOffset = {0, 0, 4};
    rig.board->duration = 2.0f;
    rig.board->tweenEase = engine::Ease::Linear;
    rig.board->style = game::MoveBoardStyle::RoundTrip;
    rig.board->pauseTime = 0.5f;
    RunFrames(1);
    InitAndActivate(rig.board);
    engine::SendMessage(rig.holder, msg::ButtonMachineryOpen);
    RunSeconds(1.0f);
    engine::SendMessage(rig.holder, msg::ButtonMachineryClose);
    float stoppedAt = rig.instance->transform()->localPosition().z;
    EXPECT_NEAR(stoppedAt, 2.0f, 0.1f);
    RunSeconds(0.5f);
    EXPECT_NEAR(rig.instance->transform()->localPosition().z, stoppedAt, 1e-4f);
    // A stop halfway keeps the direction of travel in the state, and the next open message
    // continues from there.
    EXPECT_EQ(rig.board->state(), game::MoveBoardState::Out);
    engine::SendMessage(rig.holder, msg::ButtonMachineryOpen);  // the rest, 2 units, in 1 s
    RunSeconds(0.9f);
    // After 0.9 s the board should be near 3.8. If the remaining half took the full 2 s again, it
    // would be near 3.1 at the next check and miss the 4.0.
    EXPECT_LT(rig.instance->transform()->localPosition().z, 3.99f);
    RunSeconds(0.2f);
    EXPECT_NEAR(rig.instance->transform()->localPosition().z, 4.0f, 0.05f);
    // About 0.1 s of the pause is already over, so 0.4 s of pause and 2 s of return fit into 2.6
    // s.
    RunSeconds(2.6f);  // a pause, back, then it stays
    EXPECT_EQ(rig.board->state(), game::MoveBoardState::Arrived);
    EXPECT_NEAR(rig.instance->transform()->localPosition().z, 0.0f, 1e-3f);
    engine::SendMessage(rig.holder, msg::ButtonMachineryOpen);  // arrived: ignored
    RunSeconds(0.3f);
    EXPECT_EQ(rig.board->state(), game::MoveBoardState::Arrived);
    // Arrived is final for messages, as the ignored one above shows; a reset takes the board out
    // of it.
    rig.board->ResetAsync();
    EXPECT_EQ(rig.board->state(), game::MoveBoardState::Stop);
}

TEST_F(BoardsTest, ASplintCatchesALightBallCarriesItAndLetsItGo) {
    Floor(nullptr, {0, 0, 0}, {20, 1, 20});
    engine::GameObject* holder = Node("Splint", nullptr);
    engine::GameObject* volumes = Node("Volumes", holder->transform());
    // Both volumes are centred on the place where the balls appear. The check volume is the larger
    // one and ends at x = 1.25, so a carrier at x = 3 has left it.
    TriggerBox("Splint", volumes->transform(), {0, 0.6f, 0}, {1.5f, 1.2f, 1.5f});
    TriggerBox("Check", volumes->transform(), {0, 0.6f, 0}, {2.5f, 3.0f, 2.5f});
    engine::GameObject* instance = Node("SplintInstance", holder->transform());
    engine::GameObject* jawA = Node("JawA", instance->transform(), {-2, 0.5f, 0});
    engine::GameObject* jawB = Node("JawB", instance->transform(), {2, 0.5f, 0});
    engine::GameObject* driver = Node("Driver", instance->transform());
    engine::GameObject* splintGo = Node("Carrier", instance->transform(), {0, 0.05f, 0});
    splintGo->AddComponent<engine::BoxCollider>()->size = {1.2f, 0.1f, 1.2f};
    auto* splint = holder->AddComponent<game::MoveSplintMachinery>();
    splint->machineryInstance = instance;
    splint->boardATS = jawA->transform();
    splint->boardBTS = jawB->transform();
    splint->targetTS = driver->transform();
    splint->splintTS = splintGo->transform();
    splint->targetPos = {3, 2, 0};
    RunFrames(1);
    InitAndActivate(splint);
    EXPECT_FALSE(splint->splintBlocks());

    // The driver travels 0.8 along z: the jaws close by 0.8 × 4 each side... until their gap is
    // 1.2 or less, and only then does the splint's collider block.
    for (int i = 0; i < 8; ++i) {
        // With the factor 4, three steps leave a gap of 4 - 2 × 1.2 = 1.6, and the fourth brings
        // it to 1.2 or less. The other steps check that more travel keeps the splint blocking.
        driver->transform()->SetLocalPosition({0, 0, 0.1f * (i + 1)});
        RunFrames(1);
    }
    EXPECT_TRUE(splint->splintBlocks());
    EXPECT_LE(jawB->transform()->localPosition().x - jawA->transform()->localPosition().x, 1.2f + 1e-4f);

    // A wooden ball at a travel of 0.8 is not caught; a paper ball is.
    engine::Rigidbody* wood = MakeBall(Wood, {0, 0.6f, 0}, nullptr, false);
    RunSeconds(0.2f);
    EXPECT_FALSE(splint->holdsBall());
    // The wooden ball has to be gone before the paper one appears in the same place; the two
    // frames let the destruction take effect.
    engine::Destroy(wood->gameObject());
    RunFrames(2);
    engine::Rigidbody* paper = MakeBall(Paper, {0, 0.6f, 0}, nullptr, false);
    RunSeconds(0.2f);
    ASSERT_TRUE(splint->holdsBall());
    // While it is held, the ball is kinematic and a child of the carrier, so it moves with it and
    // physics does not pull it away. Both are undone on release.
    EXPECT_TRUE(paper->isKinematic);
    EXPECT_EQ(paper->transform()->parent(), splintGo->transform());
    // Carried along x, then y, then z, 2 s each, out of the check volume; let go there.
    RunSeconds(6.5f);
    EXPECT_NEAR(splintGo->transform()->localPosition().x, 3.0f, 1e-3f);
    EXPECT_NEAR(splintGo->transform()->localPosition().y, 2.0f, 1e-3f);
    RunSeconds(0.7f);
    EXPECT_FALSE(splint->holdsBall());
    EXPECT_FALSE(paper->isKinematic);
    EXPECT_EQ(paper->transform()->parent(), nullptr);
}

TEST_F(BoardsTest, AHeldBallDestroyedByAResetIsNotTouchedAfterwards) {
    engine::GameObject* holder = Node("Splint", nullptr);
    engine::GameObject* volumes = Node("Volumes", holder->transform());
    TriggerBox("Splint", volumes->transform(), {0, 0.6f, 0}, {1.5f, 1.2f, 1.5f});
    TriggerBox("Check", volumes->transform(), {0, 0.6f, 0}, {2.5f, 3.0f, 2.5f});
    engine::GameObject* instance = Node("SplintInstance", holder->transform());
    engine::GameObject* jawA = Node("JawA", instance->transform(), {-2, 0.5f, 0});
    engine::GameObject* jawB = Node("JawB", instance->transform(), {2, 0.5f, 0});
    engine::GameObject* splintGo = Node("Carrier", instance->transform(), {0, 0.05f, 0});
    splintGo->AddComponent<engine::BoxCollider>()->size = {1.2f, 0.1f, 1.2f};
    auto* splint = holder->AddComponent<game::MoveSplintMachinery>();
    splint->machineryInstance = instance;
    splint->boardATS = jawA->transform();
    splint->boardBTS = jawB->transform();
    splint->targetTS = Node("Driver", instance->transform())->transform();
    splint->splintTS = splintGo->transform();
    RunFrames(1);
    InitAndActivate(splint);
    // The driver has not moved in this test, so a paper ball is caught with the jaws still fully
    // open.
    engine::Rigidbody* paper = MakeBall(Paper, {0, 0.6f, 0}, nullptr, false);
    RunSeconds(0.2f);
    ASSERT_TRUE(splint->holdsBall());
    engine::Collider* ballCollider = paper->gameObject()->GetComponent<engine::Collider>();
    // The reset that failed the ball destroys it; the mechanism still remembers it.
    splint->ResetAsync();
    engine::Destroy(paper->gameObject());
    RunFrames(2);
    EXPECT_FALSE(splint->holdsBall());
    splint->Activate();
    // A new ball in the check volume is neither carried nor released for the gone one.
    engine::Rigidbody* next = MakeBall(Paper, {0, 1.5f, 3}, nullptr, false);
    splint->CheckStay(next->gameObject()->GetComponent<engine::Collider>());
    splint->CheckExit(next->gameObject()->GetComponent<engine::Collider>());
    RunSeconds(1.0f);
    // The carrier still has its starting height of 0.05, so no carrying began.
    EXPECT_NEAR(splintGo->transform()->localPosition().y, 0.05f, 1e-4f);
    (void)ballCollider;
}

TEST_F(BoardsTest, AHangingLineSagsToItsDepthAndFollowsItsTarget) {
    engine::GameObject* target = Node("Hook", nullptr, {10, 0, 0});
    engine::GameObject* ropeGo = Node("Rope", nullptr);
    auto* line = ropeGo->AddComponent<engine::LineRenderer>();
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 10; ++i) points.push_back({static_cast<float>(i), 0, 0});
    line->SetPositions(points);
    auto* rope = ropeGo->AddComponent<game::ParabolaLineMaker>();
    rope->targetTransoform = target->transform();
    // With both indices at 0, the curve takes in the line from its first point to its last.
    rope->startIndex = 0;
    rope->endIndex = 0;
    rope->depth = 2.0f;
    RunFrames(1);
    rope->CalcParabolaLine();
    EXPECT_NEAR(line->GetPosition(5).y, -2.0f, 1e-4f);  // ends level: the middle sags by depth
    target->transform()->SetPosition({10, 1, 0});       // the target end 1 higher
    // Nobody calls CalcParabolaLine() here: a frame is enough for the rope to notice that its
    // target has moved.
    RunFrames(1);
    EXPECT_NEAR(line->GetPosition(10).y, 1.0f, 1e-5f);
    float lowest = 0.0f;
    for (int i = 0; i <= 10; ++i) lowest = std::min(lowest, line->GetPosition(i).y);
    // With ends at 0 and 1 and a low of -2, the lowest point of the parabola lies near x = 4.5,
    // between two points of the line. The nearest points are about 0.02 higher, hence the wide
    // tolerance.
    EXPECT_NEAR(lowest, -2.0f, 0.1f);  // 2 below the lower end

    struct Bad {
        int start, end;
        const char* text;
    };
    // The line has 11 points, so indices run from 0 to 10 and both -1 and 11 are refused. In the
    // last case each index is valid alone, but 6 + 5 = 11 leaves no points for the curve.
    for (Bad b : {Bad{-1, 1, "'起始节点'范围无效"}, Bad{11, 1, "'起始节点'范围无效"},
                  Bad{1, 11, "'结束节点'范围无效"}, Bad{6, 5, "'起始节点'+'结束节点'的和不能大于顶点数"}}) {
        engine::GameObject* go = Node("BadRope", nullptr);
        go->AddComponent<engine::LineRenderer>()->SetPositions(points);
        auto* bad = go->AddComponent<game::ParabolaLineMaker>();
        bad->targetTransoform = target->transform();
        bad->startIndex = b.start;
        bad->endIndex = b.end;
        // The capture exists before the first frame, in which the rope checks its values, logs
        // once and disables itself.
        engine::LogCapture log;
        RunFrames(1);
        EXPECT_FALSE(bad->enabled()) << b.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, b.text), 1u);
        // The target moves so that a rope still following it would recalculate with the bad
        // indices.
        target->transform()->SetPosition({10, -3.0f * b.start, 2});  // moving it reads nothing
        RunFrames(2);
        ASSERT_TRUE(bad->CheckParamesValid().has_value());
        EXPECT_EQ(*bad->CheckParamesValid(), b.text);
    }
}

}  // namespace
