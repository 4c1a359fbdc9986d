// WaitValue<T>: the awaitable result a routine waits on (loading, talks, comics, message boxes,
// one-shot timers, worker-thread work). Shared as std::shared_ptr<WaitValue<T>> so that a worker
// thread can fill it while the main thread asks IsPending() each frame.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <utility>

namespace game {

template <class T>
class WaitValue {
public:
    // Not ready.
    WaitValue() = default;
    // Ready at once with `value`: a routine waiting on it goes on in the same step.
    explicit WaitValue(T value) : _value(std::move(value)) { _ready.store(true, std::memory_order_release); }

    WaitValue(const WaitValue&) = delete;
    WaitValue& operator=(const WaitValue&) = delete;

    // What the routine runner asks each frame: true while neither a value nor an error is there.
    // The acquire load pairs with the release store of the setters, so a main thread that sees
    // the value ready also sees the value and the error text written before it.
    bool IsPending() const { return !_ready.load(std::memory_order_acquire); }

    const T& Value() const { return _value; }
    const T& Current() const { return _value; }
    void SetValue(T value) {
        _value = std::move(value);
        _ready.store(true, std::memory_order_release);
    }

    bool isError() const { return _isError; }
    const std::string& Error() const { return _error; }
    // Keeps the text; a non-empty text ends the wait as an error, an empty one changes no flag.
    void SetError(std::string text) {
        _error = std::move(text);
        if (_error.empty()) return;
        _isError = true;
        _ready.store(true, std::memory_order_release);
    }

    // Back to not ready: default value, no error. Only for a value no other thread still fills.
    void Reset() {
        _ready.store(false, std::memory_order_release);
        _value = T{};
        _isError = false;
        _error.clear();
    }

private:
    T _value{};
    std::atomic<bool> _ready{false};
    bool _isError = false;
    std::string _error;
};

template <class T>
using WaitValuePtr = std::shared_ptr<WaitValue<T>>;

}  // namespace game
