/*
 * Plays a comic as a chain of slides. OnOpen copies the comic's template, and Display turns its
 * pictures into paused tweens in comicQueue, where the end of one starts the next. The end of the
 * last sets complete, which changes what a tap in OnQuickClick does: before it a tap speeds up the
 * queue, after it a tap hands over to ComicManager. OnClose drops the tweens, the copy and both
 * flags, ready for the next comic.
 */
#include "game/story/UIComic.h"

#include "engine/anim/Tweens.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/data/ComicData.h"
#include "game/story/ComicManager.h"

namespace game {

ENGINE_REGISTER(UIComic, UIBase) {}

void UIComic::Awake() {
    quickButton = engine::Ref<engine::Button>(gameObject()->GetComponentInChildren<engine::Button>(true));
    if (quickButton) {
        engine::Ref<UIComic> self(this);
        quickButton->onClick.AddListener([self] {
            if (self) self->OnQuickClick();
        });
    }
}

// Unlike KillTweens, this rewinds each tween before killing it.
void UIComic::OnDestroy() {
    for (engine::Tween& t : comicQueue) {
        t.Rewind();
        t.Kill(false);
    }
    comicQueue.clear();
}

void UIComic::KillTweens() {
    for (engine::Tween& t : comicQueue) t.Kill(false);
    comicQueue.clear();
}

void UIComic::OnOpen(const UIArgs& args) {
    UIBase::OnOpen(args);
    quicking = false;
    complete = false;
    std::string name = uiargs::Text(args, 0);
    std::string path = "UI/Comic/" + name;
    // The name comes from the stage table or a stage template: only a plain asset path is looked up.
    if (!name.empty() && engine::AssetStore::IsValidPath(path)) {
        if (engine::GameObject* proto = engine::AssetStore::Get().LoadTemplate(path)) {
            engine::Transform* parent = quickButton ? quickButton->transform() : transform();
            engine::GameObject* copy = engine::Instantiate(proto, parent);
            comicData = engine::Ref<ComicData>(copy ? copy->GetComponent<ComicData>() : nullptr);
        }
    }
    if (!comicData) engine::Log::WarningF("UIComic", "No comic '{}'", name);
    Display();
}

void UIComic::Display() {
    // An empty name, an invalid path or a template without ComicData ends up here, and the comic
    // ends at once instead of leaving an empty screen.
    if (!comicData) {
        ComicManager::inst().EndComic();
        return;
    }
    comicData->gameObject()->SetActive(true);
    KillTweens();
    // The copy's rectangles take their places first: the slides start from and go to them.
    engine::UISystem::UpdateLayout();
    const std::vector<ImageData>& pictures = comicData->Datas;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        engine::GameObject* picture = pictures[i].TextureRect.Get();
        engine::GameObject* target = pictures[i].TargetPoint.Get();
        if (!picture || !target) {
            engine::Log::WarningF("UIComic", "picture {} of the comic has no rectangle or target", i);
            continue;
        }
        engine::Tween t =
            engine::Tweens::LocalMove(picture->transform(), target->transform()->localPosition(),
                                      pictures[i].AnimationDuration)
                .SetEase(engine::Ease::Linear)
                .SetAutoKill(false);
        // The delay belongs to the picture before: picture 2 waits pictures[1].WaitTime once its
        // turn comes. The index is that of the comic's list, so it holds even when a picture was
        // left out of the queue.
        if (i > 0) t.SetDelay(pictures[i - 1].WaitTime);
        t.Pause();
        comicQueue.push_back(t);
    }
    engine::Ref<UIComic> self(this);
    // The callbacks are set in a second pass because the last tween is known only after incomplete
    // pictures are left out. With three tweens, 0 plays 1, 1 plays 2, and 2 sets complete.
    for (std::size_t i = 0; i < comicQueue.size(); ++i) {
        bool last = i + 1 == comicQueue.size();
        comicQueue[i].OnComplete([self, i, last] {
            if (!self) return;
            if (last)
                self->complete = true;
            else if (i + 1 < self->comicQueue.size())
                self->comicQueue[i + 1].Play();
        });
    }
    if (!comicQueue.empty()) comicQueue.front().Play();
}

void UIComic::OnClose() {
    // The tweens move pictures inside the copy, so they go before it is destroyed.
    KillTweens();
    if (comicData) engine::Destroy(comicData->gameObject());
    comicData = engine::Ref<ComicData>();
    quicking = false;
    complete = false;
    UIBase::OnClose();
}

void UIComic::OnQuickClick() {
    if (complete) {
        ComicManager::inst().EndComic();
        return;
    }
    if (quicking) return;
    // The whole queue is sped up, including slides still waiting for their turn.
    for (engine::Tween& t : comicQueue) t.SetTimeScale(2.0f);
    quicking = true;
}

}  // namespace game
