/*
 * Collects callbacks under a mutex and runs them later on whichever thread calls Drain. Drain and
 * Clear both swap the pending list into a local one and release the lock before touching the
 * callbacks, so a callback can call back into the queue without deadlock.
 */
#include "engine/core/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

Queue& TheQueue() {
    static auto* queue = new Queue;  // never destroyed: worker threads may post during exit
    return *queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> callback) {
    // An empty function would throw std::bad_function_call when Drain called it.
    if (!callback) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(callback));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        Queue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        batch.swap(q.pending);
    }
    for (auto& callback : batch) {
        // Caught per callback, since the batch has already left the queue and an escaping
        // exception would lose the rest.
        try {
            callback();
        } catch (const std::exception& e) {
            Log::ErrorF("MainThreadQueue", "a posted callback threw: {}", e.what());
        } catch (...) {
            Log::Error("MainThreadQueue", "a posted callback threw an unknown exception");
        }
    }
    // Callbacks that threw are counted too.
    return batch.size();
}

std::size_t MainThreadQueue::PendingCount() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

void MainThreadQueue::Clear() {
    std::vector<std::function<void()>> dropped;
    {
        Queue& q = TheQueue();
        std::lock_guard lock(q.mutex);
        dropped.swap(q.pending);
    }
    // destroyed outside the lock: a callback's captures may post in their destructors
}

}  // namespace engine
