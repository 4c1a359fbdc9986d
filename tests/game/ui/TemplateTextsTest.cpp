// Every fixed text that a screen template shows in words comes from the language table (a
// LocaliztionText beside it, with a text id the table has in English and Simplified Chinese), so
// a language change reaches every screen. Exempt: the logo, which has one child per language, the
// notice shown only in Chinese, and texts without words (digits, times, signs).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

namespace {

bool HasWords(const std::string& text) {
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0x80) return true;  // letters, or any non-ASCII (CJK, ellipsis)
    return false;
}

void Walk(const nlohmann::json& node, const std::string& path, std::vector<std::string>& bare,
          std::set<int>& ids) {
    static const std::set<std::string> exempt = {"EN", "CN", "NoticeText"};
    std::string name = node.value("name", "");
    std::string here = path + "/" + name;
    bool hasWords = false, localised = false;
    for (const auto& c : node.value("components", nlohmann::json::array())) {
        std::string type = c.value("type", "");
        if (type == "Text" && HasWords(c.value("text", ""))) hasWords = true;
        if (type == "LocaliztionText") {
            localised = true;
            ids.insert(c.value("TextID", 0));
        }
    }
    if (hasWords && !localised && !exempt.count(name)) bare.push_back(here);
    for (const auto& child : node.value("children", nlohmann::json::array())) Walk(child, here, bare, ids);
}

TEST(TemplateTextsTest, EveryFixedTextOnAScreenComesFromTheLanguageTable) {
    const std::filesystem::path assets(ROLLWORK_ASSETS_DIR);
    std::map<int, nlohmann::json> rows;
    for (const auto& row : nlohmann::json::parse(testsupport::ReadFile(assets / "Config/Language.json")))
        rows[row.value("ID", 0)] = row;
    std::vector<std::string> bare;
    std::set<int> ids;
    int templates = 0;
    for (const auto& file : std::filesystem::directory_iterator(assets / "UI/UITemplate")) {
        Walk(nlohmann::json::parse(testsupport::ReadFile(file.path())), file.path().filename().string(), bare,
             ids);
        ++templates;
    }
    EXPECT_GT(templates, 10);
    EXPECT_TRUE(bare.empty()) << "fixed texts not from the language table: "
                              << ::testing::PrintToString(bare);
    for (int id : ids) {
        ASSERT_TRUE(rows.count(id)) << "text id " << id << " is not in the language table";
        EXPECT_FALSE(rows[id].value("English", "").empty()) << id;
        EXPECT_FALSE(rows[id].value("ChineseSimplified", "").empty()) << id;
    }
}

}  // namespace
