// ComicManager: starts comics (picture sequences under "UI/Comic/") by name and tells the Stage game
// state through its two hooks; the comic screen calls EndComic when the player ends the comic.
#pragma once

#include <functional>
#include <string>

#include "game/core/SingletonTemplate.h"
#include "game/timing/WaitValue.h"

namespace game {

class ComicManager : public SingletonTemplate<ComicManager> {
public:
    // Answers whether the comic is shown.
    std::function<bool(const std::string& name)> ComicStart;
    std::function<void()> ComicEnd;
    std::function<void(bool interrupt)> CurrentEnd;

    bool running() const { return _running; }

    bool StartComic(const std::string& name, std::function<void(bool interrupt)> cb);
    // Ready when the comic ends; ready at once with an error when it cannot be shown.
    WaitValuePtr<bool> StartComicAsync(const std::string& name);
    void EndComic();

private:
    friend class SingletonTemplate<ComicManager>;
    ComicManager() = default;

    bool _running = false;
};

}  // namespace game
