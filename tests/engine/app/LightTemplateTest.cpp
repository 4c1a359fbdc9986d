// Lights written in templates: the kind of light has its own key, so a point light can be placed
// from a stage file; a light that gives no kind (all that older files could write) stays
// directional. (Here because this program links both the template reader and the renderer.)
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/TemplateReader.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class LightTemplateTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }

    static GameObject* BuildFrom(const char* text) {
        TemplateData data;
        data.root = TemplateReader::Parse(text, "lamps.json");
        if (!data.root) return nullptr;
        return TemplateReader::Build(data, "lamps.json", "Test/lamps");
    }
};

TEST_F(LightTemplateTest, APointLightIsReadFromItsTemplateAndAnOlderLightStaysDirectional) {
    LogCapture log;
    GameObject* root = BuildFrom(R"({
        "name": "Furnace",
        "children": [
            {"name": "Glow", "position": [0, 1.5, 0],
             "components": [{"type": "Light", "lightType": "Point", "range": 6, "intensity": 1.8,
                             "color": [1.0, 0.55, 0.2, 1.0]}]},
            {"name": "Sun", "components": [{"type": "Light", "intensity": 1.05, "shadows": "Soft"}]},
            {"name": "Beam", "components": [{"type": "Light", "lightType": 0, "spotAngle": 40}]}
        ]})");
    ASSERT_NE(root, nullptr);
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;

    auto light = [&](const char* name) {
        Transform* t = root->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<Light>() : nullptr;
    };
    Light* glow = light("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->type, LightType::Point);
    EXPECT_FLOAT_EQ(glow->range, 6.0f);
    EXPECT_FLOAT_EQ(glow->intensity, 1.8f);
    EXPECT_FLOAT_EQ(glow->color.g, 0.55f);
    // What it hands the renderer: a point light where its object is.
    LightItem item = glow->ToItem();
    EXPECT_EQ(item.type, LightType::Point);
    EXPECT_FLOAT_EQ(item.position.y, 1.5f);

    ASSERT_NE(light("Sun"), nullptr);
    EXPECT_EQ(light("Sun")->type, LightType::Directional);
    EXPECT_EQ(light("Sun")->shadows, LightShadows::Soft);
    ASSERT_NE(light("Beam"), nullptr);
    EXPECT_EQ(light("Beam")->type, LightType::Spot);  // by number too
}

TEST_F(LightTemplateTest, AnUnknownKindOfLightIsNamedWithItsPlace) {
    LogCapture log;
    GameObject* root = BuildFrom(R"({"components": [{"type": "Light", "lightType": "Candle"}]})");
    ASSERT_NE(root, nullptr);
    Light* light = root->GetComponent<Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->type, LightType::Directional);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_NE(log.Lines()[0].text.find("lamps.json: /components/0/lightType"), std::string::npos)
        << log.Lines()[0].text;
}

}  // namespace
