// Worker-thread tasks: RunTask puts a function on a small pool of threads (2 to 4, started on first
// use, joined at exit) and answers its Task, which can be polled, waited on, continued and canceled.
// DelayTask gives a task that completes after some seconds on the pool's timer thread.
// Game code usually continues a task by posting to the MainThreadQueue.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Thrown by CancelToken::ThrowIfCancellationRequested; a task that ends with it is canceled.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("the task was canceled") {}
};

// Read side of a cancellation flag. A default token is never canceled. Every token also reads as
// canceled once the pool shuts down (at exit), so long work polling it lets the program end.
class CancelToken {
public:
    CancelToken() = default;
    bool IsCancellationRequested() const;
    void ThrowIfCancellationRequested() const;  // throws TaskCanceledError

private:
    friend class CancelSource;
    explicit CancelToken(std::shared_ptr<const std::atomic<bool>> flag) : _flag(std::move(flag)) {}
    std::shared_ptr<const std::atomic<bool>> _flag;
};

// Write side: Cancel() is seen by every token it gave out. Thread-safe.
class CancelSource {
public:
    CancelSource() : _flag(std::make_shared<std::atomic<bool>>(false)) {}
    void Cancel() { _flag->store(true, std::memory_order_release); }
    bool IsCancellationRequested() const { return _flag->load(std::memory_order_acquire); }
    CancelToken Token() const { return CancelToken(_flag); }

private:
    std::shared_ptr<std::atomic<bool>> _flag;
};

namespace detail {
// A move-only piece of work for the pool. Run(false) means the pool has shut down: abandon it.
struct PoolJob {
    virtual ~PoolJob() = default;
    virtual void Run(bool run) = 0;
};
void PostToPool(std::unique_ptr<PoolJob> job);
void LogContinuationFailure(const char* what);

// The result type of a work function that takes nothing, or else a CancelToken.
template <class F, bool = std::is_invocable_v<F&>>
struct TaskResultOf {
    using type = std::invoke_result_t<F&>;
};
template <class F>
struct TaskResultOf<F, false> {
    using type = std::invoke_result_t<F&, CancelToken>;
};
}  // namespace detail

template <class T>
class Task;

// Runs fn on a worker thread; fn takes nothing or a CancelToken. An exception thrown by fn faults
// the task with its what() text (TaskCanceledError: the task is canceled). After the pool has shut
// down the task faults at once with "the worker pool has shut down".
template <class F>
auto RunTask(F&& fn) -> std::shared_ptr<Task<typename detail::TaskResultOf<std::decay_t<F>>::type>>;

// Blocks until every piece of work handed to the worker threads has finished (delays excepted),
// or `maxSeconds` have passed; answers whether the workers are idle. The headless runner calls it
// between frames, so that work started in one frame is done by the next on the virtual clock and
// a headless run repeats exactly.
bool WaitForWorkers(double maxSeconds);

// A task that completes after `seconds` (at once for zero, less or NaN), timed by the pool's one
// timer thread: no thread is blocked per delay. Cancel() completes it at once as canceled.
std::shared_ptr<Task<void>> DelayTask(double seconds);

// The shared state of one piece of work; T may be void. Thread-safe.
template <class T>
class Task {
public:
    using Continuation = std::function<void(Task<T>&)>;

    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Finished, with a result or a fault (acquire load: what the work wrote is visible after it).
    bool IsDone() const { return _done.load(std::memory_order_acquire); }
    // Finished without a result: the work threw, or was canceled (then IsCanceled() too).
    bool IsFaulted() const { return IsDone() && _faulted; }
    bool IsCanceled() const { return IsDone() && _canceled; }
    // The fault's text; empty unless faulted. Read it after IsDone().
    const std::string& Error() const { return _error; }

    // The result, after IsDone() and not faulted; otherwise throws std::logic_error (a caller's bug).
    std::add_lvalue_reference_t<T> Result() requires(!std::is_void_v<T>) {
        if (!IsDone()) throw std::logic_error("Task::Result() before the task is done");
        if (_faulted) throw std::logic_error("Task::Result() of a faulted task: " + _error);
        return *_value;
    }

    // Blocks until done (tests, shutdown). Do not wait on the main thread during play.
    void Wait() {
        std::unique_lock lock(_mutex);
        _cv.wait(lock, [&] { return _done.load(std::memory_order_relaxed); });
    }
    // Waits at most `seconds`; answers IsDone().
    bool WaitFor(double seconds) {
        if (!(seconds > 0)) return IsDone();
        if (seconds > 1e7) seconds = 1e7;  // keeps the deadline arithmetic in range
        std::unique_lock lock(_mutex);
        return _cv.wait_for(lock, std::chrono::duration<double>(seconds),
                            [&] { return _done.load(std::memory_order_relaxed); });
    }

    // Runs `cont(task)` once when the task finishes, on the thread that finishes it, or at once on
    // the caller's thread when it is already done. Continuations run in the order they were added.
    // An exception from a continuation is logged as an error and goes no further.
    void ContinueWith(Continuation cont) {
        {
            std::lock_guard lock(_mutex);
            if (!_done.load(std::memory_order_relaxed)) {
                _continuations.push_back(std::move(cont));
                return;
            }
        }
        RunContinuation(cont);
    }

    // Cooperative cancellation: sets the flag the work function's CancelToken reads. Work that
    // never polls it runs to its end as usual. A delay (or a producer that asked for it with
    // CancelCompletesAtOnce) completes as canceled at once.
    void Cancel() {
        _cancel.Cancel();
        if (_cancelCompletes.load(std::memory_order_acquire)) TrySetCanceled();
    }
    bool IsCancellationRequested() const { return _cancel.IsCancellationRequested(); }
    CancelToken Token() const { return _cancel.Token(); }

    // For producers of a task (RunTask, DelayTask, or code that makes one with std::make_shared):
    // the first Try* call finishes the task and answers true; later ones change nothing, false.
    template <class U>
    bool TrySetResult(U&& value) requires(!std::is_void_v<T>) {
        return Finish([&] { _value.emplace(std::forward<U>(value)); });
    }
    bool TrySetResult() requires std::is_void_v<T> {
        return Finish([] {});
    }
    bool TrySetFault(std::string error) {
        return Finish([&] {
            _faulted = true;
            _error = std::move(error);
        });
    }
    bool TrySetCanceled() {
        return Finish([&] {
            _faulted = true;
            _canceled = true;
            _error = TaskCanceledError().what();
        });
    }
    // Makes Cancel() finish the task at once (for work with nothing to stop, such as a delay).
    void CancelCompletesAtOnce() {
        _cancelCompletes.store(true, std::memory_order_release);
        if (_cancel.IsCancellationRequested()) TrySetCanceled();
    }

private:
    template <class Fill>
    bool Finish(Fill&& fill) {
        std::vector<Continuation> continuations;
        {
            std::lock_guard lock(_mutex);
            if (_done.load(std::memory_order_relaxed)) return false;
            fill();
            _done.store(true, std::memory_order_release);
            continuations.swap(_continuations);
        }
        _cv.notify_all();
        for (Continuation& c : continuations) RunContinuation(c);
        return true;
    }

    void RunContinuation(Continuation& cont) {
        try {
            cont(*this);
        } catch (const std::exception& e) {
            detail::LogContinuationFailure(e.what());
        } catch (...) {
            detail::LogContinuationFailure("unknown exception");
        }
    }

    mutable std::mutex _mutex;
    std::condition_variable _cv;
    std::atomic<bool> _done{false};
    std::atomic<bool> _cancelCompletes{false};
    bool _faulted = false;
    bool _canceled = false;
    std::string _error;
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> _value;
    std::vector<Continuation> _continuations;
    CancelSource _cancel;
};

namespace detail {

template <class R, class F>
void RunInto(Task<R>& task, F& fn) {
    try {
        if constexpr (std::is_invocable_v<F&>) {
            if constexpr (std::is_void_v<R>) {
                fn();
                task.TrySetResult();
            } else {
                task.TrySetResult(fn());
            }
        } else {
            if constexpr (std::is_void_v<R>) {
                fn(task.Token());
                task.TrySetResult();
            } else {
                task.TrySetResult(fn(task.Token()));
            }
        }
    } catch (const TaskCanceledError&) {
        task.TrySetCanceled();
    } catch (const std::exception& e) {
        task.TrySetFault(e.what());
    } catch (...) {
        task.TrySetFault("unknown exception");
    }
}

template <class R, class F>
struct TaskJob final : PoolJob {
    TaskJob(std::shared_ptr<Task<R>> t, F&& f) : task(std::move(t)), fn(std::move(f)) {}
    void Run(bool run) override {
        if (run)
            RunInto(*task, fn);
        else
            task->TrySetFault("the worker pool has shut down");
    }
    std::shared_ptr<Task<R>> task;
    F fn;
};

}  // namespace detail

template <class F>
auto RunTask(F&& fn) -> std::shared_ptr<Task<typename detail::TaskResultOf<std::decay_t<F>>::type>> {
    using Fn = std::decay_t<F>;
    using R = typename detail::TaskResultOf<Fn>::type;
    auto task = std::make_shared<Task<R>>();
    detail::PostToPool(std::make_unique<detail::TaskJob<R, Fn>>(task, Fn(std::forward<F>(fn))));
    return task;
}

}  // namespace engine
