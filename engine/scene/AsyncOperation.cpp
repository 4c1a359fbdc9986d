/*
 * Keeps callbacks until the operation completes, then runs them in the order added.
 */
#include "engine/scene/AsyncOperation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (!callback) return;
    if (_done)
        callback();
    else
        _completed.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (_done) return;
    _done = true;
    _progress = 1.0f;
    // Moved to a local, so the loop reads no member.
    auto callbacks = std::move(_completed);
    _completed.clear();
    for (auto& c : callbacks) c();
}

}  // namespace engine
