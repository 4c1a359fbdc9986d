/*
 * Runs the in-game settings menu: it loads stored settings into its controls, writes changes back
 * and leads out of the screen. Awake finds the controls and adds the listeners; OnOpen reads the
 * stored values and then fills the lists that depend on them. A way out hands its follow-up to
 * Leave, which keeps it in _afterClose and asks UIManager to close the screen; OnClose plays the
 * closing animation, and its callback runs the follow-up. _closing is the shared lock that keeps a
 * second exit out.
 */
#include "game/ui/UISet.h"

#include <fmt/format.h>

#include "engine/core/StoredSettings.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIFieldTraits.h"
#include "game/audio/AudioManager.h"
#include "game/core/CommonEx.h"
#include "game/core/StateNameDefine.h"
#include "game/core/StateRequest.h"
#include "game/data/GameArchive.h"
#include "game/data/LanguageManager.h"
#include "game/data/StageConfig.h"
#include "game/effects/QualityController.h"
#include "game/stage/StageManager.h"
#include "game/ui/AudioSwitches.h"
#include "game/ui/PlayableStage.h"
#include "game/ui/UIChoose.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/UITweenAnimationManager.h"

namespace game {

ENGINE_REGISTER(UISet, UIBase) {
    type.Field("sprites", &UISet::sprites);
    type.Field("onSprites", &UISet::onSprites);
    type.Field("offSprites", &UISet::offSprites);
    type.Field("languageBackground", &UISet::languageBackground);
    type.Field("languagedropBackground", &UISet::languagedropBackground);
    type.Field("qualityBackground", &UISet::qualityBackground);
    type.Field("qualitydropBackground", &UISet::qualitydropBackground);
    type.Field("resolutionBackground", &UISet::resolutionBackground);
    type.Field("resolutionDropBackground", &UISet::resolutionDropBackground);
    type.Field("SoundOnButton", &UISet::SoundOnButton);
    type.Field("SoundOffButton", &UISet::SoundOffButton);
    type.Field("MusicOnButton", &UISet::MusicOnButton);
    type.Field("MusicOffButton", &UISet::MusicOffButton);
    type.Field("tweenManager", &UISet::tweenManager);
    // UIRoot::DispatchMessage delivers keys by event name, so this string must match the name that
    // is sent.
    type.Handler("OnKeyDown", &UISet::OnKeyDown);
}

namespace {
using Names = LanguageDefine::Names;
template <class T>
engine::Ref<T> Child(engine::Transform* root, const char* path) {
    return engine::Ref<T>(CommonEx::FindComponentInChild<T>(root, path));
}
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetShown(const engine::Ref<engine::GameObject>& o, bool shown) {
    if (o) o->SetActive(shown);
}
// An index past the end gives a null sprite, so a template with too few pictures does not cause a
// read outside the vector.
engine::SpritePtr At(const std::vector<engine::SpritePtr>& v, std::size_t i) {
    return i < v.size() ? v[i] : nullptr;
}
void SetPicture(const engine::Ref<engine::Button>& button, engine::SpritePtr sprite) {
    if (!button) return;
    if (auto* image = button->gameObject()->GetComponent<engine::Image>())
        image->SetSprite(std::move(sprite));
}
}  // namespace

std::string UISet::ResolutionText(int width, int height) {
    return fmt::format("{}\u00d7{}", width, height);
}

// Listeners are added here and not in OnOpen, so opening the menu again does not stack them. They
// hold a Ref to the screen and test it before use, since they may be called after the screen has
// gone.
void UISet::Awake() {
    engine::Transform* t = transform();
    _Btn_Return = Child<engine::Button>(t, "_Btn_Return");
    _Btn_Close = Child<engine::Button>(t, "_Btn_Close");
    _Btn_Choose = Child<engine::Button>(t, "_Btn_Choose");
    _Btn_BackGame = Child<engine::Button>(t, "_Btn_BackGame");
    _Btn_Reset = Child<engine::Button>(t, "_Btn_Reset");
    languageDropDown = Child<engine::Dropdown>(t, "LanguageOption/Language");
    qualityDropDown = Child<engine::Dropdown>(t, "QualityOption/Quality");
    resolutionDropDown = Child<engine::Dropdown>(t, "ResolutionOption/Resolution");
    group = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    SetShown(_Btn_Close.Get(), false);

    engine::Ref<UISet> self(this);
    auto wire = [self](const engine::Ref<engine::Button>& button, std::function<void(UISet&)> action) {
        if (button)
            button->onClick.AddListener([self, action] {
                if (self) action(*self.Get());
            });
    };
    wire(_Btn_Return, [](UISet& s) { s.BackToGame(); });
    wire(_Btn_BackGame, [](UISet& s) { s.BackToGame(); });
    wire(_Btn_Choose, [](UISet& s) { s.ChooseChapter(); });
    wire(_Btn_Reset, [](UISet& s) { s.RestartStage(); });
    wire(MusicOnButton, [](UISet& s) { s.SetMusic(true); });
    wire(MusicOffButton, [](UISet& s) { s.SetMusic(false); });
    wire(SoundOnButton, [](UISet& s) { s.SetSound(true); });
    wire(SoundOffButton, [](UISet& s) { s.SetSound(false); });
    // One wiring serves three drop-downs: which is the row number ShowList expects (0 language, 1
    // quality, 2 resolution) and chosen the method that takes the picked index. The row returns to
    // its closed look before chosen runs.
    auto dropdown = [self](const engine::Ref<engine::Dropdown>& d, int which, void (UISet::*chosen)(int)) {
        if (!d) return;
        d->onValueChanged.AddListener([self, chosen, which](int i) {
            if (!self) return;
            self->ShowList(which, false);
            (self.Get()->*chosen)(i);
        });
        d->onShowList.AddListener([self, which](bool open) {
            if (self) self->ShowList(which, open);
        });
    };
    dropdown(languageDropDown, 0, &UISet::OnLanguageChosen);
    dropdown(qualityDropDown, 1, &UISet::OnQualityChosen);
    dropdown(resolutionDropDown, 2, &UISet::OnResolutionChosen);
    FillLanguageOptions();
    // Resolutions carry no translated words, so the list is filled once here and OnOpen only sets
    // its selection.
    FillResolutionOptions();
    _languageListener = LanguageManager::inst().AddLanguageChangeEvent([self] {
        if (self) self->Relabel();
    });
}

// HasInstance is asked first so that a late teardown does not call inst() on a manager that is
// gone. An id of 0 stands for no listener.
void UISet::OnDestroy() {
    if (_languageListener && LanguageManager::HasInstance())
        LanguageManager::inst().RemoveLanguageChangeEvent(_languageListener);
    _languageListener = 0;
}

// The stored values must be read before the lists are filled, because FillQualityOptions selects
// _Quality_Num. Input stays off until the opening animation completes; without a tweenManager it
// is enabled at the end of this call.
void UISet::OnOpen(const UIArgs& args) {
    disableChoose = uiargs::Bool(args, 0);
    // A follow-up left from an earlier, unfinished closing must not run once the menu is open
    // again.
    _closing = false;
    _afterClose = nullptr;
    if (group) group->interactable = false;
    UIBase::OnOpen(args);
    _Quality_Num =
        engine::StoredSettings::GetInt(QualityController::QUALITY_KEY, QualityController::DEFAULT_QUALITY);
    resolutionIndex =
        engine::StoredSettings::GetInt(QualityController::RESOLUTION_KEY, QualityController::NO_RESOLUTION);
    SetMusic(AudioSwitches::MusicEnabled());
    SetSound(AudioSwitches::EffectEnabled());
    FillQualityOptions();
    FillLanguageOptions();
    if (resolutionDropDown && resolutionIndex >= 0) resolutionDropDown->SetValue(resolutionIndex);
    for (int which = 0; which < 3; ++which) ShowList(which, false);
    SetShown(_Btn_Choose.Get(), !disableChoose);
    engine::Ref<UISet> self(this);
    // The _closing test matters when the player leaves during the opening animation: input would
    // otherwise come back while the menu closes.
    auto ready = [self] {
        if (self && self->group && !self->_closing) self->group->interactable = true;
    };
    if (tweenManager) {
        tweenManager->PlayOpenAnimation();
        tweenManager->OnOpenComplete(ready);
    } else {
        ready();
    }
}

// Option i stands for systemLanguageStrings[i], which OnLanguageChosen uses to turn a choice back
// into a language, so the list and the vector must be filled together.
void UISet::FillLanguageOptions() {
    if (!languageDropDown) return;
    int index = 0;
    LanguageManager& words = LanguageManager::inst();
    systemLanguageStrings = words.GetSystemLanguageStrings(index);
    std::vector<std::string> alias = words.GetLanguageAlias();
    std::vector<engine::OptionData> options;
    // A language without an alias shows its raw string: with 3 languages and 2 aliases, option 2
    // shows systemLanguageStrings[2]. The two row pictures alternate by i % 2.
    for (std::size_t i = 0; i < systemLanguageStrings.size(); ++i)
        options.push_back({i < alias.size() ? alias[i] : systemLanguageStrings[i], At(sprites, i % 2)});
    languageDropDown->ClearOptions();
    languageDropDown->AddOptions(options);
    languageDropDown->SetValue(index);
}

// The position is the stored quality number: 0 low, 1 normal, 2 high. Reordering the options would
// change the meaning of values already stored. _Quality_Num is selected again at the end, so the
// choice survives a refill in another language.
void UISet::FillQualityOptions() {
    if (!qualityDropDown) return;
    LanguageManager& words = LanguageManager::inst();
    qualityDropDown->ClearOptions();
    qualityDropDown->AddOptions(
        std::vector<engine::OptionData>{{words.GetText(Names::LowQuality), At(sprites, 0)},
                                        {words.GetText(Names::NormalQuality), At(sprites, 1)},
                                        {words.GetText(Names::HighQuality), At(sprites, 0)}});
    qualityDropDown->SetValue(_Quality_Num);
}

// The stored resolution is a position in GetResolutions, so option i must stay entry i of that
// list. A negative stored value means no choice and leaves the selection alone.
void UISet::FillResolutionOptions() {
    if (!resolutionDropDown) return;
    std::vector<engine::OptionData> options;
    const auto& list = QualityController::inst().GetResolutions();
    for (std::size_t i = 0; i < list.size(); ++i)
        options.push_back({ResolutionText(list[i].width, list[i].height), At(sprites, i % 2)});
    resolutionDropDown->ClearOptions();
    resolutionDropDown->AddOptions(options);
    int stored =
        engine::StoredSettings::GetInt(QualityController::RESOLUTION_KEY, QualityController::NO_RESOLUTION);
    if (stored >= 0) resolutionDropDown->SetValue(stored);
}

// Each row has two looks, of which one is shown at a time. With which 0 and open true,
// languageBackground appears, languagedropBackground disappears and the quality row is hidden;
// closing reverses all three. The resolution row has nothing below it.
void UISet::ShowList(int which, bool open) {
    engine::Ref<engine::GameObject> looks[3][2] = {{languageBackground, languagedropBackground},
                                                   {qualityBackground, qualitydropBackground},
                                                   {resolutionBackground, resolutionDropBackground}};
    engine::Dropdown* below[3] = {qualityDropDown.Get(), resolutionDropDown.Get(), nullptr};
    SetShown(looks[which][0], open);
    SetShown(looks[which][1], !open);
    // An open list covers the option below it: hide that one meanwhile.
    if (engine::Dropdown* next = below[which]) {
        // The parent is hidden because the drop-down sits inside its row, as in
        // "QualityOption/Quality"; hiding the drop-down alone would leave the rest of the row
        // visible.
        engine::GameObject* option =
            next->transform()->parent() ? next->transform()->parent()->gameObject() : nullptr;
        if (option) option->SetActive(!open);
    }
}

// In both picture lists entry 0 belongs to the choice in force and entry 1 to the other: with
// music on, the buttons get onSprites[0] and offSprites[1], with music off onSprites[1] and
// offSprites[0]. OnOpen calls this with the current setting to bring the pictures into line.
void UISet::SetMusic(bool on) {
    SetPicture(MusicOnButton, At(onSprites, on ? 0 : 1));
    SetPicture(MusicOffButton, At(offSprites, on ? 1 : 0));
    AudioSwitches::SetMusicEnabled(on);
}

// The pictures follow the same rule as in SetMusic. The switch is set before the sound is
// requested, so the request is made with effects already enabled.
void UISet::SetSound(bool on) {
    SetPicture(SoundOnButton, At(onSprites, on ? 0 : 1));
    SetPicture(SoundOffButton, At(offSprites, on ? 1 : 0));
    AudioSwitches::SetEffectEnabled(on);
    if (on) AudioManager::inst().PlayEffectMusic("ButtonSound", false, 0.5f, 3);
}

// There are two fallbacks: an index outside the list gives English, and a string that does not
// parse gives the language with value 0. The lists are refilled by Relabel through the change
// listener, not here.
void UISet::OnLanguageChosen(int index) {
    LanguageType language = LanguageType::English;
    if (index >= 0 && index < static_cast<int>(systemLanguageStrings.size()))
        language = ParseLanguageType(systemLanguageStrings[index]).value_or(static_cast<LanguageType>(0));
    LanguageManager::inst().Language(language);
}

void UISet::Relabel() {
    FillQualityOptions();
    FillLanguageOptions();
}

// Choosing the quality already held returns early, so it neither writes the setting nor brings up
// the message box.
void UISet::OnQualityChosen(int index) {
    if (index == _Quality_Num) return;
    _Quality_Num = index;
    engine::StoredSettings::SetInt(QualityController::QUALITY_KEY, index);
    LanguageManager& words = LanguageManager::inst();
    UIMessageBox::Show(words.GetText(Names::EffectiveAfterRestart), words.GetText(Names::OK), nullptr);
}

// resolutionIndex was read by OnOpen, so only a real change is stored and announced. While it is
// negative, picking the first entry counts as a change too.
void UISet::OnResolutionChosen(int index) {
    if (index == resolutionIndex) return;
    resolutionIndex = index;
    engine::StoredSettings::SetInt(QualityController::RESOLUTION_KEY, index);
    LanguageManager& words = LanguageManager::inst();
    UIMessageBox::Show(words.GetText(Names::EffectiveAfterRestart), words.GetText(Names::OK), nullptr);
}

// Setting eatKeyDown ends the routing in UIRoot, so screens further back do not react to the same
// Escape. The key is taken even while the menu is closing; Leave then ignores the request.
void UISet::OnKeyDown(int key) {
    if (!gameObject()->activeInHierarchy() || key != static_cast<int>(engine::KeyCode::Escape)) return;
    UIManager::inst().root()->eatKeyDown = true;
    BackToGame();
}

// The first way out wins: once closing has begun, later calls are dropped with their action. The
// action is stored before CloseUI because OnClose can finish at once when there is no animation,
// and it takes _afterClose as it does so.
void UISet::Leave(std::function<void()> action) {
    if (_closing) return;
    _afterClose = std::move(action);
    UIManager::inst().CloseUI<UISet>();
}

void UISet::BackToGame() {
    Leave([] { UIManager::inst().OpenUI<UIGame>(EUILayer::Layer1); });
}

void UISet::ChooseChapter() {
    if (disableChoose) return;
    Leave([] {
        StageManager::inst().Exit();
        RequestState(StateNameDefine::Main);
        UIManager::inst().OpenUI<UIChoose>(EUILayer::Guide);
    });
}

// The id is copied before Exit, so nothing relies on currentStage afterwards; with no stage to
// restart, Main is requested. The last argument of EnterStage says whether the archive's current
// stage is the one restarted: restarting 3 gives true if the archive stands at 3, and false if it
// stands at 5 or has none.
void UISet::RestartStage() {
    Leave([] {
        StageManager& stage = StageManager::inst();
        std::optional<int> id;
        if (stage.currentStage) id = stage.currentStage->id;
        stage.Exit();
        if (!id) {
            RequestState(StateNameDefine::Main);
            return;
        }
        const StageConfig* current = GameArchive::inst().currentStage();
        EnterStage(*id, current && current->id == *id);
    });
}

// A second call while the animation runs changes nothing. Without a tweenManager, or with the
// object inactive, there is no animation to wait for and done runs straight away.
void UISet::OnClose() {
    if (_closing) return;
    _closing = true;
    if (group) group->interactable = false;
    engine::Ref<UISet> self(this);
    auto done = [self] {
        if (!self) return;
        UISet& me = *self.Get();
        if (me.tweenManager) {
            me.tweenManager->KillCloseAnimation(false);
            me.tweenManager->KillOpenAnimation(false);
        }
        // The follow-up is moved out and the fields are reset before it runs, since it may open
        // screens or come back to this one. It is empty when the closing did not come through
        // Leave.
        std::function<void()> action = std::move(me._afterClose);
        me._afterClose = nullptr;
        me._closing = false;
        me.UIBase::OnClose();
        if (action) action();
    };
    if (tweenManager && gameObject()->activeInHierarchy()) {
        tweenManager->PlayCloseAnimation();
        tweenManager->OnCloseComplete(done);
    } else {
        done();
    }
}

}  // namespace game
