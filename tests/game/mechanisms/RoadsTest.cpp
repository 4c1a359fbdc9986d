// Roads of many pieces: ordering (also with nearly equal coordinates), seeded scattered poses,
// sinking and gathering sequences, the dropping plank, and the list and matrix helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Messages.h"
#include "game/machinery/framework/MachineryMessages.h"
#include "game/mechanisms/doors/QuaternionAngle.h"
#include "game/mechanisms/roads/ListExtensions.h"
#include "game/mechanisms/roads/MatrixExtensions.h"
#include "game/mechanisms/roads/RoadGatherMachinery.h"
#include "game/mechanisms/roads/RoadPushMachinery.h"
#include "game/mechanisms/roads/RoadSinkMachinery.h"
#include "tests/game/mechanisms/MechanismTestSupport.h"
#include "tests/game/mechanisms/StageMapFixture.h"

using namespace stagetest;
using namespace mechtest;
namespace msg = game::MachineryMessages;
using Road = game::RoadAnimateMachinery;

namespace {

using RoadsTest = StageFixture;

// Lists the direct children in child order, which is the node order that the sort tests take as
// their starting point and as the expected result of a tie.
std::vector<engine::Transform*> Pieces(engine::Transform* group) {
    std::vector<engine::Transform*> out;
    for (int i = 0; i < group->childCount(); ++i) out.push_back(group->GetChild(i));
    return out;
}

// Child order is A, B, C, D. The x of B and D differ by only 0.000004, which counts as equal, so a
// style with a second axis has to use it. An inverse of -1 turns that axis from ascending to
// descending: in the second case 0.9, 0.2, -0.5 puts D and B before A and C, while y still ascends
// and keeps D (0) before B (1).
TEST_F(RoadsTest, PiecesAreOrderedByTheirGroupsStyle) {
    engine::GameObject* g = Node("Group", nullptr);
    engine::Transform* a = Node("A", g->transform(), {0.2f, 5, 0})->transform();
    engine::Transform* b = Node("B", g->transform(), {0.900001f, 1, 0})->transform();
    engine::Transform* c = Node("C", g->transform(), {-0.5f, 0, 0})->transform();
    engine::Transform* d = Node("D", g->transform(), {0.900005f, 0, 0})->transform();
    struct Case {
        Road::SortStyle style;
        glm::vec3 inverse;
        std::vector<engine::Transform*> order;
    };
    // In the Y case the heights 5, 1, 0, 0 for A to D give C, D, B, A: C and D tie at 0 and stay
    // in node order.
    for (const Case& k : {
             // x within the window of each other: y decides between B and D.
             Case{Road::SortStyle::Xyz, {1, 1, 1}, {c, a, d, b}},
             Case{Road::SortStyle::Xyz, {-1, 1, 1}, {d, b, a, c}},
             // Integer parts: 0.2, 0.9 and -0.5 all truncate to 0 and keep node order.
             Case{Road::SortStyle::X, {1, 1, 1}, {a, b, c, d}},
             Case{Road::SortStyle::Y, {1, 1, 1}, {c, d, b, a}},
             Case{Road::SortStyle::Node, {1, 1, 1}, {a, b, c, d}},
         }) {
        // SortPieces reorders the vector in place, so each case takes a new copy. Otherwise the
        // cases that fall back on node order would start from the previous case's result.
        std::vector<engine::Transform*> pieces = Pieces(g->transform());
        Road::SortPieces(pieces, k.style, k.inverse);
        EXPECT_EQ(pieces, k.order) << static_cast<int>(k.style);
    }
}

// Closeness within a window is not transitive: p can tie with q and q with r while p and r differ.
// A comparison with a tolerance can therefore contradict itself over a dense cluster, so the test
// checks that the result is still a complete and sensibly ordered list.
TEST_F(RoadsTest, AThousandNearlyCoincidentPiecesSortToAValidOrder) {
    engine::GameObject* g = Node("Rubble", nullptr);
    // The fixed seed repeats the same cluster on each run. Seven ticks per axis give 7 * 7 * 7 =
    // 343 possible points for 1000 pieces, so some pieces must coincide exactly.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> tick(0, 6);
    for (int i = 0; i < 1000; ++i) {
        // Coordinates on a 0.000005 grid: many pairs inside the window, many exactly equal.
        glm::vec3 p(tick(random) * 0.000005f, tick(random) * 0.000005f, tick(random) * 0.000005f);
        Node("Stone" + std::to_string(i), g->transform(), p);
    }
    for (Road::SortStyle style : {Road::SortStyle::Xyz, Road::SortStyle::Zyx, Road::SortStyle::Yxz}) {
        std::vector<engine::Transform*> pieces = Pieces(g->transform());
        Road::SortPieces(pieces, style, {1, -1, 1});
        ASSERT_EQ(pieces.size(), 1000u);
        // A set drops duplicates, so 1000 distinct pointers among 1000 entries means that no piece
        // was lost or written twice.
        EXPECT_EQ(std::set<engine::Transform*>(pieces.begin(), pieces.end()).size(), 1000u);
        // The style's value picks a row of three axis indices, the most significant axis first.
        const int* axes = Road::SortVector3Index[static_cast<int>(style)];
        // Neighbours that one axis tells apart are in that axis's order.
        for (size_t i = 1; i < pieces.size(); ++i) {
            glm::vec3 pa = pieces[i - 1]->position(), pb = pieces[i]->position();
            for (int k = 0; k < 3; ++k) {
                int axis = axes[k];
                float diff = pa[axis] - pb[axis];
                // A difference inside the window decides nothing, so the next axis is looked at.
                // The first axis outside the window settles the pair, and the loop stops there
                // because the less significant axes may then run either way.
                if (std::fabs(diff) < Road::kSortWindow) continue;
                // The sort was called with inverse {1, -1, 1}, so y descends. For y values 0.00002
                // then 0.00001 the difference is 0.00001, and the sign makes it negative as the
                // check expects.
                float sign = axis == 1 ? -1.0f : 1.0f;
                EXPECT_LT(diff * sign, 0.0f) << i;
                break;
            }
        }
    }
}

// The range arguments are a start index and a count. A negative one is out of range, while 3 + 3 =
// 6 against five elements is an invalid argument, as is a default-constructed comparison.
TEST_F(RoadsTest, TheListHelpersRejectBadRangesAndSortStably) {
    std::vector<int> list{5, 1, 4, 1, 3};
    game::ListExtensions::Comparison<int> none;
    EXPECT_THROW(game::ListExtensions::StableSort(list, none), std::invalid_argument);
    EXPECT_THROW(game::ListExtensions::Sort(list, 0, 5, none), std::invalid_argument);
    game::ListExtensions::FunctorComparer<int> plain{};
    EXPECT_THROW(game::ListExtensions::StableSort(list, -1, 2, plain), std::out_of_range);
    EXPECT_THROW(game::ListExtensions::StableSort(list, 0, -1, plain), std::out_of_range);
    EXPECT_THROW(game::ListExtensions::StableSort(list, 3, 3, plain), std::invalid_argument);
    // Sorts indices 1 to 3, turning 1, 4, 1 into 1, 1, 4. The 5 and the 3 at the ends must not
    // move, which also requires the rejected calls above to have left the list untouched.
    game::ListExtensions::StableSort(list, 1, 3, plain);  // only the middle three
    EXPECT_EQ(list, (std::vector<int>{5, 1, 1, 4, 3}));
    // Stable: pairs with equal keys keep their order.
    std::vector<std::pair<int, char>> pairs{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}};
    // The comparison returns a signed number, negative when x goes first. Subtracting is fine for
    // these small keys but could overflow for very large ones of opposite sign.
    game::ListExtensions::StableSort<std::pair<int, char>>(
        pairs, [](const auto& x, const auto& y) { return x.first - y.first; });
    EXPECT_EQ(pairs, (std::vector<std::pair<int, char>>{{1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}}));
}

// Fixes the order of the steps: scale, turn about the given origin, then translate. Swapping any
// two would move the test point elsewhere.
TEST_F(RoadsTest, AffineMatricesScaleRotateAboutAnOriginAndTranslate) {
    glm::quat q = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    glm::mat4 m = game::MatrixExtensions::AffineTransformation({2, 1, 1}, {1, 0, 0}, q, {0, 5, 0});
    glm::vec3 p(1, 0, 0);
    // Worked through: (1,0,0) scales to (2,0,0), which is (1,0,0) from the origin of rotation. A
    // quarter turn about y makes that (0,0,-1), adding the origin back gives (1,0,-1), and the
    // translation gives (1,5,-1).
    glm::vec3 want = q * (glm::vec3(2, 0, 0) - glm::vec3(1, 0, 0)) + glm::vec3(1, 0, 0) + glm::vec3(0, 5, 0);
    EXPECT_NEAR(glm::distance(glm::vec3(m * glm::vec4(p, 1)), want), 0.0f, 1e-5f);
    // Both centres are zero here, so neither the scale nor the turn adds to the translation, and
    // the matrix should give back exactly the parts it was built from.
    glm::mat4 plain = game::MatrixExtensions::Transformation({0, 0, 0}, glm::quat(1, 0, 0, 0), {1, 3, 1},
                                                             {0, 0, 0}, q, {4, 0, 0});
    EXPECT_NEAR(glm::distance(game::MatrixExtensions::ExtractPosition(plain), glm::vec3(4, 0, 0)), 0.0f,
                1e-5f);
    EXPECT_NEAR(game::MatrixExtensions::ExtractScale(plain).y, 3.0f, 1e-5f);
    EXPECT_NEAR(game::QuaternionAngle(game::MatrixExtensions::ExtractRotation(plain), q), 0.0f, 0.05f);
    // A zero y scale leaves a matrix column of length zero. Normalising it blindly would divide by
    // zero, so the extracted rotation has to stay finite.
    glm::mat4 flat = game::MatrixExtensions::AffineTransformation({1, 0, 1}, {}, q, {});
    glm::quat r = game::MatrixExtensions::ExtractRotation(flat);
    EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x));
}

// A row of n unit pieces along z at x = 0 under a group node at the origin.
engine::GameObject* Row(const std::string& name, int n, glm::vec3 origin = glm::vec3(0.0f),
                        engine::Transform* parent = nullptr) {
    // The spacing along z equals the box length of 1, so neighbouring pieces meet without a gap.
    engine::GameObject* g = Node(name, parent, origin);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* piece =
            Node(name + "Piece" + std::to_string(i), g->transform(), glm::vec3(0, 0, i));
        piece->AddComponent<engine::BoxCollider>()->size = {3, 0.3f, 1};
    }
    return g;
}

// The component sits on a holder of its own, apart from the group, so the holder is never one of
// the pieces. Sorting by z matches the way Row lays them out, which lets the tests use GetChild(i)
// as the i-th piece of the road. The road comes back without being set up: set its fields first,
// then call OnInit, which computes the start poses from them.
template <typename T>
T* MakeRoad(engine::GameObject* group, engine::Transform* parent = nullptr) {
    engine::GameObject* holder = Node(group->name() + "Road", parent);
    auto* road = holder->AddComponent<T>();
    game::RoadGroupData data;
    data.transform = group->transform();
    data.sortStyle = Road::SortStyle::Z;
    road->Roots.push_back(data);
    return road;
}

// With the sequence style the start offset runs from MinRadius towards MaxRadius along the row
// instead of being drawn at random.
TEST_F(RoadsTest, ARestoringRoadFliesIntoPlaceFromBelowInSequence) {
    const int n = 4;
    engine::GameObject* row = Row("Bridge", n);
    auto* road = MakeRoad<game::RoadSinkMachinery>(row);
    road->sinkStyle = Road::SinkStyle::Restore;
    road->P_destroyStyle = Road::DestroyStyle::Sequence;
    road->MinRadius = {0, -5, 0};
    road->MaxRadius = {0, 0, 0};
    road->PerTime = 1.0f;
    road->PerDelay = 0.2f;
    road->AnimationEase = engine::Ease::Linear;
    RunFrames(1);
    InitAndActivate(road);
    for (int i = 0; i < n; ++i) {
        // For four pieces the depths are 3.75, 2.5, 1.25 and 0: the last piece already has the
        // full MaxRadius offset and starts in place.
        float below = 5.0f * (1.0f - static_cast<float>(i + 1) / n);
        EXPECT_NEAR(row->transform()->GetChild(i)->localPosition().y, -below, 1e-5f) << i;
    }
    engine::SendMessage(road->gameObject(), msg::ButtonMachineryOpen);
    RunSeconds(0.5f);
    EXPECT_TRUE(road->playing());
    // Piece 0 is halfway through its one-second linear flight from -3.75, so it is near -1.9.
    EXPECT_LT(row->transform()->GetChild(0)->localPosition().y, -1.0f);  // still on its way
    // The last piece starts after 3 * 0.2 = 0.6 s and lands at 1.6 s, so 2 s in total covers the
    // whole sequence.
    RunSeconds(1.5f);
    EXPECT_TRUE(road->complete());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(row->transform()->GetChild(i)->localPosition().y, 0.0f, 1e-4f);
    engine::SendMessage(road->gameObject(), msg::ButtonMachineryOpen);  // complete: nothing more
    EXPECT_FALSE(road->playing());
    // No frame runs between the message and the checks, so closing must restore the pose within
    // the call itself.
    engine::SendMessage(road->gameObject(), msg::ButtonMachineryClose);  // back to the start pose
    EXPECT_FALSE(road->complete());
    EXPECT_NEAR(row->transform()->GetChild(0)->localPosition().y, -3.75f, 1e-5f);
}

TEST_F(RoadsTest, APivotRoadTurnsItsPiecesAboutTheGroupOriginAndBack) {
    engine::GameObject* row = Row("Fan", 3);
    auto* road = MakeRoad<game::RoadSinkMachinery>(row);
    road->sinkStyle = Road::SinkStyle::Restore;
    road->parentPivot = true;
    road->RRandom = true;
    // Equal limits leave the random angle no choice but 90 degrees, which makes the pose
    // predictable.
    road->PivotRotate = {90, 90};
    road->AnimationEase = engine::Ease::Linear;
    RunFrames(1);
    InitAndActivate(road);
    // The pieces lie on the z axis, about which they turn, so their positions stay at (0, 0, i)
    // and the rotation check is the one that shows the turn.
    glm::quat q = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    for (int i = 0; i < 3; ++i) {
        engine::Transform* p = row->transform()->GetChild(i);
        EXPECT_NEAR(glm::distance(p->localPosition(), q * glm::vec3(0, 0, i)), 0.0f, 1e-5f);
        EXPECT_NEAR(game::QuaternionAngle(p->localRotation(), q), 0.0f, 0.05f);
    }
    road->StartAnimation();
    RunSeconds(1.8f);
    for (int i = 0; i < 3; ++i) {
        engine::Transform* p = row->transform()->GetChild(i);
        EXPECT_NEAR(glm::distance(p->localPosition(), glm::vec3(0, 0, i)), 0.0f, 1e-4f);
        EXPECT_NEAR(game::QuaternionAngle(p->localRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 0.05f);
    }
}

TEST_F(RoadsTest, TheSameSeedGivesTheSameScatterEveryTime) {
    // Poses are computed in OnInit, so the road is neither activated nor animated. The seed and
    // ranges must be set before that call. The lambda returns a copy of the infos, so the three
    // results can be compared side by side.
    auto scatter = [&](int seed, const std::string& name) {
        engine::GameObject* row = Row(name, 6);
        auto* road = MakeRoad<game::RoadSinkMachinery>(row);
        road->randomSeed = seed;
        road->sinkStyle = Road::SinkStyle::RestoreFall;
        road->P_destroyStyle = Road::DestroyStyle::Random;
        road->MinRadius = {-3, -6, -3};
        road->MaxRadius = {3, -2, 3};
        road->RRandom = true;
        road->MinRotate = {-40, -40, -40};
        road->MaxRotate = {40, 40, 40};
        road->MinFall = {0, -8, 0};
        road->MaxFall = {0, -4, 0};
        road->OnInit(nullptr, nullptr);
        return road->elementInfos();
    };
    RunFrames(1);
    auto a = scatter(42, "RoadA"), b = scatter(42, "RoadB"), c = scatter(43, "RoadC");
    ASSERT_EQ(a.size(), 6u);
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Exact equality is intended: the same seed must give the same draws, whatever another
        // road has drawn before.
        EXPECT_EQ(a[i].startPosition, b[i].startPosition);
        EXPECT_EQ(a[i].startRotation, b[i].startRotation);
        EXPECT_EQ(a[i].fallPosition, b[i].fallPosition);
        EXPECT_GE(a[i].startPosition.y, -6.0f + static_cast<float>(0));
        // One differing piece is enough to tell the seeds apart; asking it of each piece would
        // rule out a chance match.
        differs = differs || a[i].startPosition != c[i].startPosition;
    }
    EXPECT_TRUE(differs);
}

TEST_F(RoadsTest, AGatheringRoadSchedulesAWaitingPieceWithItsPredecessor) {
    engine::GameObject* row = Row("Steps", 5);
    auto* road = MakeRoad<game::RoadGatherMachinery>(row);
    road->P_destroyStyle = Road::DestroyStyle::Sequence;
    // Equal limits start each piece exactly 4 below its place, so a piece that has not moved is
    // easy to recognise.
    road->MinRadius = {0, -4, 0};
    road->MaxRadius = {0, -4, 0};
    road->AnimationEase = engine::Ease::Linear;
    RunFrames(1);
    InitAndActivate(road);
    auto piece = [&](int i) { return row->transform()->GetChild(i); };
    road->AddTrans(piece(0));
    EXPECT_EQ(road->currentIndex(), 0);
    road->AddTrans(piece(2));  // reached before piece 1: waits
    EXPECT_EQ(road->currentIndex(), 0);
    road->AddTrans(piece(1));  // piece 1 and the waiting piece 2 together, 0.2 s apart
    // The index jumps from 0 to 2 because adding piece 1 closes the gap and takes the waiting
    // piece along.
    EXPECT_EQ(road->currentIndex(), 2);
    RunSeconds(1.1f);
    EXPECT_NEAR(piece(0)->localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(piece(1)->localPosition().y, 0.0f, 0.1f);
    // Piece 2 left 0.2 s after piece 1. With a one-second flight it has done 0.9 of the way by now
    // and is about 0.4 short; the next 0.4 s bring it home.
    EXPECT_LT(piece(2)->localPosition().y, -0.2f);
    RunSeconds(0.4f);
    EXPECT_NEAR(piece(2)->localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(piece(3)->localPosition().y, -4.0f, 1e-4f);  // never reached
    road->ResetAsync();
    EXPECT_EQ(road->currentIndex(), -1);
    EXPECT_NEAR(piece(0)->localPosition().y, -4.0f, 1e-4f);
}

using RoadStageTest = StageMapFixture;

// Plays the same ride before and after a restart and compares the sampled positions. This covers
// the seeded scatter, the gathering, the falling and the reset together, since a leftover from the
// first ride would shift the second.
TEST_F(RoadStageTest, ARoadGathersUnderTheBallAndSinksBehindItTheSameWayTwice) {
    engine::GameObject* row = nullptr;
    game::RoadGatherMachinery* road = nullptr;
    BuildAndEnter([&](engine::Transform* part1, engine::Transform*) {
        row = Row("Causeway", 8, {3, 0.6f, 0}, part1);
        road = MakeRoad<game::RoadGatherMachinery>(row, part1);
        road->P_destroyStyle = Road::DestroyStyle::Random;
        road->MinRadius = {-2, -6, -2};
        road->MaxRadius = {2, -3, 2};
        road->randomSeed = 11;
        road->restoreFall = true;
        road->StayTime = 0.5f;
        road->FallTime = 1.0f;
        road->MinFall = {0, -10, 0};
        road->MaxFall = {0, -10, 0};
        road->Distance = 2.0f;
        road->gameObject()->AddComponent<engine::BoxCollider>()->isTrigger = true;
    });
    ASSERT_NE(road, nullptr);
    auto ride = [&] {
        std::vector<glm::vec3> samples;
        engine::SendMessage(road->gameObject(), msg::ButtonMachineryOpen);
        EXPECT_TRUE(road->gathering());
        // Seventeen steps of 0.5 take the ball from z = 0 to 8, past the last piece at 7. Each
        // step runs the same number of frames in both rides, so sample i means the same moment in
        // each.
        for (int step = 0; step <= 16; ++step) {
            // The ball (held off the physics here) walks along the causeway's line.
            Teleport({3, 1.5f, step * 0.5f});
            RunFrames(15);
            for (int i = 0; i < 8; ++i) samples.push_back(row->transform()->GetChild(i)->localPosition());
        }
        return samples;
    };
    std::vector<glm::vec3> first = ride();
    EXPECT_TRUE(road->complete());
    // The pieces behind the ball have fallen away below their places.
    EXPECT_LT(row->transform()->GetChild(0)->localPosition().y, -5.0f);
    RestartAndWait();
    EXPECT_EQ(road->currentIndex(), -1);
    std::vector<glm::vec3> second = ride();
    // The loop below indexes both lists by the length of the first, so unequal lengths must stop
    // the test here.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR(glm::distance(first[i], second[i]), 0.0f, 1e-3f) << i;
}

// The trigger callbacks are called by hand to control their order. Crate and ball stand far from
// the trigger, at x = 10 and 20, and the ball has no gravity, so the physics adds no contacts of
// its own.
TEST_F(RoadsTest, APlankDropsOnlyAfterTheBoxAndThenTheBallHaveLeftIt) {
    engine::GameObject* holder = Node("Plank", nullptr);
    holder->AddComponent<engine::BoxCollider>()->isTrigger = true;
    engine::GameObject* plankGo = Node("PlankBody", nullptr, {0, 2, 0});
    plankGo->AddComponent<engine::BoxCollider>()->size = {2, 0.2f, 2};
    auto* plankBody = plankGo->AddComponent<engine::Rigidbody>();
    // Kinematic keeps the plank hanging in the air until the drop hands it over to gravity.
    plankBody->isKinematic = true;
    engine::GameObject* boxGo = Node("Crate", nullptr, {10, 0, 0});
    auto* boxCollider = boxGo->AddComponent<engine::BoxCollider>();
    auto* plank = holder->AddComponent<game::RoadPushMachinery>();
    plank->machineryInstance = Node("PlankInstance", nullptr);
    plank->box = boxGo->transform();
    plank->roadRB = plankBody;
    engine::Rigidbody* ball = MakeBall(Wood, {20, 0, 0}, nullptr, false);
    auto* ballCollider = ball->gameObject()->GetComponent<engine::Collider>();
    RunFrames(1);
    InitAndActivate(plank);

    plank->OnTriggerExit(ballCollider);  // the ball leaving before the box: nothing
    // The box has now left, but the ball's earlier exit does not count afterwards: it has to leave
    // again.
    plank->OnTriggerExit(boxCollider);
    RunFrames(2);
    EXPECT_FALSE(plank->dropped());
    plank->OnTriggerEnter(ballCollider);
    // Leaving does not drop the plank at once but on a following frame, which is why stepping back
    // on within the same frame can still call it off.
    plank->OnTriggerExit(ballCollider);
    plank->OnTriggerEnter(ballCollider);  // back on before the drop: waits for the next leaving
    RunFrames(2);
    EXPECT_FALSE(plank->dropped());
    plank->OnTriggerExit(ballCollider);
    RunFrames(1);
    EXPECT_TRUE(plank->dropped());
    EXPECT_FALSE(plankBody->isKinematic);
    RunSeconds(0.5f);
    EXPECT_TRUE(plankBody->isKinematic);  // frozen where it fell
    float frozenAt = plankGo->transform()->position().y;
    EXPECT_LT(frozenAt, 2.0f);
    // Another half second without movement shows that the plank really stopped, and was not just
    // caught in mid-fall by the check above.
    RunSeconds(0.5f);
    EXPECT_NEAR(plankGo->transform()->position().y, frozenAt, 1e-4f);
    plank->ResetAsync();
    EXPECT_FALSE(plank->dropped());
    // The exits reach the plank through this trigger, so it has to be enabled after a reset for
    // the next attempt to work.
    EXPECT_TRUE(holder->GetComponent<engine::BoxCollider>()->enabled());
}

}  // namespace
