// The leaderboard screen from its shipped template, against scripted servers on 127.0.0.1: the
// list display (rows numbered from 0, at most 20, later rows hidden), the connect-failure text,
// a parse failure leaving the loading display, the name field's limit and storing, and closing
// the screen ending a request the server never answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/data/GameConfig.h"
#include "game/data/LanguageManager.h"
#include "game/rating/LeaderboardAddress.h"
#include "game/rating/RatingManager.h"
#include "game/ui/UILeaderBoard.h"
#include "game/ui/UIRatingItem.h"
#include "game/ui/UISettlement.h"
#include "tests/engine/net/ScriptedServer.h"
#include "tests/game/ui/UIFixture.h"

using namespace game;
using rollwork::testing::ScriptedPeer;
using rollwork::testing::ScriptedServer;

namespace {

// An empty behaviour, needed because a routine has to be started on a component.
class BoardRoutineHost : public engine::Behaviour {
    ENGINE_COMPONENT(BoardRoutineHost)
};
ENGINE_REGISTER(BoardRoutineHost, engine::Behaviour) {}

// Builds a list reply the way the screen expects it: the letters RL, a JSON object and a closing
// zero byte. Ratings fall from 95 by one per row, and the first row's time differs from the rest
// to test how times are shown.
std::string ListReply(int rows) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i)
        list.push_back(
            {{"G", "g"}, {"N", "P" + std::to_string(i)}, {"R", 95 - i}, {"T", i == 0 ? 59.9 : 65.0}});
    return "RL" + nlohmann::json{{"ID", 1}, {"L", list}}.dump() + std::string(1, '\0');
}

// Runs the real screen against a local server. The request works on its own thread while the test
// runs frames, so the tests wait for a condition and not for a fixed number of frames.
class LeaderBoardScreenTest : public testsupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        InitUI();
        auto* host = engine::GameObject::Create("host")->AddComponent<BoardRoutineHost>();
        engine::RoutineHandle load = engine::StartRoutine(host, GameConfig::inst().LoadAsync());
        ASSERT_TRUE(RunUntil([&] { return !load.IsRunning(); }, 10.0f));
        // Fixed here because both the message texts and the name field's limit depend on the
        // language.
        LanguageManager::inst().Language(LanguageType::English);
    }
    void TearDown() override {
        // The override is shared by the whole program and would otherwise send later tests to this
        // test's port.
        LeaderboardAddress::SetOverride(std::nullopt);
        UIFixture::TearDown();
    }
    // The address must be set before the screen opens, since opening is what starts the request.
    UILeaderBoard* Open(int port) {
        LeaderboardAddress::SetOverride(LeaderboardAddress{"127.0.0.1", port});
        return UIManager::inst().OpenUI<UILeaderBoard>(EUILayer::Layer3);
    }
    // Frames on the main thread while the request's worker runs, until `done` or five seconds.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 500; ++i) {
            RunFrames(1);
            if (done()) return true;
            // The pause gives the worker real time; frames alone could all pass before the reply
            // arrives. 500 rounds of 10 ms make up the five seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    static bool Shown(engine::GameObject* o) { return o && o->activeSelf(); }
    // Counts visible rows and not entries, because rows that are no longer needed are hidden and
    // stay in currentItems.
    static int ShownRows(UILeaderBoard* board) {
        int n = 0;
        for (auto& item : board->currentItems) n += item && item->gameObject()->activeSelf();
        return n;
    }
};

}  // namespace

TEST_F(LeaderBoardScreenTest, TheSettlementsRatingButtonOpensItAndItListsTheBestTwentyFromZero) {
    int answered = 0;
    ScriptedServer server([&](ScriptedPeer& peer) {
        peer.ReadMessage();
        // The first connection gets 25 rows, more than the screen shows; later ones get 3, fewer
        // than it already has.
        peer.Send(ListReply(answered++ == 0 ? 25 : 3));
        peer.WaitForClientClose(2);
    });
    LeaderboardAddress::SetOverride(LeaderboardAddress{"127.0.0.1", server.Port()});
    auto* settlement = UIManager::inst().OpenUI<UISettlement>(EUILayer::Layer3, {std::string("S"), true});
    ASSERT_TRUE(settlement && settlement->ratingButton);
    EXPECT_TRUE(settlement->ratingButton->gameObject()->activeSelf());
    settlement->OnRating();
    auto* board = UIManager::inst().GetUI<UILeaderBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(Shown(board->loadingImage.Get()));
    EXPECT_EQ(board->messageText->text, LanguageManager::inst().GetText(11045));

    ASSERT_TRUE(FramesUntil([&] { return !Shown(board->loadingImage.Get()); }));
    // The last 5 of the 25 rows sent are dropped.
    EXPECT_EQ(ShownRows(board), 20);
    UIRatingItem* first = board->currentItems[0].Get();
    EXPECT_EQ(first->numberText->text, "0");
    EXPECT_EQ(first->nameText->text, "P0");
    // 59.9 seconds are cut down and not rounded, otherwise this would read 1:00.
    EXPECT_EQ(first->timeText->text, "0:59");
    EXPECT_EQ(first->ratingText->text, "SS");
    EXPECT_EQ(board->currentItems[19]->numberText->text, "19");
    // 65 seconds are one minute and 5; the seconds are not padded with a zero.
    EXPECT_EQ(board->currentItems[19]->timeText->text, "1:5");

    // Asked again at the next opening: 3 rows, the other 17 hidden.
    UIManager::inst().CloseUI<UILeaderBoard>();
    board = Open(server.Port());
    // Both conditions are needed: the row count shows that the new list was applied, the other
    // that the request is over.
    ASSERT_TRUE(FramesUntil([&] { return ShownRows(board) == 3 && !board->receiving(); }));
    // The row objects are reused between openings, so the list keeps its 20 entries.
    EXPECT_EQ(board->currentItems.size(), 20u);
}

TEST_F(LeaderBoardScreenTest, ShowsTheConnectFailureAndKeepsTheLoadingDisplayOnAReplyThatDoesNotParse) {
    // Nothing listens on this port, so the connection fails and the text changes from 11045 to
    // 11046.
    auto* board = Open(rollwork::testing::ClosedLoopbackPort());
    ASSERT_TRUE(
        FramesUntil([&] { return board->messageText->text == LanguageManager::inst().GetText(11046); }));
    EXPECT_TRUE(Shown(board->loadingImage.Get()));
    UIManager::inst().CloseUI<UILeaderBoard>();

    ScriptedServer server([](ScriptedPeer& peer) {
        peer.ReadMessage();
        // Valid JSON with the wrong type: N is a number where a name belongs. The zero byte is
        // added separately, as a string literal alone would lose it.
        peer.Send(std::string("RL{\"L\":[{\"N\":5}]}") + '\0');
        peer.WaitForClientClose(2);
    });
    engine::LogCapture log;
    board = Open(server.Port());
    ASSERT_TRUE(FramesUntil([&] { return log.Count(engine::LogLevel::Error, "does not parse") == 1; }));
    // A few more frames, so that a late change of the display after the error would be noticed.
    RunFrames(3);
    EXPECT_TRUE(Shown(board->loadingImage.Get()));
    // The text is that of loading again, so the failure shown at the previous opening has not
    // stayed behind.
    EXPECT_EQ(board->messageText->text, LanguageManager::inst().GetText(11045));
}

TEST_F(LeaderBoardScreenTest, ClosingTheScreenEndsARequestTheServerNeverAnswers) {
    ScriptedServer server([](ScriptedPeer& peer) {
        peer.ReadMessage();
        // The server would hold the connection for up to 10 seconds. Closing within 2 therefore
        // shows that the screen ended the request itself.
        peer.WaitForClientClose(10);
    });
    auto* board = Open(server.Port());
    // Waits until the server has the connection, so that closing meets a request in progress and
    // not one still to begin.
    ASSERT_TRUE(FramesUntil([&] { return server.Accepted() == 1; }));
    EXPECT_TRUE(board->receiving());
    board->OnSend();  // does nothing while the list request runs
    auto start = std::chrono::steady_clock::now();
    UIManager::inst().CloseUI<UILeaderBoard>();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    EXPECT_FALSE(board->receiving());
    EXPECT_EQ(server.Accepted(), 1) << "Send started no second request";
}

TEST_F(LeaderBoardScreenTest, TheNameFieldIsLimitedByTheLanguageAndStoresOnlyAName) {
    engine::StoredSettings::SetString("PlayerName", "Ann");
    auto* board = Open(rollwork::testing::ClosedLoopbackPort());
    ASSERT_TRUE(board->nameInputField);
    EXPECT_EQ(board->nameInputField->text(), "Ann");
    EXPECT_EQ(board->nameInputField->characterLimit, 16);
    // Raises the field's event directly, as finishing an edit would, without simulating key
    // presses.
    board->nameInputField->onEndEdit.Invoke(std::string());
    EXPECT_EQ(engine::StoredSettings::GetString("PlayerName"), "Ann") << "an empty name is not stored";
    board->nameInputField->onEndEdit.Invoke(std::string("小明"));
    EXPECT_EQ(engine::StoredSettings::GetString("PlayerName"), "小明");
    UIManager::inst().CloseUI<UILeaderBoard>();

    // Changed while the screen is closed; the limit is then seen at the next opening, 8 in place
    // of 16.
    LanguageManager::inst().Language(LanguageType::ChineseSimplified);
    board = Open(rollwork::testing::ClosedLoopbackPort());
    EXPECT_EQ(board->nameInputField->characterLimit, 8);
    // The name stored under English comes back unchanged under the shorter limit, as its two
    // characters fit in both.
    EXPECT_EQ(board->nameInputField->text(), "小明");
}
