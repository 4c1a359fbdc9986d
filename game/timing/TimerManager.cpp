// The timer service.
#include "game/timing/TimerManager.h"

#include "engine/core/Log.h"
#include "engine/core/SmallBlocks.h"
#include "game/timing/ListFixedTimerProvider.h"
#include "game/timing/ListTimerProvider.h"

namespace game {

namespace {
constexpr const char* kTag = "Timer";
}

// Start casts an ETimerProvider value straight to a slot number, and the update methods and the
// header's accessors use 0, 1 and 2 literally, so this order cannot change alone.
TimerManager::TimerManager() {
    providers[0] = std::make_unique<ListTimerProvider>();
    providers[1] = std::make_unique<ListTimerProvider>();
    providers[2] = std::make_unique<ListFixedTimerProvider>();
}

TimerManager::~TimerManager() = default;

void TimerManager::Init() {}

void TimerManager::Update() {
    providers[0]->Update();
}
void TimerManager::LateUpdate() {
    providers[1]->Update();
}
void TimerManager::FixedUpdate() {
    providers[2]->Update();
}

std::shared_ptr<ITimer> TimerManager::Start(ETimerProvider classify, float delay, float interval,
                                            int loopCount, TimerLoopAction callback,
                                            TimerCompletedAction completed, TimerGuard guard) {
    const int index = static_cast<int>(classify);
    if (index < 0 || index >= static_cast<int>(providers.size())) {
        // An ended timer rather than a write past the provider array.
        engine::Log::ErrorF(kTag, "no timer provider {0}", index);
        // Without a provider runing() is false and Stop does nothing, so the caller gets a handle
        // it can use, not null, while neither callback ever runs.
        return std::make_shared<UniversalTimer>(nullptr, nullptr, nullptr, 0, interval, delay);
    }
    // Every timer needs an action; a missing one is a caller's fault, reported here rather than
    // crashing at the first expiry. The timer still runs, so its completed callback comes as asked.
    if (!callback) engine::Log::Error(kTag, "a timer was started without a callback");
    ITimerProvider* provider = providers[index].get();
    // The constructor takes loopCount, interval, delay, the reverse of this method's order;
    // swapping the two floats would still compile and exchange the first wait with the repeat.
    auto timer = std::allocate_shared<UniversalTimer>(engine::SmallBlockAllocator<UniversalTimer>(), provider,
                                                      std::move(callback), std::move(completed), loopCount,
                                                      interval, delay, guard);
    if (timer->runing()) provider->Add(timer);
    return timer;
}

std::shared_ptr<ITimer> TimerManager::Start(ETimerProvider classify, float interval, int loopCount,
                                            TimerLoopAction callback, TimerCompletedAction completed) {
    return Start(classify, interval, interval, loopCount, std::move(callback), std::move(completed));
}

std::shared_ptr<ITimer> TimerManager::Start(float delay, float interval, int loopCount,
                                            TimerLoopAction callback, TimerCompletedAction completed) {
    return Start(ETimerProvider::Update, delay, interval, loopCount, std::move(callback),
                 std::move(completed));
}

std::shared_ptr<ITimer> TimerManager::Start(float interval, int loopCount, TimerLoopAction callback,
                                            TimerCompletedAction completed) {
    return Start(ETimerProvider::Update, interval, interval, loopCount, std::move(callback),
                 std::move(completed));
}

// The interval of 0 is never waited for: the first expiry takes loopCount from 1 to 0, and the
// timer completes right after callback returns.
std::shared_ptr<ITimer> TimerManager::Once(ETimerProvider classify, float delay, TimerLoopAction callback,
                                           TimerCompletedAction completed) {
    return Start(classify, delay, 0.0f, 1, std::move(callback), std::move(completed));
}

std::shared_ptr<ITimer> TimerManager::Once(float delay, TimerLoopAction callback,
                                           TimerCompletedAction completed) {
    return Start(ETimerProvider::Update, delay, 0.0f, 1, std::move(callback), std::move(completed));
}

// Cumulative counts down only positive loop counts, so -1 never reaches 0. Such a timer ends
// through Stop, which reports interrupted = true, or Abandon, which calls nothing.
std::shared_ptr<ITimer> TimerManager::Forever(ETimerProvider classify, float interval,
                                              TimerLoopAction callback, TimerCompletedAction completed) {
    return Start(classify, interval, interval, -1, std::move(callback), std::move(completed));
}

// With no interval the gathered time is reset to 0 at each expiry, and 0 > 0 ends the loop in
// Cumulative, so callback runs at most once per provider update, however long the step was.
std::shared_ptr<ITimer> TimerManager::Forever(ETimerProvider classify, TimerLoopAction callback,
                                              TimerCompletedAction completed) {
    return Start(classify, 0.0f, 0.0f, -1, std::move(callback), std::move(completed));
}

// A long step is caught up: with interval 0.1 and a first step of 0.35, Cumulative fires with
// 0.35, 0.25 and 0.15 gathered and keeps 0.05, so callback runs three times in that update.
std::shared_ptr<ITimer> TimerManager::Forever(float interval, TimerLoopAction callback,
                                              TimerCompletedAction completed) {
    return Start(ETimerProvider::Update, interval, interval, -1, std::move(callback), std::move(completed));
}

std::shared_ptr<ITimer> TimerManager::Forever(TimerLoopAction callback, TimerCompletedAction completed) {
    return Start(ETimerProvider::Update, 0.0f, 0.0f, -1, std::move(callback), std::move(completed));
}

// The completed callback holds a share of the value, which therefore lives until the timer ends
// even if the caller drops it. Abandon discards that callback uncalled, and the value then stays
// pending.
std::shared_ptr<WaitValue<bool>> TimerManager::Defer(ETimerProvider classify, float delay, float interval,
                                                     int loopCount, TimerLoopAction callback,
                                                     std::shared_ptr<ITimer>* timerOut) {
    auto wait = std::make_shared<WaitValue<bool>>();
    auto timer = Start(classify, delay, interval, loopCount, std::move(callback),
                       [wait](bool interrupted, ITimer*) { wait->SetValue(interrupted); });
    if (timerOut != nullptr) *timerOut = timer;
    return wait;
}

// The empty lambda is there because Start logs an error for a missing callback; the wait itself
// needs only the completed one.
std::shared_ptr<WaitValue<bool>> TimerManager::OnceDefer(ETimerProvider classify, float delay) {
    return Defer(
        classify, delay, 0.0f, 1, [] {}, nullptr);
}

std::shared_ptr<WaitValue<bool>> TimerManager::OnceDefer(float delay) {
    return Defer(
        ETimerProvider::Update, delay, 0.0f, 1, [] {}, nullptr);
}

std::shared_ptr<WaitValue<bool>> TimerManager::OnceDefer(ETimerProvider classify, float delay,
                                                         std::shared_ptr<ITimer>& timer) {
    return Defer(
        classify, delay, 0.0f, 1, [] {}, &timer);
}

std::shared_ptr<WaitValue<bool>> TimerManager::OnceDefer(float delay, std::shared_ptr<ITimer>& timer) {
    return Defer(
        ETimerProvider::Update, delay, 0.0f, 1, [] {}, &timer);
}

std::shared_ptr<WaitValue<bool>> TimerManager::StartDefer(ETimerProvider classify, float delay,
                                                          float interval, int loopCount,
                                                          TimerLoopAction callback) {
    return Defer(classify, delay, interval, loopCount, std::move(callback), nullptr);
}

// The value is ready after the last expiry, not the first: interval 1 and loopCount 3 take about 3
// seconds.
std::shared_ptr<WaitValue<bool>> TimerManager::StartDefer(ETimerProvider classify, float interval,
                                                          int loopCount, TimerLoopAction callback) {
    return Defer(classify, interval, interval, loopCount, std::move(callback), nullptr);
}

std::shared_ptr<WaitValue<bool>> TimerManager::StartDefer(float delay, float interval, int loopCount,
                                                          TimerLoopAction callback) {
    return Defer(ETimerProvider::Update, delay, interval, loopCount, std::move(callback), nullptr);
}

std::shared_ptr<WaitValue<bool>> TimerManager::StartDefer(float interval, int loopCount,
                                                          TimerLoopAction callback) {
    return Defer(ETimerProvider::Update, interval, interval, loopCount, std::move(callback), nullptr);
}

}  // namespace game
