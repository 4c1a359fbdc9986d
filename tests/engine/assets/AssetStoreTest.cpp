// The asset store: finding files by path, the cache, checked paths, and asynchronous loads that
// complete on the main thread in a later frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        MainThreadQueue::Clear();
        AssetStore::Get().SetRoot(ROLLWORK_FIXTURES_DIR "/templates");
    }
    void TearDown() override {
        AssetStore::Get().Clear();
        MainThreadQueue::Clear();
        World::Get().Reset();
    }
    // One frame's drain of the main-thread queue, as the main loop does.
    static void Frame() { MainThreadQueue::Drain(); }
    // Frames until `done`, at most about two seconds of them.
    template <typename Pred>
    static bool FramesUntil(Pred done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            Frame();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

TEST_F(Store, LoadsTextByPathWithoutExtensionAndCachesIt) {
    auto* notes = AssetStore::Get().Load<TextAsset>("Test/notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->name, "notes");
    EXPECT_EQ(notes->text, "plain text notes\n");
    EXPECT_EQ(AssetStore::Get().Load<TextAsset>("Test/notes"), notes);
    // A .json file is text when asked for as text.
    auto* stage = AssetStore::Get().Load<TextAsset>("Config/Stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->text.front(), '[');
    // A text file is not a template: missing as that type.
    EXPECT_EQ(AssetStore::Get().LoadTemplate("Test/notes"), nullptr);
}

TEST_F(Store, MissingIsSilentAndBadPathsAreRefused) {
    LogCapture log;
    EXPECT_EQ(AssetStore::Get().Load<TextAsset>("Config/Nothing"), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
    for (const char* bad : {"../templates/Test/notes", "/etc/hostname", "Test//notes", "Test\\notes", ""}) {
        SCOPED_TRACE(bad);
        log.Clear();
        EXPECT_EQ(AssetStore::Get().Load<TextAsset>(bad), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning, "not a valid asset path"), 1u);
    }
}

TEST_F(Store, AsyncLoadCompletesOnALaterFrame) {
    TextAsset* got = nullptr;
    int calls = 0;
    AssetStore::Get().LoadAsync<TextAsset>("Test/notes", [&](TextAsset* t) {
        got = t;
        ++calls;
    });
    EXPECT_EQ(calls, 0);  // never inside the call
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->text, "plain text notes\n");
    EXPECT_EQ(AssetStore::Get().Load<TextAsset>("Test/notes"), got);

    // Cached now, and still not inside the call: on the next frame.
    calls = 0;
    AssetStore::Get().LoadAsync<TextAsset>("Test/notes", [&](TextAsset* t) {
        EXPECT_EQ(t, got);
        ++calls;
    });
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(Store, AsyncTemplatesAreBuiltOnceForEveryCallerAndMissingGivesNull) {
    GameObject* first = nullptr;
    GameObject* second = nullptr;
    bool missingDone = false;
    GameObject* missing = reinterpret_cast<GameObject*>(1);
    std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id calledOn;
    AssetStore::Get().LoadAsync<GameObject>("Test/room", [&](GameObject* o) {
        first = o;
        calledOn = std::this_thread::get_id();
    });
    AssetStore::Get().LoadAsync<GameObject>("Test/room", [&](GameObject* o) { second = o; });
    AssetStore::Get().LoadAsync<GameObject>("Test/nothing", [&](GameObject* o) {
        missing = o;
        missingDone = true;
    });
    AssetStore::Get().LoadAsync<GameObject>("Test/lamp", nullptr);  // no callback: loaded all the same
    EXPECT_FALSE(missingDone);
    ASSERT_TRUE(
        FramesUntil([&] { return first && second && missingDone && AssetStore::Get().pendingCount() == 0; }));
    EXPECT_EQ(first, second);
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(first->transform()->Find("LeftLamp/Bulb"), nullptr);
    EXPECT_EQ(AssetStore::Get().LoadTemplate("Test/room"), first);
    EXPECT_EQ(first->scene(), &World::Get().templateScene());
}

TEST_F(Store, AsyncTemplatesReadTheirNestedTemplatesAheadOnTheWorker) {
    testsupport::TempDir dir;
    testsupport::WriteFile(
        dir / "Outer.json",
        R"({"children": [{"template": "Good"}, {"template": "Broken", "name": "Stays"}]})");
    testsupport::WriteFile(dir / "Good.json", R"({"name": "Good", "children": [{"template": "Leaf"}]})");
    testsupport::WriteFile(dir / "Leaf.json", R"({"name": "Leaf"})");
    testsupport::WriteFile(dir / "Broken.json", R"({"name": )");
    AssetStore::Get().SetRoot(dir.Path());
    LogCapture log;
    GameObject* outer = nullptr;
    AssetStore::Get().LoadAsync<GameObject>("Outer", [&](GameObject* o) { outer = o; });
    // The worker has read everything once its result is queued for the main thread; the files
    // may go away now without changing what is built.
    for (int i = 0; i < 2000 && MainThreadQueue::PendingCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GT(MainThreadQueue::PendingCount(), 0u);
    std::filesystem::remove(dir / "Good.json");
    std::filesystem::remove(dir / "Leaf.json");
    ASSERT_TRUE(FramesUntil([&] { return outer != nullptr; }));
    EXPECT_NE(outer->transform()->Find("Good/Leaf"), nullptr);
    EXPECT_NE(outer->transform()->Find("Stays"), nullptr);
    // The malformed nested file is reported once, by the worker.
    EXPECT_EQ(log.Count(LogLevel::Error, "Broken.json: malformed JSON"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1u);
}

TEST_F(Store, ClearAnswersLoadsOnTheirWayWithNull) {
    int calls = 0;
    Object* got = reinterpret_cast<Object*>(1);
    AssetStore::Get().LoadAsync<TextAsset>("Test/notes", [&](TextAsset* t) {
        got = t;
        ++calls;
    });
    AssetStore::Get().Clear();
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_EQ(got, nullptr);
    // The worker's late result changes nothing.
    for (int i = 0; i < 20; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(calls, 1);
}

}  // namespace
