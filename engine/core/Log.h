// The engine's log: information, warning and error lines with a source tag. Lines go to standard
// error and to every active LogCapture, which tests use to assert on what was said.
#pragma once

#include <fmt/core.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

namespace Log {
void Write(LogLevel level, std::string_view tag, std::string_view text);
inline void Info(std::string_view tag, std::string_view text) {
    Write(LogLevel::Info, tag, text);
}
inline void Warning(std::string_view tag, std::string_view text) {
    Write(LogLevel::Warning, tag, text);
}
inline void Error(std::string_view tag, std::string_view text) {
    Write(LogLevel::Error, tag, text);
}

template <typename... Args>
void InfoF(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void WarningF(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, tag, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void ErrorF(std::string_view tag, fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, tag, fmt::format(f, std::forward<Args>(args)...));
}

// Lines below this level are not echoed to standard error (captures still see them).
void SetEchoLevel(LogLevel level);
}  // namespace Log

// Collects every line logged while it lives (from any thread). Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::size_t Count(LogLevel level) const;
    // Number of lines of that level whose text contains `part`.
    std::size_t Count(LogLevel level, std::string_view part) const;
    bool Contains(std::string_view part) const;
    void Clear();

    void Append(const LogLine& line);  // called by the log

private:
    struct State;
    State* _state;
};

}  // namespace engine
