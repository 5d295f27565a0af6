#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <fmt/core.h>

namespace kingdom {

enum class LogLevel {
    Info,
    Warning,  ///< bad input that the client works round
    Missing,  ///< a text key, glyph, picture, layout node or command that should exist; fails a strict drive
    Error,    ///< something the player asked for could not be done
};

/// Writes one line to the newest `LogSink`, or to standard error while there is none.
/// Control characters are blanked, so outside text cannot forge a line.
void logLine(LogLevel level, std::string message);

template <class... Args>
void logInfo(fmt::format_string<Args...> format, Args&&... args) {
    logLine(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void logWarning(fmt::format_string<Args...> format, Args&&... args) {
    logLine(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void logMissing(fmt::format_string<Args...> format, Args&&... args) {
    logLine(LogLevel::Missing, fmt::format(format, std::forward<Args>(args)...));
}

/// The level at which to tell that the file at `path` is absent: a warning for a path made for an id that is none
/// (see `isMadeForNoId`), since the art lacks nothing then.
LogLevel absentFileLevel(std::string_view path);

template <class... Args>
void logError(fmt::format_string<Args...> format, Args&&... args) {
    logLine(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

/// Prints a line to standard error, as the log does by default.
void printLogLine(LogLevel level, std::string_view message);

/// Takes over the log for as long as it lives.
class LogSink {
public:
    using Handler = std::function<void(LogLevel, std::string_view)>;

    explicit LogSink(Handler handler);
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

private:
    Handler handler_;
};

}  // namespace kingdom
