// UIComic: the comic screen. Puts a copy of the comic's template ("UI/Comic/<name>") under its
// button and slides the pictures in one after another; the first tap doubles the speed, and once
// the last picture is in place a tap ends the comic.
#pragma once

#include <vector>

#include "engine/anim/Tween.h"
#include "game/ui/UIBase.h"

namespace engine {
class Button;
}

namespace game {

class ComicData;

class UIComic : public UIBase {
    ENGINE_COMPONENT(UIComic)
public:
    std::vector<engine::Tween> comicQueue;
    engine::Ref<engine::Button> quickButton;
    bool quicking = false;
    bool complete = false;
    engine::Ref<ComicData> comicData;

    void Awake() override;
    void OnDestroy() override;
    // [name]
    void OnOpen(const UIArgs& args) override;
    void OnClose() override;
    void OnQuickClick();

private:
    void Display();
    void KillTweens();
};

}  // namespace game
