/*
 * Fills a panel with a button for each offered tool, then waits for a choice or uses a lone tool
 * by itself. OnOpen passes the mechanism and two flags to ShowTools, which ties button i to entry
 * i of the mechanism's toolsList, so one index serves the buttons, Preview and UseTools. A click
 * keeps that index in selectIndex until OnUse; in single mode a timer hands it straight to
 * UseTool. A successful use closes the panel and frees the ball, and so does Close after taking
 * the preview back.
 */
#include "game/ui/UITools.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/ball/BallEntity.h"
#include "game/core/CommonEx.h"
#include "game/machinery/story/LootArticleMachinery.h"
#include "game/machinery/story/ToolsChooseMachinery.h"
#include "game/stage/ArticleManager.h"
#include "game/stage/StageManager.h"
#include "game/timing/TimerManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISingleTool.h"

namespace game {

ENGINE_REGISTER(UITools, UIBase) {}

namespace {
// The panel's flags come as the texts "True" and "False"; anything else reads as false.
bool FlagOf(const UIArgs& args, std::size_t i) {
    // A real bool is taken as it is. Otherwise the text must match exactly, so "true" in lower
    // case gives false.
    if (const bool* b = uiargs::Get<bool>(args, i)) return *b;
    return uiargs::Text(args, i) == "True";
}
void SetBallStatic(bool still) {
    if (BallEntity* ball = StageManager::inst().currentBall()) ball->SetStatic(still);
}
}  // namespace

void UITools::Awake() {
    // The order found here is the index that pairs a button with its entry in toolsList.
    std::vector<UISingleTool*> found = gameObject()->GetComponentsInChildren<UISingleTool>(true);
    for (UISingleTool* t : found) tools.emplace_back(t);
    useButton = engine::Ref<engine::Button>(
        CommonEx::FindComponentInChild<engine::Button>(transform(), "Bounds/UseButton"));
    closeButton = engine::Ref<engine::Button>(
        CommonEx::FindComponentInChild<engine::Button>(transform(), "Bounds/CloseButton"));
    engine::Ref<UITools> self(this);
    if (useButton)
        useButton->onClick.AddListener([self] {
            if (self) self->OnUse();
        });
    if (closeButton)
        closeButton->onClick.AddListener([self] {
            if (self) self->OnCloseClick();
        });
}

// Without the stop, a pending single-tool use could still fire on a disabled panel. An index of -1
// makes UseTool return early.
void UITools::OnDisable() {
    curTool = engine::Ref<UISingleTool>();
    selectIndex = -1;
    StopTimer();
}

void UITools::OnDestroy() {
    StopTimer();
}

void UITools::StopTimer() {
    if (_singleTimer) _singleTimer->Stop();
    _singleTimer.reset();
}

void UITools::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    if (args.size() < 2) return;
    // Get yields a pointer to the stored pointer. When it is null, machinery ends up empty and
    // ShowTools hides every button.
    ToolsChooseMachinery* const* mechanism = uiargs::Get<ToolsChooseMachinery*>(args, 0);
    machinery = engine::Ref<ToolsChooseMachinery>(mechanism ? *mechanism : nullptr);
    ShowTools(FlagOf(args, 1), FlagOf(args, 2));
}

void UITools::SelectButton(int index) {
    // The old button is cleared first, so choosing the same one again leaves it selected. An index
    // out of range only clears.
    if (curTool) curTool->Select(false);
    curTool =
        index >= 0 && index < static_cast<int>(tools.size()) ? tools[index] : engine::Ref<UISingleTool>();
    if (curTool) curTool->Select(true);
}

void UITools::ShowTools(bool single, bool staticBall) {
    StopTimer();
    ToolsChooseMachinery* m = machinery.Get();
    const std::size_t offered = m ? m->toolsList.size() : 0;
    // With 6 buttons and 4 offered tools n is 4, and the last loop hides buttons 4 and 5.
    const std::size_t n = std::min(tools.size(), offered);
    const ArticleManager* records = StageManager::inst().articleManager();
    if (closeButton) closeButton->gameObject()->SetActive(!single);
    for (std::size_t i = 0; i < n; ++i) {
        UISingleTool* button = tools[i].Get();
        if (!button) continue;
        const LootArticleMachinery* article = ToolsChooseMachinery::ArticleOf(m->toolsList[i]);
        if (!article) {
            button->SetActive(false);
            continue;
        }
        const ArticleInfomation* record = records ? records->Find(article->id) : nullptr;
        if (!record) continue;
        button->Reset();
        button->SetImage(engine::Sprites::Find(article->icon));
        // Looted 3 and used 2 leaves one, so the button shows; used 3 hides it.
        const bool unused = record->lootCount - record->usedCount > 0;
        button->SetActive(unused);
        SetBallStatic(staticBall);
        if (!unused) continue;
        const int index = static_cast<int>(i);
        engine::Ref<UITools> self(this);
        if (!single) {
            button->AddListener([self, index] {
                if (self) self->ChooseTool(index);
            });
            continue;
        }
        m->Preview(index, true);
        SelectButton(index);
        // The callback carries the index itself, as selectIndex is not set in this mode.
        _singleTimer = TimerManager::inst().Once(ETimerProvider::Update, kSingleToolDelay, [self, index] {
            if (self) self->UseTool(index);
        });
    }
    for (std::size_t i = n; i < tools.size(); ++i)
        if (tools[i]) tools[i]->SetActive(false);
}

void UITools::ChooseTool(int index) {
    selectIndex = index;
    if (machinery) machinery->Preview(index, true);
    SelectButton(index);
}

void UITools::UseTool(int index) {
    _singleTimer.reset();
    if (index < 0 || !machinery) return;
    // A refused use leaves the panel open with its selection, so another tool can be chosen.
    if (!machinery->UseTools(index)) return;
    selectIndex = -1;
    UIManager::inst().CloseUI<UITools>();
    SetBallStatic(false);
}

void UITools::OnUse() {
    UseTool(selectIndex);
}

void UITools::OnCloseClick() {
    // This comes before CloseUI because OnDisable resets selectIndex, and the preview could then
    // no longer be found.
    if (machinery) machinery->Preview(selectIndex, false);
    SetBallStatic(false);
    UIManager::inst().CloseUI<UITools>();
}

}  // namespace game
