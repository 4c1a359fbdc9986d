/*
 * Sends each log line to standard error and to the captures alive at that moment. Two kinds of
 * lock are involved: one global mutex guards the list of captures and the echo level, and each
 * capture has its own for its stored lines. Write takes the global one first and then, through
 * Append, each capture's. Queries and Clear take only the capture's own, so they never wait for
 * the echo itself.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
// Plain pointers, not owned: each capture adds itself when constructed and removes itself when
// destroyed. Touch the list only with LogMutex held.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
LogLevel g_echoLevel = LogLevel::Info;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view tag, std::string_view text) {
    LogLine line{level, std::string(tag), std::string(text)};
    std::lock_guard lock(LogMutex());
    // Relies on the enumerators running from mild to severe: with the level at Warning, Info is
    // skipped and Error is printed. The explicit lengths are needed because a string_view need not
    // end in a null.
    if (level >= g_echoLevel) {
        std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), int(tag.size()), tag.data(),
                     int(text.size()), text.data());
    }
    // The global lock is still held, so no capture can be destroyed during the loop. It is not
    // recursive, so Append must not log.
    for (LogCapture* c : Captures()) c->Append(line);
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    g_echoLevel = level;
}

LogCapture::LogCapture() : _state(new State) {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    {
        std::lock_guard lock(LogMutex());
        auto& c = Captures();
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    // Freed only after unregistering, when no Write can reach this capture any more.
    delete _state;
}

void LogCapture::Append(const LogLine& line) {
    std::lock_guard lock(_state->mutex);
    _state->lines.push_back(line);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(_state->mutex);
    // A copy made under the lock, so the caller can walk it while other threads keep logging.
    return _state->lines;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_state->mutex);
    return std::count_if(_state->lines.begin(), _state->lines.end(),
                         [&](const LogLine& l) { return l.level == level; });
}

std::size_t LogCapture::Count(LogLevel level, std::string_view part) const {
    std::lock_guard lock(_state->mutex);
    return std::count_if(_state->lines.begin(), _state->lines.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(part) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view part) const {
    std::lock_guard lock(_state->mutex);
    return std::any_of(_state->lines.begin(), _state->lines.end(),
                       [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->lines.clear();
}

}  // namespace engine
