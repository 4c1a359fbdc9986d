// The records templates carry (comic pictures, offered tools): registered with the type registry,
// read from template JSON with their references, and re-pointed when a template is copied.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeInfo.h"
#include "game/data/ComicData.h"
#include "game/data/ItemListData.h"
#include "game/data/LocaliztionText.h"
#include "tests/game/data/DataFixture.h"

using namespace game;

namespace {

// Keeps the order of registration, so the comparisons below fail on a reordered field as well as
// on a missing or renamed one.
std::vector<std::string> FieldNames(const engine::RecordInfo& r) {
    std::vector<std::string> names;
    for (const auto& f : r.fields) names.push_back(f.name);
    return names;
}

class TemplateRecordsTest : public datatest::DataTest {};

// The names are the keys used in template JSON, so renaming a registered field would break the
// templates that use it.
TEST_F(TemplateRecordsTest, RecordsAndComponentsAreRegisteredWithTheirFieldsInOrder) {
    const engine::RecordInfo* image = engine::TypeRegistry::FindRecord("ImageData");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(FieldNames(*image),
              (std::vector<std::string>{"TextureRect", "TargetPoint", "WaitTime", "AnimationDuration"}));
    const engine::RecordInfo* item = engine::TypeRegistry::FindRecord("ItemListData");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(FieldNames(*item), (std::vector<std::string>{"Article", "ObjectRef", "BeUsed"}));

    const engine::TypeInfo* comic = engine::TypeRegistry::Find("ComicData");
    ASSERT_NE(comic, nullptr);
    // Guards the dereference on the next line, which would crash if the field were not registered.
    ASSERT_NE(comic->FindField("Datas"), nullptr);
    EXPECT_EQ(comic->FindField("Datas")->typeName, "array of ImageData");
    const engine::TypeInfo* text = engine::TypeRegistry::Find("LocaliztionText");
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->FindField("TextID"), nullptr);
}

TEST_F(TemplateRecordsTest, AComicReadFromTemplateJsonPointsIntoItsOwnCopy) {
    engine::GameObject* root = engine::GameObject::Create("Comic");
    engine::GameObject::Create("Picture", root->transform());
    engine::GameObject::Create("Target", root->transform());
    auto* comic = root->AddComponent<ComicData>();

    // References resolve against the comic's own object, as template loading does.
    std::vector<std::string> problems;
    engine::FieldReadContext context;
    context.file = "UI/Comic/Test";
    context.owner = root;
    context.problems = &problems;
    // Resolves each reference at once instead of putting it off. That works because both children
    // were created before the read; an unknown path would assign null.
    context.deferRef = [](const std::string& path, const std::string&, engine::GameObject* owner, std::string,
                          std::function<void(engine::Object*)> assign) {
        engine::Transform* t = owner->transform()->Find(path);
        assign(t ? t->gameObject() : nullptr);
    };
    // The second entry leaves out TargetPoint and AnimationDuration and gives TextureRect as null.
    // Neither may be reported as a problem, so the list of problems has to stay empty.
    auto json = nlohmann::json::parse(R"([
        {"TextureRect": {"ref": "Picture"}, "TargetPoint": {"ref": "Target"}, "WaitTime": 0.5, "AnimationDuration": 1.25},
        {"TextureRect": null, "WaitTime": 2}
    ])");
    // The field's reader takes a base Component pointer, so the comic is cast to it explicitly.
    // The reader must belong to the same type as the object passed in.
    ASSERT_TRUE(engine::TypeRegistry::Find("ComicData")
                    ->FindField("Datas")
                    ->read(static_cast<engine::Component*>(comic), json, context));
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(comic->Datas.size(), 2u);
    EXPECT_FLOAT_EQ(comic->Datas[0].AnimationDuration, 1.25f);
    EXPECT_FLOAT_EQ(comic->Datas[1].WaitTime, 2.0f);
    EXPECT_EQ(comic->Datas[0].TextureRect.Get()->name(), "Picture");
    EXPECT_FALSE(comic->Datas[1].TextureRect);

    engine::GameObject* copy = engine::Instantiate(root);
    auto* copied = copy->GetComponent<ComicData>();
    ASSERT_EQ(copied->Datas.size(), 2u);
    // A plain copy of the record would still point at the first comic's Target. Instantiate has to
    // swap references inside the copied tree for their counterparts in the copy, and the next
    // check confirms that the two differ.
    EXPECT_EQ(copied->Datas[0].TargetPoint.Get(), copy->transform()->Find("Target")->gameObject());
    EXPECT_NE(copied->Datas[0].TargetPoint.Get(), comic->Datas[0].TargetPoint.Get());
}

}  // namespace
