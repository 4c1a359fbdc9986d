/*
 * Drives the in-game HUD: held balls, remaining props, a bomb countdown and the settings and reset
 * buttons. The ball and prop panels are redrawn in full from the stage's managers on open and
 * whenever those report a change. Those two subscriptions last from open to close, while the bomb
 * subscription follows enable and disable. The countdown is seeded from the bomb once per event
 * and then runs down here frame by frame. Escape takes the same path as the settings button, but
 * under stricter conditions.
 */
#include "game/ui/UIGame.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ball/BallEntity.h"
#include "game/ball/BallManager.h"
#include "game/ball/EBallType.h"
#include "game/core/CommonEx.h"
#include "game/machinery/framework/BallExchangerBase.h"
#include "game/mechanisms/boss/TimeBombMachinery.h"
#include "game/stage/ArticleManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(UIGame, UIBase) {
    type.Handler("OnKeyDown", &UIGame::OnKeyDown);
}

// Optional hook shared by the whole program. When set, it alone decides the seconds left for a
// bomb, and OnBombChanged does not try its own cast; an empty result hides the countdown.
std::function<std::optional<float>(BaseMachinery*)>& UIGame::BombSecondsLeft() {
    static std::function<std::optional<float>(BaseMachinery*)> f;
    return f;
}

// Cuts off rather than rounds, and treats negative time as zero. For 75.5, s is 75 and hundredths
// 50, giving "01:15.50". Minutes are not wrapped into hours, so 6000 seconds gives "100:00.00".
std::string UIGame::CountdownText(float t) {
    if (t < 0.0f) t = 0.0f;
    int s = static_cast<int>(t);
    int hundredths = static_cast<int>((t - static_cast<float>(s)) * 100.0f);
    return fmt::format("{:02}:{:02}.{:02}", s / 60, s % 60, hundredths);
}

std::string UIGame::BallSprite(int ballType) {
    switch (static_cast<EBallType>(ballType)) {
        case EBallType::Wood:
            return "Altas/HUD/ball_wood";
        case EBallType::Stone:
            return "Altas/HUD/ball_stone";
        case EBallType::Paper:
            return "Altas/HUD/ball_paper";
        default:
            return {};
    }
}

namespace {
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void UIGame::Awake() {
    engine::Transform* t = transform();
    _Btn_Set = engine::Ref<engine::Button>(CommonEx::FindComponentInChild<engine::Button>(t, "_Btn_Set"));
    _Btn_Reset = engine::Ref<engine::Button>(CommonEx::FindComponentInChild<engine::Button>(t, "_Btn_Reset"));
    _Btn_Next = engine::Ref<engine::Button>(CommonEx::FindComponentInChild<engine::Button>(t, "_Btn_Next"));
    auto object = [t](const char* path) {
        engine::Transform* n = t->Find(path);
        return engine::Ref<engine::GameObject>(n ? n->gameObject() : nullptr);
    };
    ballParent = object("BallParent");
    propParent = object("PropParent");
    bombParent = object("TimeBomb");
    ballImages.clear();
    propImages.clear();
    propCounts.clear();
    if (ballParent)
        for (auto* i : ballParent->GetComponentsInChildren<engine::Image>(true)) ballImages.emplace_back(i);
    // The images are used in pairs, so the panel's own picture must be left out: one extra entry
    // at the front would shift every slot by one.
    if (propParent) {
        for (auto* i : propParent->GetComponentsInChildren<engine::Image>(true))
            if (i->gameObject() != propParent.Get()) propImages.emplace_back(i);
        for (auto* x : propParent->GetComponentsInChildren<engine::Text>(true)) propCounts.emplace_back(x);
    }
    // The panel's own picture is not a slot.
    if (ballParent && !ballImages.empty() && ballImages.front()->gameObject() == ballParent.Get())
        ballImages.erase(ballImages.begin());
    bomnText = engine::Ref<engine::Text>(CommonEx::FindComponentInChild<engine::Text>(t, "TimeBomb/Text"));
    Show(_Btn_Next.Get(), false);
    Show(ballParent, false);
    Show(propParent, false);
    engine::Ref<UIGame> self(this);
    if (_Btn_Set)
        _Btn_Set->onClick.AddListener([self] {
            if (self) self->OnSetClicked();
        });
    if (_Btn_Reset)
        _Btn_Reset->onClick.AddListener([self] {
            if (self) self->OnResetClicked();
        });
}

// An id of 0 means not subscribed, so enabling twice does not add a second listener.
void UIGame::OnEnable() {
    engine::Ref<UIGame> self(this);
    if (!_bombId)
        _bombId = StageManager::inst().BombChanged.AddListener([self](bool removed, BaseMachinery* bomb) {
            if (self) self->OnBombChanged(removed, bomb);
        });
}

// The manager may already be gone at shutdown, so it is asked for only while it exists. The
// countdown is cleared too, since no bomb event can reach a disabled HUD to correct it.
void UIGame::OnDisable() {
    if (_bombId && StageManager::HasInstance()) StageManager::inst().BombChanged.RemoveListener(_bombId);
    _bombId = 0;
    timer = 0.0f;
    Show(bombParent, false);
}

void UIGame::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    // Drops listeners left from an earlier open, so opening twice without a close does not refresh
    // twice per change.
    Unsubscribe();
    StageManager& stage = StageManager::inst();
    engine::Ref<UIGame> self(this);
    if (stage.ballManager)
        _barrelId =
            stage.ballManager->BarrelChanged.AddListener([self](BallExchangerBase*, BallExchangerBase*) {
                if (self) self->RefreshBallPanel();
            });
    if (ArticleManager* articles = stage.articleManager())
        _articleId = articles->ArticleChanged.AddListener(
            [self](const std::vector<const ArticleInfomation*>&, ArticleChangedAction, engine::Transform*) {
                if (self) self->RefreshPropPanel();
            });
    RefreshBallPanel();
    RefreshPropPanel();
    // Without a bool argument the previous disableMenu value stays. When it is true the reset
    // button is hidden, but the settings button still shows.
    if (auto* flag = uiargs::Get<bool>(args, 0)) disableMenu = *flag;
    Show(_Btn_Set.Get(), true);
    Show(_Btn_Reset.Get(), !disableMenu);
}

void UIGame::OnClose() {
    Unsubscribe();
    Show(ballParent, false);
    Show(propParent, false);
    UIBase::OnClose();
}

// Both ids are set to 0 even if a manager is already gone, so a later call cannot remove a
// listener by an outdated id.
void UIGame::Unsubscribe() {
    if (!StageManager::HasInstance()) return;
    StageManager& stage = StageManager::inst();
    if (_barrelId && stage.ballManager) stage.ballManager->BarrelChanged.RemoveListener(_barrelId);
    if (_articleId)
        if (ArticleManager* articles = stage.articleManager())
            articles->ArticleChanged.RemoveListener(_articleId);
    _barrelId = _articleId = 0;
}

// Slot k uses image 2k as its frame and 2k+1 as its icon: six images make three slots, the last
// being images 4 and 5. Empty barrel entries are skipped without leaving a gap, and balls beyond
// the slots are not shown. The panel itself shows when at least one ball is held.
void UIGame::RefreshBallPanel() {
    StageManager& stage = StageManager::inst();
    std::size_t slots = ballImages.size() / 2, k = 0;
    bool any = false;
    if (stage.ballManager) {
        for (const auto& ex : stage.ballManager->ballBarrel()) {
            if (!ex) continue;
            any = true;
            if (k >= slots) break;
            if (engine::Image* icon = ballImages[2 * k + 1].Get())
                icon->SetSprite(engine::Sprites::Find(BallSprite(static_cast<int>(ex->HeldBallType()))));
            Show(ballImages[2 * k].Get(), true);
            ++k;
        }
    }
    Show(ballParent, any);
    for (; k < slots; ++k) Show(ballImages[2 * k].Get(), false);
}

// Uses the same image pairs as the ball panel. The number shown is what was collected minus what
// was used: 3 and 1 give "2", while 3 and 3 give 0, and that article takes no slot.
void UIGame::RefreshPropPanel() {
    ArticleManager* articles = StageManager::inst().articleManager();
    std::size_t slots = propImages.size() / 2, k = 0;
    Show(propParent, articles && !articles->articles().empty());
    if (articles)
        for (const auto& [id, a] : articles->articles()) {
            if (k >= slots) break;
            int left = a.lootCount - a.usedCount;
            if (left <= 0) continue;
            if (engine::Image* icon = propImages[2 * k + 1].Get())
                icon->SetSprite(engine::Sprites::Find(a.icon));
            Show(propImages[2 * k].Get(), true);
            if (k < propCounts.size() && propCounts[k]) propCounts[k]->SetText(std::to_string(left));
            ++k;
        }
    // Slots not filled this time are hidden, or they would keep showing an earlier article.
    for (; k < slots; ++k) Show(propImages[2 * k].Get(), false);
}

// Without the hook, only an activated time bomb gives a time. A removal, a null bomb or no time
// left all end in the same branch, which hides the countdown.
void UIGame::OnBombChanged(bool removed, BaseMachinery* bomb) {
    std::optional<float> left;
    if (!removed && bomb) {
        if (BombSecondsLeft())
            left = BombSecondsLeft()(bomb);
        else if (auto* timeBomb = dynamic_cast<TimeBombMachinery*>(bomb); timeBomb && timeBomb->activated())
            left = timeBomb->remaining();
    }
    if (left && *left > 0.0f) {
        timer = *left;
        if (bomnText) bomnText->SetText(CountdownText(timer));
        Show(bombParent, true);
    } else {
        timer = 0.0f;
        Show(bombParent, false);
    }
}

void UIGame::Update() {
    if (timer <= 0.0f) return;
    // Clamping at zero makes the last frame write "00:00.00" and hide the panel; from then on the
    // early return above skips the work.
    timer = std::max(timer - engine::Time::deltaTime, 0.0f);
    if (bomnText) bomnText->SetText(CountdownText(timer));
    if (timer <= 0.0f) Show(bombParent, false);
}

void UIGame::OnSetClicked() {
    if (StageManager::inst().prepareFailure) return;
    // The settings screen is opened by its class name, so the HUD does not depend on its code.
    // Without it the HUD stays, rather than leave the player with no buttons.
    if (!engine::TypeRegistry::Find("UISet")) {
        engine::Log::Warning("UI", "No settings screen");
        return;
    }
    // The HUD closes before the settings open. If opening throws, the HUD is opened again so the
    // player keeps the buttons; that call passes no arguments.
    UIManager::inst().CloseUI<UIGame>();
    try {
        UIManager::inst().OpenUI(std::string("UISet"), EUILayer::Top, {disableMenu});
    } catch (const std::exception& e) {
        engine::Log::ErrorF("UI", "{}", e.what());
        UIManager::inst().OpenUI<UIGame>(EUILayer::Layer1);
    }
}

void UIGame::OnKeyDown(int key) {
    if (key != static_cast<int>(engine::KeyCode::Escape) || !gameObject()->activeInHierarchy()) return;
    // Escape works only while the settings button itself could be pressed, so hiding or disabling
    // the button also blocks the key.
    if (!_Btn_Set || !_Btn_Set->gameObject()->activeInHierarchy() || !_Btn_Set->IsInteractable()) return;
    StageManager& stage = StageManager::inst();
    if (stage.state() != StageState::Playing || stage.prepareFailure) return;
    UIManager& ui = UIManager::inst();
    // While one of these screens is open, the key is left unconsumed and the settings stay closed.
    for (const char* cover : {"UITalk", "UIAside", "UIComic", "UIGotoPlay"})
        if (ui.IsOpen(std::string(cover))) return;
    // The key is marked as taken only once all checks have passed.
    ui.root()->eatKeyDown = true;
    OnSetClicked();
}

void UIGame::OnResetClicked() {
    // A failure already being prepared must not be cut short by a restart; the settings button is
    // blocked by the same flag.
    if (StageManager::inst().prepareFailure) return;
    StageManager::inst().Restart();
}

}  // namespace game
