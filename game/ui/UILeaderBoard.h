// UILeaderBoard: the leaderboard of the stage just played, opened from the settlement screen. On
// every opening it asks the server for the stage's best results and lists them; Send submits the
// player's result under the name typed in the name field. Requests run on a worker thread; what
// they bring back is queued and shown by Update on the main thread. Hiding the screen cancels the
// request under way and joins its worker.
#pragma once

#include <memory>
#include <vector>

#include "game/rating/LeaderboardClient.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIRatingItem;

class UILeaderBoard : public UIBase {
    ENGINE_COMPONENT(UILeaderBoard)
public:
    static constexpr int maxShownRows = 20;

    engine::Ref<UIRatingItem> itemTemplate;  // "template" in the design: a C++ keyword
    engine::Ref<engine::Button> sendButton, closeButton;
    engine::Ref<engine::Text> messageText;
    engine::Ref<engine::InputField> nameInputField;
    engine::Ref<engine::Transform> itemParent;
    engine::Ref<engine::GameObject> loadingImage;
    std::vector<engine::Ref<UIRatingItem>> currentItems;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnOpen(const UIArgs& args) override;

    void OnSend();
    void OnCloseButton();
    void OnNameEndEdit(const std::string& name);
    bool receiving() const { return _client && _client->Receiving(); }

    // The list display: rows 0 … n−1 set and shown (n at most 20), later rows hidden.
    void ShowList(const RatingData& data);
    void ShowConnectFailed();

private:
    void AskForList();
    void ShowLoading(int textId);
    void Handle(const LeaderboardOutcome& outcome);
    std::unique_ptr<LeaderboardClient> _client;
};

}  // namespace game
