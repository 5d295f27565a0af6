#pragma once

#include <string>
#include <vector>

#include "base/log.h"

namespace kingdom {

/// Collects the log's lines, notes of level `Info` aside, for as long as it lives.
class LogCapture {
public:
    const std::vector<std::string>& lines() const { return lines_; }
    /// Those of level `Missing`.
    const std::vector<std::string>& missing() const { return missing_; }

    void clear() {
        lines_.clear();
        missing_.clear();
    }

private:
    std::vector<std::string> lines_;
    std::vector<std::string> missing_;
    LogSink sink_{[this](LogLevel level, std::string_view line) {
        if (level != LogLevel::Info) lines_.emplace_back(line);
        if (level == LogLevel::Missing) missing_.emplace_back(line);
    }};
};

}  // namespace kingdom
