#include "engine/core/Tasks.h"

#include <algorithm>
#include <deque>
#include <map>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "Tasks";

// Set when the pool begins to shut down; every CancelToken reads it.
std::atomic<bool> g_shuttingDown{false};

// The worker threads and the timer thread. The object itself is never freed, so a call that comes
// after shutdown (from a static destructor, say) still finds it and is answered "shut down".
class Pool {
public:
    Pool() {
        unsigned cores = std::thread::hardware_concurrency();
        unsigned count = std::clamp(cores > 1 ? cores - 1 : 2u, 2u, 4u);  // leave the main thread a core
        for (unsigned i = 0; i < count; ++i) _workers.emplace_back([this] { WorkerLoop(); });
        _timer = std::thread([this] { TimerLoop(); });
    }

    void Post(std::unique_ptr<detail::PoolJob> job) {
        {
            std::lock_guard lock(_mutex);
            if (!_stopping) {
                _queue.push_back(std::move(job));
                ++_unfinished;
                _cv.notify_one();
                return;
            }
        }
        job->Run(false);
    }

    void AddTimer(std::chrono::steady_clock::time_point due, std::shared_ptr<Task<void>> task) {
        {
            std::lock_guard lock(_timerMutex);
            if (!_stopping) {
                _timers.emplace(due, std::move(task));
                _timerCv.notify_one();
                return;
            }
        }
        task->TrySetCanceled();
    }

    // Lets running work finish (its tokens now read canceled), abandons what has not started and
    // cancels pending delays, then joins every thread.
    void Shutdown() {
        g_shuttingDown.store(true, std::memory_order_release);
        std::deque<std::unique_ptr<detail::PoolJob>> abandoned;
        {
            std::lock_guard lock(_mutex);
            std::lock_guard timerLock(_timerMutex);
            if (_stopping) return;
            _stopping = true;
            abandoned.swap(_queue);
        }
        _cv.notify_all();
        _timerCv.notify_all();
        for (std::thread& t : _workers) Join(t);
        Join(_timer);
        for (auto& job : abandoned) job->Run(false);
        std::multimap<std::chrono::steady_clock::time_point, std::shared_ptr<Task<void>>> timers;
        {
            std::lock_guard lock(_timerMutex);
            timers.swap(_timers);
        }
        for (auto& [due, task] : timers) task->TrySetCanceled();
    }

private:
    static void Join(std::thread& t) {
        if (!t.joinable()) return;
        if (t.get_id() == std::this_thread::get_id())
            t.detach();  // exit() called from our own thread
        else
            t.join();
    }

    void WorkerLoop() {
        for (;;) {
            std::unique_ptr<detail::PoolJob> job;
            {
                std::unique_lock lock(_mutex);
                _cv.wait(lock, [&] { return _stopping || !_queue.empty(); });
                if (_stopping) return;
                job = std::move(_queue.front());
                _queue.pop_front();
            }
            job->Run(true);
            {
                std::lock_guard lock(_mutex);
                if (--_unfinished == 0) _idleCv.notify_all();
            }
        }
    }

public:
    bool WaitIdle(double maxSeconds) {
        std::unique_lock lock(_mutex);
        return _idleCv.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                [&] { return _unfinished == 0 || _stopping; });
    }

private:
    void TimerLoop() {
        std::unique_lock lock(_timerMutex);
        for (;;) {
            if (_stopping) return;
            if (_timers.empty()) {
                _timerCv.wait(lock);
                continue;
            }
            auto first = _timers.begin();
            if (std::chrono::steady_clock::now() < first->first) {
                _timerCv.wait_until(lock, first->first);
                continue;  // a nearer delay may have come, or shutdown
            }
            std::shared_ptr<Task<void>> task = std::move(first->second);
            _timers.erase(first);
            lock.unlock();
            task->TrySetResult();  // continuations run here, on the timer thread
            lock.lock();
        }
    }

    std::mutex _mutex;
    std::condition_variable _cv;
    std::deque<std::unique_ptr<detail::PoolJob>> _queue;
    std::condition_variable _idleCv;
    int _unfinished = 0;  // queued or running jobs
    std::vector<std::thread> _workers;
    bool _stopping = false;  // written with both mutexes held, so either one guards reads

    std::mutex _timerMutex;
    std::condition_variable _timerCv;
    std::multimap<std::chrono::steady_clock::time_point, std::shared_ptr<Task<void>>> _timers;
    std::thread _timer;
};

// Shuts the pool down when static objects are destroyed at exit.
struct PoolJoiner {
    Pool* pool;
    ~PoolJoiner() { pool->Shutdown(); }
};

Pool& ThePool() {
    static Pool* pool = [] {
        // Touch the log's own static objects first: statics die in reverse order of construction,
        // so the log then outlives the joiner below and work finishing at exit can still log.
        { LogCapture touch; }
        return new Pool;
    }();
    static PoolJoiner joiner{pool};
    return *pool;
}

}  // namespace

bool CancelToken::IsCancellationRequested() const {
    return (_flag && _flag->load(std::memory_order_acquire)) ||
           g_shuttingDown.load(std::memory_order_acquire);
}

void CancelToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw TaskCanceledError();
}

void detail::PostToPool(std::unique_ptr<PoolJob> job) {
    ThePool().Post(std::move(job));
}

void detail::LogContinuationFailure(const char* what) {
    Log::ErrorF(kTag, "a task continuation threw: {}", what);
}

bool WaitForWorkers(double maxSeconds) {
    return ThePool().WaitIdle(maxSeconds);
}

std::shared_ptr<Task<void>> DelayTask(double seconds) {
    auto task = std::make_shared<Task<void>>();
    task->CancelCompletesAtOnce();
    if (!(seconds > 0)) {
        task->TrySetResult();
        return task;
    }
    seconds = std::min(seconds, 1e9);  // about 31 years: keeps the clock arithmetic in range
    auto due =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    ThePool().AddTimer(due, task);
    return task;
}

}  // namespace engine
