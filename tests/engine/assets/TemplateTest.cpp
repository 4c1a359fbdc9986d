// Template files: nesting with overrides, references inside prototypes and copies, scene files,
// and one clear line for each kind of bad data.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/engine/assets/AssetTestComponents.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using assettest::LampMode;
using assettest::TestLamp;
using assettest::TestSwitch;

namespace {

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        AssetStore::Get().SetRoot(ROLLWORK_FIXTURES_DIR "/templates");
        TestLamp::awakes = 0;
    }
    void TearDown() override {
        AssetStore::Get().Clear();
        World::Get().Reset();
    }
    static GameObject* Child(GameObject* o, const char* path) {
        Transform* t = o->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(Templates, NestedTemplatesTakeOverridesAndAppendChildren) {
    LogCapture log;
    GameObject* room = AssetStore::Get().LoadTemplate("Test/room");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(room->scene(), &World::Get().templateScene());
    EXPECT_FALSE(room->activeInHierarchy());
    EXPECT_EQ(TestLamp::awakes, 0);  // prototypes never wake

    GameObject* left = Child(room, "LeftLamp");
    GameObject* right = Child(room, "RightLamp");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Root properties: overridden where given, the nested template's elsewhere.
    EXPECT_EQ(left->transform()->localPosition(), glm::vec3(-1, 0, 0));
    EXPECT_NEAR(left->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(left->tag(), "Light");
    EXPECT_EQ(left->layer(), 15);
    EXPECT_FALSE(right->activeSelf());
    // The first TestLamp entry overrides the copy's TestLamp, the second adds one.
    auto lamps = left->GetComponents<TestLamp>();
    ASSERT_EQ(lamps.size(), 2u);
    EXPECT_EQ(lamps[0]->power, 5.0f);
    EXPECT_EQ(lamps[0]->label, "lamp");
    EXPECT_EQ(lamps[0]->mode, LampMode::Blink);
    EXPECT_EQ(lamps[1]->label, "second");
    EXPECT_EQ(right->GetComponent<TestLamp>()->power, 2.0f);
    // Children: the template's first, then the override's.
    ASSERT_EQ(left->transform()->childCount(), 2);
    EXPECT_EQ(left->transform()->GetChild(0)->name(), "Bulb");
    EXPECT_EQ(left->transform()->GetChild(1)->name(), "Extra");

    // References: the override's resolve in the room, the nested template's follow its copy.
    EXPECT_EQ(lamps[0]->target.Get(), right);
    GameObject* leftBulb = Child(left, "Bulb");
    EXPECT_EQ(leftBulb->GetComponent<TestLamp>()->peer.Get(), lamps[0]);
    EXPECT_EQ(leftBulb->GetComponent<TestLamp>()->anchor.Get(), left);
    auto* sw = Child(room, "Switch")->GetComponent<TestSwitch>();
    EXPECT_FALSE(sw->enabled());
    EXPECT_EQ(sw->lamp.Get(), lamps[0]);  // an object reference takes the object's TestLamp
    ASSERT_EQ(sw->lamps.size(), 2u);
    EXPECT_EQ(sw->lamps[0].Get(), left);
    EXPECT_EQ(sw->lamps[1].Get(), Child(right, "Bulb"));
    EXPECT_EQ(sw->bulb.Get(), Child(right, "Bulb")->transform());

    // The nested template was read once and stays cached beside the room.
    EXPECT_EQ(AssetStore::Get().LoadTemplate("Test/lamp")->name(), "Lamp");
}

TEST_F(Templates, CopiesRepointReferencesIntoTheCopyAndKeepOutsideOnes) {
    GameObject* room = AssetStore::Get().LoadTemplate("Test/room");
    ASSERT_NE(room, nullptr);
    GameObject* copy = Instantiate(room);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    // Woken: LeftLamp's two lamps and its bulb; RightLamp is inactive.
    EXPECT_EQ(TestLamp::awakes, 3);
    GameObject* left = Child(copy, "LeftLamp");
    auto* sw = Child(copy, "Switch")->GetComponent<TestSwitch>();
    EXPECT_EQ(sw->lamp.Get(), left->GetComponent<TestLamp>());
    EXPECT_EQ(sw->lamps[1].Get(), Child(copy, "RightLamp/Bulb"));
    EXPECT_EQ(left->GetComponent<TestLamp>()->target.Get(), Child(copy, "RightLamp"));
    EXPECT_EQ(Child(left, "Bulb")->GetComponent<TestLamp>()->peer.Get(), left->GetComponent<TestLamp>());

    // A copy of the switch alone: what it points at lies outside the copied tree, so it stays.
    GameObject* switchCopy = Instantiate(Child(room, "Switch"));
    auto* sw2 = switchCopy->GetComponent<TestSwitch>();
    EXPECT_EQ(sw2->lamp.Get(), Child(room, "LeftLamp")->GetComponent<TestLamp>());
    EXPECT_EQ(sw2->lamps[0].Get(), Child(room, "LeftLamp"));
}

TEST_F(Templates, SceneFileChildrenBecomeRootsOfTheLoadedScene) {
    ASSERT_TRUE(SceneManager::LoadScene("TestScene"));
    Scene& scene = SceneManager::GetActiveScene();
    ASSERT_EQ(scene.rootCount(), 2);
    GameObject* sw = scene.GetRootGameObjects()[0];
    GameObject* lamp = scene.GetRootGameObjects()[1];
    EXPECT_EQ(sw->name(), "Switch");
    EXPECT_EQ(lamp->name(), "Lamp");
    EXPECT_TRUE(lamp->activeInHierarchy());
    EXPECT_EQ(lamp->transform()->position(), glm::vec3(0, 2, 0));
    EXPECT_EQ(TestLamp::awakes, 2);
    EXPECT_EQ(sw->GetComponent<TestSwitch>()->lamp.Get(), lamp->GetComponent<TestLamp>());

    // A missing scene leaves the loaded one in place.
    Ref<GameObject> lampRef(lamp);
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
    EXPECT_FALSE(SceneManager::LoadScene("../Test/lamp"));
    EXPECT_EQ(&SceneManager::GetActiveScene(), &scene);
    EXPECT_EQ(scene.rootCount(), 2);
    EXPECT_TRUE(lampRef);
}

TEST_F(Templates, ATemplateThatIncludesItselfIsReportedOnce) {
    LogCapture log;
    GameObject* a = AssetStore::Get().LoadTemplate("Test/cycle_a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "includes itself"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("cycle_b.json: /children/0/template"));
    // B is nested in A; B's own nested A is left as a plain node.
    EXPECT_NE(a->transform()->Find("B/AgainA"), nullptr);
}

TEST_F(Templates, UnloadedPrototypesReadNullAndLoadAgain) {
    Ref<GameObject> room = AssetStore::Get().LoadTemplate("Test/room");
    GameObject* copy = Instantiate(room.Get());
    AssetStore::Get().UnloadUnused();
    EXPECT_FALSE(room);
    EXPECT_NE(copy->transform()->Find("LeftLamp/Bulb"), nullptr);  // copies stay
    GameObject* again = AssetStore::Get().LoadTemplate("Test/room");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->transform()->Find("LeftLamp/Extra"), nullptr);
}

// A bool field takes true/false or an integer (non-zero is true); reading an integer once threw
// out of the load.
TEST_F(Templates, BoolFieldsTakeOnlyBooleans) {
    // An integer is a wrong kind of value: one problem line, the field keeps its default, and the
    // load goes on (the JSON reader itself would throw on it).
    struct Case {
        const char* value;
        bool lit;
        std::size_t problems;
    };
    const Case cases[] = {
        {"true", true, 0}, {"false", false, 0}, {"1", false, 1}, {"0", false, 1}, {"-7", false, 1}};
    testsupport::TempDir dir;
    AssetStore::Get().SetRoot(dir.Path());
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string name = "Bool" + std::to_string(index++);
        testsupport::WriteFile(
            dir / (name + ".json"),
            std::string(R"({"components": [{"type": "TestLamp", "lit": )") + c.value + "}]}");
        LogCapture log;
        GameObject* o = AssetStore::Get().LoadTemplate(name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), c.problems);
        EXPECT_EQ(o->GetComponent<TestLamp>()->lit, c.lit);
    }
}

// Each bad input gives exactly one warning or error line naming the file and the JSON path, and
// what is good in the same template still loads.
TEST_F(Templates, EachBadInputGivesOneLineWithFileAndPath) {
    struct Case {
        const char* what;
        const char* json;
        const char* path;  // expected in the line after the file name
        bool loads;        // a template comes out all the same
    };
    const Case cases[] = {
        {"unknown key", R"({"name": "X", "colour": 1})", ": /colour:", true},
        {"unknown field", R"({"components": [{"type": "TestLamp", "powr": 1, "count": 3}]})",
         ": /components/0/powr:", true},
        {"bad value", R"({"components": [{"type": "TestLamp", "power": "high", "count": 3}]})",
         ": /components/0/power:", true},
        {"bad enum", R"({"components": [{"type": "TestLamp", "mode": "Purple", "count": 3}]})",
         ": /components/0/mode:", true},
        {"unknown component",
         R"({"components": [{"type": "NoSuchThing"}, {"type": "TestLamp", "count": 3}]})",
         ": /components/0/type:", true},
        {"component without type", R"({"components": [{"power": 1}, {"type": "TestLamp", "count": 3}]})",
         ": /components/0/type:", true},
        {"broken reference",
         R"({"children": [{"components": [{"type": "TestLamp", "count": 3, "target": {"ref": "../Missing"}}]}]})",
         ": /children/0/components/0/target:", true},
        {"unknown component in reference",
         R"({"components": [{"type": "TestLamp", "count": 3, "target": {"ref": ".", "component": "Nope"}}]})",
         ": /components/0/target:", true},
        {"reference that fits nothing",
         R"({"components": [{"type": "TestLamp", "count": 3}, {"type": "TestSwitch", "lamp": {"ref": "/Other"}}],
             "children": [{"name": "Other"}]})",
         ": /components/1/lamp:", true},
        {"bad reference value", R"({"components": [{"type": "TestLamp", "count": 3, "peer": "Bulb"}]})",
         ": /components/0/peer:", true},
        {"missing nested template",
         R"({"children": [{"template": "Test/none", "components": [{"type": "TestLamp", "count": 3}]}]})",
         ": /children/0/template:", true},
        {"nested path out of the folder",
         R"({"template": "../lamp", "components": [{"type": "TestLamp", "count": 3}]})",
         ": /template:", true},
        {"short position", R"({"position": [1, 2], "components": [{"type": "TestLamp", "count": 3}]})",
         ": /position:", true},
        {"layer out of range", R"({"layer": 40, "components": [{"type": "TestLamp", "count": 3}]})",
         ": /layer:", true},
        {"children not an array",
         R"({"children": {"name": "a"}, "components": [{"type": "TestLamp", "count": 3}]})",
         ": /children:", true},
        {"a Transform component",
         R"({"components": [{"type": "Transform"}, {"type": "TestLamp", "count": 3}]})",
         ": /components/0/type:", true},
        {"malformed JSON", "{\"name\": \"X\",\n  \"components\": [", ": malformed JSON: ", false},
        {"a number beyond a double", R"({"scale": [1e999, 1, 1]})", ": malformed JSON: ", false},
        {"root not an object", R"([{"name": "X"}])", ": /:", false},
    };
    testsupport::TempDir dir;
    AssetStore::Get().SetRoot(dir.Path());
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string name = "Bad" + std::to_string(index++);
        testsupport::WriteFile(dir / (name + ".json"), c.json);
        LogCapture log;
        GameObject* o = AssetStore::Get().LoadTemplate(name);
        std::vector<LogLine> lines = log.Lines();
        std::size_t problems = 0;
        for (const LogLine& l : lines) problems += l.level != LogLevel::Info;
        ASSERT_EQ(problems, 1u);
        const std::string& text = lines.back().text;
        EXPECT_NE(text.find(name + ".json" + c.path), std::string::npos) << text;
        EXPECT_EQ(o != nullptr, c.loads);
        if (o && std::string(c.json).find("TestLamp") != std::string::npos) {
            auto* lamp = o->GetComponentInChildren<TestLamp>(true);
            ASSERT_NE(lamp, nullptr);
            EXPECT_EQ(lamp->count, 3);
        }
    }
}

}  // namespace
