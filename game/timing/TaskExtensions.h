// Turns work on the engine's worker threads into a WaitValue that main-thread routines wait on.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Tasks.h"
#include "game/timing/WaitValue.h"

namespace game {

struct TaskExtensions {
    // A value filled when `task` finishes (on the thread that finishes it): the task's result, or
    // its failure's message as the error. A failure always ends the wait, even one that came
    // with no message, and so does a missing task.
    template <class T>
    static std::shared_ptr<WaitValue<T>> WaitResult(const std::shared_ptr<engine::Task<T>>& task) {
        static_assert(!std::is_void_v<T>, "a task without a result has no value to wait for");
        auto wait = std::make_shared<WaitValue<T>>();
        if (!task) {
            wait->SetError("no task to wait for");
            return wait;
        }
        // The continuation holds only the awaitable, so the task and the value do not keep each
        // other alive.
        task->ContinueWith([wait](engine::Task<T>& done) {
            if (done.IsFaulted()) {
                const std::string& error = done.Error();
                wait->SetError(error.empty() ? std::string("the task failed") : error);
            } else {
                wait->SetValue(done.Result());
            }
        });
        return wait;
    }

    // Runs `function` on a worker thread and answers the value of its result.
    template <class F>
    static auto WaitTaskValue(F&& function) {
        return WaitResult(engine::RunTask(std::forward<F>(function)));
    }
};

}  // namespace game
