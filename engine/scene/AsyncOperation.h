// AsyncOperation: work the engine finishes on a later frame (a scene load, an asset load). Routines
// can wait on it; callbacks run on the main thread when it completes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.0f : _progress; }
    // Called on the main thread once done; at once when already done.
    void OnCompleted(std::function<void()> callback);

    // For the engine: the operation's progress and end.
    void SetProgress(float p) { _progress = p; }
    void Complete();

    bool IsPending() const { return !_done; }  // what routines ask

private:
    bool _done = false;
    float _progress = 0.0f;
    std::vector<std::function<void()>> _completed;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
