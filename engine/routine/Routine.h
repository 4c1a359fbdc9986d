// Routines: C++20 coroutines that run on a component and are stepped once a frame. A routine
// starts at once (up to its first wait) and can co_await:
//   NextFrame{}                 the next frame's step
//   WaitForSeconds{s}           s seconds of scaled time
//   WaitForEndOfFrame{}         the end of this frame, after rendering
//   another Routine             that routine, run to its end first (it starts at once)
//   anything with IsPending()   an AsyncOperation, a WaitValue, ... (shared_ptr or reference)
//                               until it is no longer pending; one that is ready goes on at once
// A routine ends with its component's object: when the object is destroyed or deactivated its
// routines are dropped (a disabled component keeps them, as the engines the game was written for do).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

struct NextFrame {};
struct WaitForSeconds {
    float seconds = 0.0f;
};
struct WaitForEndOfFrame {};

template <typename T>
concept Pending = requires(const T& t) {
    { t.IsPending() } -> std::convertible_to<bool>;
};

struct RoutineChildAwaiter;

class Routine {
public:
    enum class Wait { None, NextFrame, Seconds, EndOfFrame, Pending, Child };

    struct promise_type {
        Wait wait = Wait::None;
        std::uint64_t frame = 0;  // NextFrame: the frame it was asked in
        double until = 0.0;       // Seconds: scaled time to resume at
        std::function<bool()> pending;
        std::coroutine_handle<promise_type> child;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                // A finished child hands control straight back to the routine waiting on it.
                if (auto p = h.promise().parent) {
                    p.promise().child = {};
                    p.promise().wait = Wait::None;
                    return p;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct SimpleAwaiter {
            promise_type* p;
            bool await_ready() { return false; }
            void await_suspend(std::coroutine_handle<>) {}
            void await_resume() {}
        };
        SimpleAwaiter await_transform(NextFrame);
        SimpleAwaiter await_transform(WaitForSeconds w);
        SimpleAwaiter await_transform(WaitForEndOfFrame);

        template <Pending T>
        auto await_transform(const std::shared_ptr<T>& value) {
            return PendingAwaiter<T>{this, value, value.get()};
        }
        template <Pending T>
        auto await_transform(T& value) {
            return PendingAwaiter<T>{this, nullptr, &value};
        }
        RoutineChildAwaiter await_transform(Routine&& child);
        RoutineChildAwaiter await_transform(Routine& child);

        template <typename T>
        struct PendingAwaiter {
            promise_type* p;
            std::shared_ptr<T> keep;
            T* value;
            bool await_ready() { return !value || !value->IsPending(); }
            void await_suspend(std::coroutine_handle<>) {
                p->wait = Wait::Pending;
                T* v = value;
                auto k = keep;
                p->pending = [v, k] { return v->IsPending(); };
            }
            void await_resume() { p->pending = nullptr; }
        };
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool done() const { return !_handle || _handle.done(); }
    Handle handle() const { return _handle; }

private:
    void Destroy() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// Waiting on another routine: it starts at once; the waiting one goes on when it ends.
struct RoutineChildAwaiter {
    Routine::promise_type* p;
    Routine child;
    bool await_ready() { return child.done(); }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> self);
    void await_resume() {}
};

inline RoutineChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return RoutineChildAwaiter{this, std::move(child)};
}
inline RoutineChildAwaiter Routine::promise_type::await_transform(Routine& child) {
    return RoutineChildAwaiter{this, std::move(child)};
}

// A started routine. Stop() ends it where it waits; IsRunning() answers whether it still runs.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : _id(id) {}
    bool IsRunning() const;
    void Stop() const;
    std::uint64_t id() const { return _id; }
    explicit operator bool() const { return _id != 0; }

private:
    std::uint64_t _id = 0;
};

// Starts `routine` on `owner`: it runs at once up to its first wait.
RoutineHandle StartRoutine(Component* owner, Routine routine);
void StopRoutine(const RoutineHandle& handle);
void StopAllRoutines(Component* owner);

namespace RoutineRunner {
// Once a frame, after the frame's updates: resumes every routine whose wait is over.
void Step();
// After rendering: resumes the routines waiting for the end of the frame.
void StepEndOfFrame();
// Number of running routines (tests).
std::size_t Count();
// Drops every routine (tests).
void Clear();
}  // namespace RoutineRunner

}  // namespace engine
