// The first stage's texts speak of the ball the player is given there: its description and the
// opening talk must not call a wooden ball paper.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

namespace {

// Recurses through objects and arrays at any depth; other values end the descent. It only adds to
// the set, so the caller starts with an empty one, and repeated kinds collapse into one entry.
void BallKinds(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        // The type check comes first because converting a non-string value to a string would
        // throw.
        if (node.contains("ballType") && node["ballType"].is_string()) out.insert(node["ballType"]);
        for (const auto& [key, value] : node.items()) BallKinds(value, out);
    } else if (node.is_array()) {
        for (const auto& value : node) BallKinds(value, out);
    }
}

TEST(FirstStageTextTest, TheDescriptionAndOpeningTalkNameTheBallOfTheStage) {
    const std::filesystem::path assets(ROLLWORK_ASSETS_DIR);
    std::set<std::string> kinds;
    BallKinds(nlohmann::json::parse(testsupport::ReadFile(assets / "Scenes/Stage_1_1.json")), kinds);
    // A stage with no ball type or with a second kind stops here, since the wording checks below
    // hold only for wood.
    ASSERT_EQ(kinds, std::set<std::string>{"Wood"});
    auto rows = nlohmann::json::parse(testsupport::ReadFile(assets / "Config/Language.json"));
    int checked = 0;
    for (const auto& row : rows) {
        int id = row.value("ID", 0);
        if (id != 12000 && (id < 14000 || id > 14002)) continue;
        std::string english = row.value("English", "");
        EXPECT_EQ(english.find("paper"), std::string::npos) << id << ": " << english;
        EXPECT_EQ(row.value("ChineseSimplified", "").find("纸"), std::string::npos) << id;
        ++checked;
    }
    // One description row (12000) plus three talk rows (14000 to 14002); without this count,
    // missing rows would pass unchecked.
    EXPECT_EQ(checked, 4);
}

}  // namespace
