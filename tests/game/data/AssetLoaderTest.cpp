// The game's asset loader: kinds to paths, loads, awaitable loads and instances with their exact
// names and failure texts, over the fixture templates in tests/fixtures/templates.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/data/AssetManager.h"
#include "game/data/AssetPathConfig.h"
#include "tests/support/GameFixture.h"

using engine::GameObject;
using engine::TextAsset;
using game::AssetExtensions;
using game::AssetManager;
using game::EAssetType;

namespace {

class AssetLoader : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The store reads the small fixture templates from here on. Only the last test points it
        // at the game's own assets.
        engine::AssetStore::Get().SetRoot(ROLLWORK_FIXTURES_DIR "/templates");
        AssetManager::inst().Init();
    }
    void TearDown() override {
        // The store is shared between tests. Emptying it keeps one test's assets out of the next,
        // which the exact cache count in the LoadAsync test depends on.
        engine::AssetStore::Get().Clear();
        GameFixture::TearDown();
    }
    game::IAssetLoader& loader() { return *AssetManager::inst().loader; }
    // Frames until `done`, giving the worker threads real time between them (bounded).
    template <typename Pred>
    bool FramesUntil(Pred done) {
        // Running frames does not by itself give the workers real time, so each unfinished round
        // sleeps for a millisecond. 2000 rounds allow at least two seconds of waiting before
        // giving up.
        for (int i = 0; i < 2000 && !done(); ++i) {
            RunFrames(1);
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The condition is asked once more, so a result that arrives in the very last frame still
        // counts.
        return done();
    }
    template <typename T>
    bool Ready(const std::shared_ptr<game::WaitValue<T>>& wait) {
        // A failed wait is ready too. Callers look at isError before they use the value.
        return FramesUntil([&] { return !wait->IsPending(); });
    }
};

TEST_F(AssetLoader, KindsGiveTheirFoldersAndABadKindGivesNone) {
    const std::pair<EAssetType, const char*> table[] = {
        {EAssetType::Audio, "Audio/"},
        {EAssetType::Config, "Config/"},
        {EAssetType::EffectTemplate, "Effect/EffectTemplate/"},
        {EAssetType::StageTemplate, "Stage/"},
        {EAssetType::MachineryBaseTemplate, "Stage/MachineryBase/"},
        {EAssetType::Texture, "Stage/Texture/"},
        {EAssetType::UITemplate, "UI/UITemplate/"},
    };
    for (auto [kind, folder] : table) EXPECT_EQ(AssetExtensions::GetPath(kind), folder);
    // A number that none of the kinds in the table is expected to have, made by a cast. It gives
    // an empty folder, so the name below has to carry its own folder.
    auto bad = static_cast<EAssetType>(42);
    EXPECT_EQ(AssetExtensions::GetPath(bad), "");
    // So the name is looked up bare.
    auto* text = loader().Load<TextAsset>(bad, "Config/Stage");
    ASSERT_NE(text, nullptr);
    // Equal pointers show that the bare path and the kind with its name reach one and the same
    // stored asset, not two copies.
    EXPECT_EQ(text, loader().Load<TextAsset>(EAssetType::Config, "Stage"));
}

TEST_F(AssetLoader, SynchronousLoadsGiveTheAssetOrNullWithoutAMessage) {
    engine::LogCapture log;
    auto* stage = loader().Load<TextAsset>(EAssetType::Config, "Stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->name, "Stage");
    EXPECT_EQ(loader().Load<TextAsset>(EAssetType::Config, "Chapter"), nullptr);
    EXPECT_EQ(loader().Load<GameObject>(EAssetType::Audio, "Mixer/MasterMixer"), nullptr);
    EXPECT_NE(loader().Load<GameObject>(EAssetType::UITemplate, "UISet"), nullptr);
    // The capture has been open since before the first load, so the failed ones are covered too: a
    // null result is the only sign they give.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(AssetLoader, InstantiateNamesTheCopyExactlyAndPlacesIt) {
    GameObject* ui = loader().Instantiate(EAssetType::UITemplate, "UISet");
    ASSERT_NE(ui, nullptr);
    // The whole name is compared, so any suffix marking the object as a copy would fail here.
    EXPECT_EQ(ui->name(), "UISet");
    EXPECT_TRUE(ui->activeInHierarchy());
    EXPECT_NE(ui->transform()->Find("_Btn_Close"), nullptr);
    // No position was given, so the copy keeps the placement written in the template.
    EXPECT_EQ(ui->transform()->localPosition(), glm::vec3(0, 10, 0));

    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({5, 0, 0});
    glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    GameObject* placed =
        loader().Instantiate(EAssetType::UITemplate, "UISet", {1, 2, 3}, turn, parent->transform());
    EXPECT_EQ(placed->name(), "UISet");
    EXPECT_EQ(placed->transform()->parent(), parent->transform());
    glm::vec3 p = placed->transform()->position();
    // The given position is in world space. Under a parent at x = 5 the copy still stands at x =
    // 1, which makes its local x -4.
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(p.z, 3, 1e-5f);
}

TEST_F(AssetLoader, InstantiatingAMissingTemplateRaisesTheInstanceException) {
    // The exception is caught by hand because its text is compared as well. FAIL is reached only
    // when nothing was thrown.
    try {
        loader().Instantiate(EAssetType::UITemplate, "UINothing");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Instance Exception : UINothing: the object to instantiate is null");
    }
    EXPECT_THROW(loader().Instantiate(EAssetType::UITemplate, "UINothing", {}, {1, 0, 0, 0}, nullptr),
                 std::runtime_error);
}

TEST_F(AssetLoader, WaitLoadAsyncBecomesReadyLaterWithTheAssetOrTheErrorText) {
    // The missing asset is asked for first, so its failure must not disturb the request that
    // follows it.
    auto missing = loader().WaitLoadAsync<TextAsset>(EAssetType::Config, "Chapter");
    auto found = loader().WaitLoadAsync<TextAsset>(EAssetType::Config, "Stage");
    // No frame has run yet, so even a request that is bound to fail has not been answered.
    EXPECT_TRUE(missing->IsPending());
    EXPECT_TRUE(found->IsPending());
    ASSERT_TRUE(Ready(missing));
    ASSERT_TRUE(Ready(found));
    EXPECT_TRUE(missing->isError());
    EXPECT_EQ(missing->Error(), "Load file 'Chapter' failed");
    ASSERT_FALSE(found->isError());
    ASSERT_NE(found->Value(), nullptr);
    // An opening bracket shows that the file's content has arrived, not just an asset object with
    // the right name.
    EXPECT_EQ(found->Value()->text.front(), '[');
}

TEST_F(AssetLoader, LoadAsyncCallsBackLaterOrLoadsSilentlyWithoutACallback) {
    int calls = 0;
    TextAsset* got = nullptr;
    loader().LoadAsync<TextAsset>(EAssetType::Config, "Stage", [&](TextAsset* t) {
        got = t;
        ++calls;
    });
    loader().LoadAsync<TextAsset>(EAssetType::UITemplate, "UISet", nullptr);
    EXPECT_EQ(calls, 0);
    // The load without a callback has no other sign of its end, so the wait also asks for the
    // store to have nothing pending.
    ASSERT_TRUE(FramesUntil([&] { return calls > 0 && engine::AssetStore::Get().pendingCount() == 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, loader().Load<TextAsset>(EAssetType::Config, "Stage"));
    // The callback-less load left its asset in the store.
    EXPECT_EQ(engine::AssetStore::Get().cachedCount(), 2u);
}

TEST_F(AssetLoader, InstantiateAsyncPlacesEachFormAndReportsAMissingTemplate) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({5, 0, 0});
    // The parent is both moved and scaled, so that local and world placement give different
    // positions and cannot be mistaken for each other.
    parent->transform()->SetLocalScale({2, 2, 2});
    glm::quat none(1, 0, 0, 0);
    auto root = loader().InstantiateAsync(EAssetType::UITemplate, "UISet");
    auto local = loader().InstantiateAsync(EAssetType::UITemplate, "UISet", parent->transform());
    auto world = loader().InstantiateAsync(EAssetType::UITemplate, "UISet", parent->transform(), true);
    auto posed = loader().InstantiateAsync(EAssetType::UITemplate, "UISet", {1, 1, 1}, none);
    auto both =
        loader().InstantiateAsync(EAssetType::UITemplate, "UISet", {1, 1, 1}, none, parent->transform());
    auto missing = loader().InstantiateAsync(EAssetType::UITemplate, "UINothing");
    for (auto* w : {&root, &local, &world, &posed, &both, &missing}) EXPECT_TRUE((*w)->IsPending());
    for (auto* w : {&root, &local, &world, &posed, &both, &missing}) ASSERT_TRUE(Ready(*w));
    EXPECT_EQ(missing->Error(), "Instantiate UITemplate: UINothing is null");

    struct Expect {
        const char* form;
        std::shared_ptr<game::WaitValue<GameObject*>> wait;
        engine::Transform* parent;
        glm::vec3 worldPosition;
    };
    // The template stands at (0, 10, 0). Placed locally, it is scaled by 2 and moved by 5 in x,
    // which gives (5, 20, 0). Placed in world space, it stays at (0, 10, 0). The posed forms take
    // their position as a world one, with or without a parent.
    const Expect table[] = {
        {"root", root, nullptr, {0, 10, 0}},
        {"under parent, local placement", local, parent->transform(), {5, 20, 0}},
        {"under parent, world placement", world, parent->transform(), {0, 10, 0}},
        {"posed", posed, nullptr, {1, 1, 1}},
        {"posed under parent", both, parent->transform(), {1, 1, 1}},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.form);
        ASSERT_FALSE(e.wait->isError()) << e.wait->Error();
        GameObject* o = e.wait->Value();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->name(), "UISet");
        EXPECT_EQ(o->transform()->parent(), e.parent);
        glm::vec3 p = o->transform()->position();
        EXPECT_NEAR(p.x, e.worldPosition.x, 1e-4f);
        EXPECT_NEAR(p.y, e.worldPosition.y, 1e-4f);
        EXPECT_NEAR(p.z, e.worldPosition.z, 1e-4f);
    }
    // World placement keeps the size as well: under a parent scaled by 2 the copy's local scale
    // has to be 0.5.
    EXPECT_NEAR(world->Value()->transform()->lossyScale().x, 1.0f, 1e-5f);
}

TEST_F(AssetLoader, InstantiateAsyncUnderAParentDestroyedMeanwhileMakesNoCopy) {
    GameObject* parent = GameObject::Create("Parent");
    auto wait = loader().InstantiateAsync(EAssetType::UITemplate, "UISet", parent->transform());
    // Destroyed before any frame has run, so the parent is gone by the time the request is
    // answered.
    engine::DestroyImmediate(parent);
    ASSERT_TRUE(Ready(wait));
    EXPECT_TRUE(wait->isError());
    // The wait ends in an error and the scene has no roots: the copy was not put at the top of the
    // scene for want of its parent.
    EXPECT_EQ(engine::World::Get().activeScene().rootCount(), 0);
}

// The game's own templates (every .json under assets/ but the data files that are not templates:
// configuration tables, replays, routes, atlas sheets, animation controllers and clips, project settings)
// load with the game's component types and say nothing.
TEST_F(AssetLoader, EveryTemplateOfTheGameLoadsWithoutAProblem) {
    namespace fs = std::filesystem;
    fs::path root = ROLLWORK_ASSETS_DIR;
    engine::AssetStore::Get().SetRoot(root);
    int loaded = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Turns a file such as Config/Stage.json into the store's form Config/Stage. The generic
        // form has forward slashes on every platform, which the folder tests below rely on.
        std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        // Finding a prefix at position 0 means the path starts with it. "Anim/" is looked for
        // anywhere, because such folders may lie at any depth.
        bool data = path.rfind("Config/", 0) == 0 || path.rfind("Replays/", 0) == 0 ||
                    path.rfind("Routes/", 0) == 0 || path.rfind("UI/Altas/", 0) == 0 ||
                    path.find("Anim/") != std::string::npos || path == "ProjectSettings";
        if (data) continue;
        SCOPED_TRACE(path);
        // A fresh capture for each template, opened before its load, ties a message to the path
        // named in the trace. Lines above the Info level fail the test and show their text.
        engine::LogCapture log;
        EXPECT_NE(engine::AssetStore::Get().LoadTemplate(path), nullptr);
        for (const engine::LogLine& line : log.Lines())
            EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
        ++loaded;
    }
    SUCCEED() << loaded << " templates";
}

}  // namespace
