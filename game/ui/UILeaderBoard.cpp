/*
 * Requests a stage's results, shows them as reusable rows and submits the player's own result.
 * OnOpen starts the list request through the client, and Update passes queued outcomes to Handle,
 * which fills the rows or shows the connection failure. Both kinds of request use the same client,
 * and neither starts while it is still receiving. OnDisable and OnDestroy close the client.
 */
#include "game/ui/UILeaderBoard.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/CommonEx.h"
#include "game/data/LanguageDefine.h"
#include "game/data/LanguageManager.h"
#include "game/rating/PlayerIdentity.h"
#include "game/rating/RatingManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRatingItem.h"

namespace game {

ENGINE_REGISTER(UILeaderBoard, UIBase) {}

namespace {
template <typename T>
engine::Ref<T> Child(engine::Transform* root, const char* path) {
    return engine::Ref<T>(CommonEx::FindComponentInChild<T>(root, path));
}

// Gives 0 when there is no stage manager or no current stage, and the requests are then built with
// that id.
int CurrentStageId() {
    if (!StageManager::HasInstance()) return 0;
    const auto& stage = StageManager::inst().currentStage;
    return stage ? stage->id : 0;
}
}  // namespace

void UILeaderBoard::Awake() {
    engine::Transform* t = transform();
    itemTemplate = Child<UIRatingItem>(t, "ItemTemplate");
    sendButton = Child<engine::Button>(t, "SendButton");
    closeButton = Child<engine::Button>(t, "CloseButton");
    messageText = Child<engine::Text>(t, "Items/LoadingDisplay/Text");
    nameInputField = Child<engine::InputField>(t, "NameInputField");
    if (engine::Transform* content = t->Find("Items/Viewport/Content"))
        itemParent = engine::Ref<engine::Transform>(content);
    if (engine::Transform* loading = t->Find("Items/LoadingDisplay"))
        loadingImage = engine::Ref<engine::GameObject>(loading->gameObject());
    // The template only serves as the source for copies, so it stays hidden; ShowList activates
    // each copy once its text is set.
    if (itemTemplate) itemTemplate->gameObject()->SetActive(false);
    _client = std::make_unique<LeaderboardClient>();

    engine::Ref<UILeaderBoard> self(this);
    if (sendButton)
        sendButton->onClick.AddListener([self] {
            if (self) self->OnSend();
        });
    if (closeButton)
        closeButton->onClick.AddListener([self] {
            if (self) self->OnCloseButton();
        });
    if (nameInputField)
        nameInputField->onEndEdit.AddListener([self](const std::string& name) {
            if (self) self->OnNameEndEdit(name);
        });
}

void UILeaderBoard::OnEnable() {
    if (!nameInputField) return;
    bool verbatim = LanguageManager::HasInstance() && LanguageManager::inst().Verbatim();
    // Verbatim languages get the shorter limit of 8 characters, others 16. It is set on each
    // enable, so a language changed in between takes effect.
    nameInputField->characterLimit = verbatim ? 8 : 16;
    // Filled without notification, so that showing the stored name is not handled as an edit by
    // the player.
    nameInputField->SetTextWithoutNotify(PlayerIdentity::Name());
}

void UILeaderBoard::OnDisable() {
    if (_client) _client->Close();
}

void UILeaderBoard::OnDestroy() {
    if (_client) _client->Close();
}

// Outcomes are handled here because the worker thread must not touch the scene's objects. The
// reference is checked for each outcome, as handling one may end this screen's life.
void UILeaderBoard::Update() {
    if (!_client) return;
    engine::Ref<UILeaderBoard> self(this);
    _client->RunQueued([self](const LeaderboardOutcome& outcome) {
        if (self) self->Handle(outcome);
    });
}

void UILeaderBoard::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    AskForList();
}

void UILeaderBoard::ShowLoading(int textId) {
    if (loadingImage) loadingImage->SetActive(true);
    if (messageText && LanguageManager::HasInstance())
        messageText->SetText(LanguageManager::inst().GetText(textId));
}

void UILeaderBoard::AskForList() {
    // While a request is under way this returns before touching the display, so the message on
    // show stays as it is.
    if (!_client || _client->Receiving()) return;
    ShowLoading(static_cast<int>(LanguageDefine::Names::ConnectServer));
    _client->Start("R20", ListRequestContent(CurrentStageId()), true, LeaderboardAddress::Current());
}

void UILeaderBoard::OnSend() {
    // A click during a running request is dropped, not queued; the player has to press Send again.
    if (!_client || _client->Receiving()) return;
    float time = StageManager::HasInstance() ? static_cast<float>(StageManager::inst().durationPass()) : 0.0f;
    // The name comes from PlayerIdentity and not from the input field, so typed text counts only
    // after OnNameEndEdit has stored it.
    std::string content = SubmitRequestContent(CurrentStageId(), PlayerIdentity::GuidText(),
                                               PlayerIdentity::Name(), time, RatingManager::inst().Score());
    _client->Start("S1", content, false, LeaderboardAddress::Current());
}

void UILeaderBoard::OnCloseButton() {
    UIManager::inst().CloseUI<UILeaderBoard>();
}

void UILeaderBoard::OnNameEndEdit(const std::string& name) {
    // An empty entry is ignored and the stored name stays in use.
    if (!name.empty()) PlayerIdentity::SetName(name);
}

void UILeaderBoard::Handle(const LeaderboardOutcome& outcome) {
    switch (outcome.kind) {
        case LeaderboardOutcome::Kind::List:
            ShowList(outcome.data);
            break;
        case LeaderboardOutcome::Kind::ConnectFailed:
            ShowConnectFailed();
            break;
        case LeaderboardOutcome::Kind::Unreadable:
            break;  // logged by the client; the loading display stays
    }
}

void UILeaderBoard::ShowConnectFailed() {
    ShowLoading(static_cast<int>(LanguageDefine::Names::ConnectFailed));
}

void UILeaderBoard::ShowList(const RatingData& data) {
    if (loadingImage) loadingImage->SetActive(false);
    // Caps the rows at 20: 25 results show the first 20, and 3 results show 3.
    std::size_t n = std::min<std::size_t>(data.L.size(), maxShownRows);
    for (std::size_t i = 0; i < n; ++i) {
        // Rows are created only when the list outgrows those already made, and later lists reuse
        // them. Each new row is appended at index i, so a row's position in currentItems matches
        // its entry in the data.
        if (i >= currentItems.size()) {
            // Without a template or a parent no row can be made, so filling stops; rows made
            // earlier have already been updated by then.
            if (!itemTemplate || !itemParent) break;
            engine::GameObject* copy = engine::Instantiate(itemTemplate->gameObject(), itemParent.Get());
            copy->SetName("Item" + std::to_string(i));
            auto* item = copy->GetComponent<UIRatingItem>();
            if (!item) break;
            item->Init();
            currentItems.emplace_back(item);
        }
        UIRatingItem* item = currentItems[i].Get();
        if (!item) continue;
        const SingleRatingData& entry = data.L[i];
        item->SetText(std::to_string(i), entry.N, RatingTimeText(entry.T), RatingManager::GetRating(entry.R));
        item->SetActive(true);
    }
    // Hides rows left over from a longer list: after 12 results, a list of 5 hides rows 5 to 11
    // and keeps them for reuse.
    for (std::size_t i = n; i < currentItems.size(); ++i)
        if (currentItems[i]) currentItems[i]->SetActive(false);
}

}  // namespace game
