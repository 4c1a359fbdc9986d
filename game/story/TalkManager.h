// TalkManager: starts talks of the talk table by id and tells the Stage game state, through its two
// hooks, when a talk starts and when it ends; the talk screens call EndTalk once they have closed.
#pragma once

#include <functional>

#include "game/core/SingletonTemplate.h"
#include "game/timing/WaitValue.h"

namespace game {

struct TalkConfig;

class TalkManager : public SingletonTemplate<TalkManager> {
public:
    std::function<void(const TalkConfig& config, float speed, bool blur)> TalkStart;
    std::function<void(bool interrupt)> TalkEnd;
    // The one-time end callback of the talk being started or run.
    std::function<void(bool interrupt)> CurrentEnd;

    bool running() const { return _running; }

    // False when the id is not in the talk table, no screen hook is installed, or a talk runs.
    // The callback replaces the current one even when the start fails: a running talk then calls
    // the new one when it ends.
    bool StartTalk(int id, float speed, bool blur, std::function<void(bool interrupt)> cb);
    // Ready with the interrupted flag when the talk ends; ready at once with an error when it
    // cannot start, so a routine waiting on it goes on.
    WaitValuePtr<bool> StartTalkAsync(int id, float speed, bool blur);
    // The screen has closed after the last line.
    void EndTalk() { Finish(false); }
    // Stops the talk from outside (a reset, moving on to the next part).
    void InterruptTalk() { Finish(true); }

private:
    friend class SingletonTemplate<TalkManager>;
    TalkManager() = default;
    bool StartTalkInternal(int id, float speed, bool blur);
    void Finish(bool interrupt);

    bool _running = false;
};

}  // namespace game
