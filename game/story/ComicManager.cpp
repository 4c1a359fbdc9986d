/*
 * Runs one comic at a time through hooks set from outside, and reports its end either to a
 * callback or to a value that a routine can wait on.
 */
#include "game/story/ComicManager.h"

namespace game {

bool ComicManager::StartComic(const std::string& name, std::function<void(bool)> cb) {
    CurrentEnd = std::move(cb);
    // Set first: a screen that cannot find the comic ends it while the hook still runs.
    _running = true;
    if (!ComicStart || !ComicStart(name)) {
        _running = false;
        return false;
    }
    return true;
}

WaitValuePtr<bool> ComicManager::StartComicAsync(const std::string& name) {
    auto value = std::make_shared<WaitValue<bool>>();
    CurrentEnd = [value](bool interrupt) { value->SetValue(interrupt); };
    _running = true;
    if (!ComicStart || !ComicStart(name)) {
        _running = false;
        // The error already settles the value, so the callback is dropped and a later EndComic
        // cannot set it again.
        CurrentEnd = nullptr;
        value->SetError("Comic failed:Name = " + name);
    }
    return value;
}

void ComicManager::EndComic() {
    _running = false;
    if (ComicEnd) ComicEnd();
    if (CurrentEnd) {
        // Taken out before the call, because the callback may start another comic and set a new
        // one.
        auto end = std::move(CurrentEnd);
        CurrentEnd = nullptr;
        end(false);
    }
}

}  // namespace game
