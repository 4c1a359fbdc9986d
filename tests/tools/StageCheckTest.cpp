// The stage checker over a copy of the first stage with one fault planted at a time: each fault is
// named with its file and JSON path. The clean copy has no problem at all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "apps/tools/StageCheck.h"
#include "engine/scene/TypeBuilder.h"
#include "game/machinery/framework/BaseMachinery.h"
#include "tests/support/TestSupport.h"

namespace {

// A mechanism that divides by one of its fields, as timed mechanisms do with their periods.
class PulseTestMachinery : public game::BaseMachinery {
    ENGINE_COMPONENT(PulseTestMachinery)
public:
    float period = 1.0f;
    // The fault table plants a period of 0 and expects both this wording and a path ending in the
    // field name given here.
    void CheckMachineryValid(game::MachineryReport& report) override {
        if (period == 0.0f) report.Problem("period", "must not be 0 (the pulse divides by it)");
    }
};
// The planted JSON names the type and its field as strings, so both have to be registered for the
// check above to be reached.
ENGINE_REGISTER(PulseTestMachinery, game::BaseMachinery) {
    type.Field("period", &PulseTestMachinery::period);
}

using nlohmann::json;

const std::string kPart1 = "/children/0/children/0";
const std::string kPart1Start = kPart1 + "/children/0/children/0";  // the node with the StartPointEntity

// One row of the fault table: `plant` edits a parsed stage, `path` must equal the reported path,
// and `says` need only occur in the message. The path can differ from the place edited: a bad
// `_bornPoint/ref` is reported at `_bornPoint`.
struct Fault {
    const char* name;
    std::function<void(json&)> plant;
    std::string path;
    std::string says;
};

class StageCheckTest : public ::testing::Test {
protected:
    // Each call overwrites the same scene file and checks it with the temporary folder as the
    // assets root.
    std::vector<stagetools::CheckProblem> CheckStage(const json& stage) {
        std::filesystem::create_directories(dir / "Scenes");
        testsupport::WriteFile(file(), stage.dump(2));
        return stagetools::CheckFile(dir.Path(), file());
    }
    std::filesystem::path file() const { return dir / "Scenes/Stage_1_1.json"; }
    // Parsed anew on each call, so a caller may edit its copy freely. A file that can't be read
    // comes back as empty text, on which the parse throws.
    json StageOne() const {
        return json::parse(testsupport::ReadFile(ROLLWORK_ASSETS_DIR "/Scenes/Stage_1_1.json"));
    }

    testsupport::TempDir dir;
};

// The non-const operator[] adds a missing member instead of throwing; the unknown field row relies
// on that to create `rotateDurattion`.
json& At(json& root, const std::string& pointer) {
    return root[json::json_pointer(pointer)];
}

json MechanismHolder(json component) {
    return {{"name", "Lamp"}, {"components", json::array({std::move(component)})}};
}

TEST_F(StageCheckTest, TheFirstStageAsShippedIsClean) {
    auto problems = CheckStage(StageOne());
    std::vector<std::string> lines;
    for (const auto& p : problems) lines.push_back(p.Line());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(lines);
}

TEST_F(StageCheckTest, EachPlantedFaultIsNamedWithItsFileAndPath) {
    const std::vector<Fault> faults = {
        {"unknown component type", [](json& s) { At(s, kPart1Start + "/components/0/type") = "BoxColider"; },
         kPart1Start + "/components/0/type", "unknown component type 'BoxColider'"},
        {"dangling reference",
         [](json& s) { At(s, kPart1Start + "/components/1/_bornPoint/ref") = "BornPiont"; },
         kPart1Start + "/components/1/_bornPoint", "finds no object"},
        {"part without start point",
         [](json& s) {
             json& children = At(s, "/children/0/children/1/children");
             // Index 0 no longer means the removed node after this, so the problem is expected at
             // the part itself.
             children.erase(children.begin());
         },
         "/children/0/children/1", "has no \"StartPoint\" child"},
        {"zero divisor in a mechanism field",
         [](json& s) {
             // Assigning the whole list drops any children the node had, which puts the planted
             // one at index 0, as the expected path says.
             At(s, kPart1 + "/children/1")["children"] =
                 json::array({MechanismHolder({{"type", "PulseTestMachinery"}, {"period", 0}})});
         },
         kPart1 + "/children/1/children/0/components/0/period", "must not be 0"},
        {"a shipped mechanism's count below 1",
         [](json& s) {
             At(s, kPart1 + "/children/1")["children"] =
                 json::array({MechanismHolder({{"type", "VisibleOnResetMachinery"}, {"resetStepCount", 0}})});
         },
         kPart1 + "/children/1/children/0/components/0/resetStepCount", "must be at least 1"},
        {"stage without dead area",
         [](json& s) {
             json& children = At(s, "/children/0/children");
             // Later siblings move down by one, so the old index 4 becomes 3. The end point row
             // still uses index 4 because it edits its own fresh copy.
             children.erase(children.begin() + 3);
         },
         "/children/0", "no \"DeadArea\" node"},
        {"missing nested template",
         [](json& s) {
             // Inside json::array the outer braces list the elements, the next pair makes the
             // object, and the innermost is its single name and value.
             At(s, kPart1 + "/children/1")["children"] =
                 json::array({{{"template", "Stage/MachineryBase/nothing"}}});
         },
         kPart1 + "/children/1/children/0/template", "no template 'Stage/MachineryBase/nothing'"},
        {"unknown field", [](json& s) { At(s, kPart1Start + "/components/1/rotateDurattion") = 1; },
         kPart1Start + "/components/1/rotateDurattion", "has no field 'rotateDurattion'"},
        {"end point without its trigger", [](json& s) { At(s, "/children/0/children/4/children").erase(0); },
         "/children/0/children/4/components/0", "no \"TriggerProxy\" child"},
        {"value of the wrong type",
         [](json& s) { At(s, kPart1Start + "/components/1/rotateDuration") = "slow"; },
         kPart1Start + "/components/1/rotateDuration", "slow"},
    };
    for (const Fault& fault : faults) {
        // All rows share the same assertions, so the trace is what tells which fault failed.
        SCOPED_TRACE(fault.name);
        json stage = StageOne();
        fault.plant(stage);
        // As a scene of an assets folder, and as a loose copy beside the shipped assets.
        const std::filesystem::path loose = dir / "copy_of_stage_1.json";
        testsupport::WriteFile(loose, stage.dump(2));
        // Both runs must report the same single problem, though the first takes the temporary
        // folder as its assets root and the second the shipped one, with the stage lying outside
        // it.
        const std::vector<std::pair<std::filesystem::path, std::vector<stagetools::CheckProblem>>> runs = {
            {file(), CheckStage(stage)}, {loose, stagetools::CheckFile(ROLLWORK_ASSETS_DIR, loose)}};
        for (const auto& [where, problems] : runs) {
            std::vector<std::string> seen;
            bool named = false;
            for (const auto& p : problems) {
                seen.push_back(p.Line());
                // File, path and wording have to match within one problem; matches spread over
                // several don't count.
                if (p.file == where.string() && p.path == fault.path &&
                    p.what.find(fault.says) != std::string::npos)
                    named = true;
            }
            EXPECT_TRUE(named) << "wanted " << where << ": " << fault.path << " (" << fault.says << "), got "
                               << ::testing::PrintToString(seen);
            // Together with the check above, this means the planted fault is the sole report: one
            // that set off follow-up problems elsewhere would fail here.
            EXPECT_EQ(problems.size(), 1u) << ::testing::PrintToString(seen);
        }
    }
}

TEST_F(StageCheckTest, ABadRouteAndABadReplayAreNamedToo) {
    std::filesystem::create_directories(dir / "Routes");
    std::filesystem::create_directories(dir / "Replays");
    testsupport::WriteFile(
        dir / "Routes/1.json",
        R"({"version": 1, "stage": 1, "legs": [{"until": "passed", "waypoints": [{"at": [0, 0]}]}]})");
    testsupport::WriteFile(dir / "Replays/1.json",
                           R"({"version": 1, "events": [{"t": 0, "key": "Spcae", "down": true}]})");
    // The folder holds just these two files, so the count below also requires that the absence of
    // any scene is not reported.
    auto problems = stagetools::CheckAssets(dir.Path());
    // Asserted rather than expected, since the lines below index both entries.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].path,
              "$.events[0].key");  // Replays sort before Routes; as the replay reader writes it
    // Routes are reported with slash-separated JSON pointers like stages, unlike the `$.` form of
    // the replay problem.
    EXPECT_EQ(problems[1].path, "/legs/0/waypoints/0/at");
}

}  // namespace
