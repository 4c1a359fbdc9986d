#include "game/story/TalkManager.h"

#include <fmt/format.h>

#include "game/data/GameConfig.h"
#include "game/data/TalkConfig.h"

namespace game {

bool TalkManager::StartTalk(int id, float speed, bool blur, std::function<void(bool)> cb) {
    CurrentEnd = std::move(cb);
    return StartTalkInternal(id, speed, blur);
}

WaitValuePtr<bool> TalkManager::StartTalkAsync(int id, float speed, bool blur) {
    auto value = std::make_shared<WaitValue<bool>>();
    CurrentEnd = [value](bool interrupt) { value->SetValue(interrupt); };
    if (!StartTalkInternal(id, speed, blur)) value->SetError(fmt::format("Talk failed:id = {}", id));
    return value;
}

bool TalkManager::StartTalkInternal(int id, float speed, bool blur) {
    const TalkConfig* config = GameConfig::inst().FindTalk(id);
    if (!config || !TalkStart || _running) return false;
    _running = true;
    TalkStart(*config, speed, blur);
    return true;
}

void TalkManager::Finish(bool interrupt) {
    _running = false;
    // Taken out before the hook runs: the hook closes the screens of a talk cut short, and their
    // closing ends the talk once more, which must not hand this talk's callback "not interrupted".
    // Taken out also because the callback may start the next talk and set a new one.
    auto end = std::move(CurrentEnd);
    CurrentEnd = nullptr;
    if (TalkEnd) TalkEnd(interrupt);
    if (end) end(interrupt);
}

}  // namespace game
