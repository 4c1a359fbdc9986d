// The talk and comic services with their screens, headless and without a stage: starting and
// refusing, the end and interrupt hooks, the talk screen's reveal, taps and wait times, and the
// comic screen's slides, speed-up and end.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/data/ComicData.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"
#include "game/data/TalkConfig.h"
#include "game/story/ComicManager.h"
#include "game/story/TalkManager.h"
#include "game/story/UIComic.h"
#include "game/story/UITalk.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;

namespace {

class StoryRoutineHost : public engine::Behaviour {
    ENGINE_COMPONENT(StoryRoutineHost)
};
ENGINE_REGISTER(StoryRoutineHost, engine::Behaviour) {}

class StoryServicesTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        InitUI();
        DriveTimers();
        auto* host = engine::GameObject::Create("host")->AddComponent<StoryRoutineHost>();
        engine::RoutineHandle load = engine::StartRoutine(host, GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !load.IsRunning(); }, 10.0f));
        LanguageManager::inst().Language(LanguageType::English);
        // What the Stage state installs, without the ball.
        TalkManager::inst().TalkStart = [this](const TalkConfig& config, float speed, bool blur) {
            starts += 1;
            shown = config;
            UIManager::inst().OpenUI("UITalk", EUILayer::Guide, {&shown, speed, blur});
        };
        TalkManager::inst().TalkEnd = [this](bool interrupt) {
            ends.push_back(interrupt);
            if (interrupt) UIManager::inst().CloseUI("UITalk");
        };
    }
    void TearDown() override {
        TalkManager::inst().TalkStart = nullptr;
        TalkManager::inst().TalkEnd = nullptr;
        ComicManager::inst().ComicStart = nullptr;
        ComicManager::inst().ComicEnd = nullptr;
        UIFixture::TearDown();
    }
    UITalk* Talk() { return static_cast<UITalk*>(UIManager::inst().Find("UITalk")); }
    bool TalkOpen() { return UIManager::inst().IsOpen("UITalk"); }
    void TapScreen() {
        Script(Tap(0.0, {540.0f, 960.0f}));
        RunSeconds(0.1f);
    }
    // A talk of our own with the given lines (text ids of the shipped table), types and waits.
    int AddTalk(std::vector<int> lines, std::vector<int> types, std::vector<int> waits) {
        TalkConfig config;
        config.ID = 900;
        config.TalkList = std::move(lines);
        config.TalkerType = std::move(types);
        config.WaitTime = std::move(waits);
        GameConfig::inst().talks[900] = config;
        return 900;
    }

    int starts = 0;
    std::vector<bool> ends;
    TalkConfig shown;
};

TEST_F(StoryServicesTest, StartingRefusingEndingAndInterrupting) {
    TalkManager& talks = TalkManager::inst();
    bool called = false;
    EXPECT_FALSE(talks.StartTalk(4242, 0.4f, true, [&](bool) { called = true; })) << "no such talk";
    EXPECT_FALSE(talks.running());
    WaitValuePtr<bool> missing = talks.StartTalkAsync(4242, 0.4f, true);
    ASSERT_FALSE(missing->IsPending());
    EXPECT_EQ(missing->Error(), "Talk failed:id = 4242");

    WaitValuePtr<bool> first = talks.StartTalkAsync(2, 0.4f, true);
    EXPECT_TRUE(first->IsPending());
    EXPECT_TRUE(talks.running());
    EXPECT_EQ(starts, 1);
    // A second start while one runs is refused, but its callback replaces the first one's.
    std::vector<bool> second;
    EXPECT_FALSE(talks.StartTalk(3, 0.4f, true, [&](bool i) { second.push_back(i); }));
    EXPECT_EQ(starts, 1);
    talks.InterruptTalk();
    RunFrames(2);
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_TRUE(first->IsPending()) << "the replaced callback is never called";
    // Cut short: TalkEnd(true), and the screen's closing then ends it once more.
    EXPECT_EQ(ends, (std::vector<bool>{true, false}));
    EXPECT_FALSE(TalkOpen());

    // Interrupting with no talk running still tells the hook.
    ends.clear();
    talks.InterruptTalk();
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_FALSE(called);
}

TEST_F(StoryServicesTest, TapsDuringTheRevealAndAfterThePauseAndWaitTimes) {
    // Line 1 waits 2 s once whole (middle box), line 2 waits for a tap (bottom bar).
    int id = AddTalk({14010, 14011}, {2, 1}, {2, 0});
    std::vector<bool> done;
    ASSERT_TRUE(TalkManager::inst().StartTalk(id, 0.4f, true, [&](bool i) { done.push_back(i); }));
    RunSeconds(0.25f);  // the screen's opening
    UITalk* talk = Talk();
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(talk->middleBar->activeSelf()) << "a talker type other than 1 uses the middle box";
    const std::string line1 = LanguageManager::inst().GetText(14010);
    RunSeconds(0.1f);
    EXPECT_LT(talk->middleText->text.size(), line1.size()) << "revealed at once";
    EXPECT_FALSE(talk->middleText->text.empty());

    // Whole by itself after the reveal; on by itself 2 s later plus the 0.4 s pause.
    ASSERT_TRUE(RunUntil([&] { return talk->middleText->text == line1; }, 5.0f));
    RunSeconds(2.2f);
    EXPECT_EQ(talk->middleText->text, line1);
    EXPECT_TRUE(talk->bottomText->text.empty());
    ASSERT_TRUE(RunUntil([&] { return !talk->bottomText->text.empty(); }, 0.5f)) << "did not go on by itself";
    EXPECT_FALSE(talk->middleBar->activeSelf()) << "a talker type 1 line closes the middle box";

    // A tap during the reveal shows the whole line; the line then waits for another tap.
    const std::string line2 = LanguageManager::inst().GetText(14011);
    TapScreen();
    EXPECT_EQ(talk->bottomText->text, line2);
    RunSeconds(5.0f);
    EXPECT_TRUE(TalkOpen()) << "a line with wait time 0 waits for the player";
    EXPECT_TRUE(talk->skipButton->activeSelf());
    TapScreen();
    RunFrames(2);
    EXPECT_FALSE(TalkOpen());
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_FALSE(TalkManager::inst().running());
}

TEST_F(StoryServicesTest, AComicSlidesItsPicturesInTurnAndEndsOnATapOnceComplete) {
    ComicManager& comics = ComicManager::inst();
    int endHooks = 0;
    comics.ComicStart = [](const std::string& name) {
        return UIManager::inst().OpenUI("UIComic", EUILayer::Guide, {name}) != nullptr;
    };
    comics.ComicEnd = [&] {
        ++endHooks;
        UIManager::inst().CloseUI("UIComic");
    };
    EXPECT_FALSE(ComicManager::inst().StartComicAsync("NoSuchComic")->IsPending()) << "ends at once";
    EXPECT_FALSE(comics.running());
    EXPECT_EQ(endHooks, 1);

    WaitValuePtr<bool> wait = comics.StartComicAsync("Prologue");
    ASSERT_TRUE(comics.running());
    auto* comic = static_cast<UIComic*>(UIManager::inst().Find("UIComic"));
    ASSERT_TRUE(comic && comic->comicData);
    const auto& pictures = comic->comicData->Datas;
    ASSERT_EQ(pictures.size(), 4u);
    // Each picture moves only once the one before has arrived and its wait is over.
    glm::vec3 second = pictures[1].TextureRect->transform()->localPosition();
    RunSeconds(pictures[0].AnimationDuration + 0.1f);
    EXPECT_EQ(pictures[1].TextureRect->transform()->localPosition(), second) << "the second waits";
    EXPECT_EQ(pictures[0].TextureRect->transform()->localPosition(),
              pictures[0].TargetPoint->transform()->localPosition());
    TapScreen();
    EXPECT_TRUE(comic->quicking);
    TapScreen();
    EXPECT_TRUE(wait->IsPending()) << "a tap before the last picture arrives ends nothing";
    ASSERT_TRUE(RunUntil([&] { return comic->complete; }, 6.0f));
    for (const ImageData& p : pictures)
        EXPECT_EQ(p.TextureRect->transform()->localPosition(), p.TargetPoint->transform()->localPosition());
    TapScreen();
    EXPECT_FALSE(wait->IsPending());
    EXPECT_FALSE(wait->isError());
    EXPECT_FALSE(comics.running());
    EXPECT_FALSE(UIManager::inst().IsOpen("UIComic"));

    // The comic a story mechanism shows loads the same way.
    ASSERT_TRUE(comics.StartComic("ForemansKey", nullptr));
    ASSERT_TRUE(comic->comicData);
    EXPECT_EQ(comic->comicData->Datas.size(), 2u);
    comics.EndComic();
}

}  // namespace
