/*
 * Sends a log line to one place. `logLine` blanks control bytes, then calls the last handler on a
 * shared stack, or `printLogLine` while that is empty. A `LogSink` pushes its handler when built
 * and removes it when destroyed.
 */
#include "base/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/paths.h"

namespace kingdom {
namespace {

std::vector<const LogSink::Handler*>& handlers() {
    static std::vector<const LogSink::Handler*> stack;
    return stack;
}

std::string_view levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Missing: return "missing";
        case LogLevel::Error: break;
    }
    return "error";
}

// Takes an unsigned byte: as a signed `char`, the bytes of UTF-8 text from 0x80 up would be
// negative and count as below the blank.
bool isControl(unsigned char byte) {
    return byte < ' ' || byte == 0x7f;
}

}  // namespace

void logLine(LogLevel level, std::string message) {
    std::replace_if(message.begin(), message.end(), isControl, ' ');
    if (handlers().empty()) return printLogLine(level, message);
    (*handlers().back())(level, message);
}

void printLogLine(LogLevel level, std::string_view message) {
    // Notes of the ordinary course of things would bury the lines that matter.
    if (level == LogLevel::Info && !std::getenv("KINGDOM_VERBOSE")) return;
    // Not fmt::print, which throws when the stream is full or closed.
    std::fputs(fmt::format("{}: {}\n", levelName(level), message).c_str(), stderr);
}

LogSink::LogSink(Handler handler) : handler_(std::move(handler)) {
    handlers().push_back(&handler_);
}

// Erases by address instead of popping, so sinks may end in any order.
LogSink::~LogSink() {
    std::erase(handlers(), &handler_);
}

LogLevel absentFileLevel(std::string_view path) {
    return isMadeForNoId(path) ? LogLevel::Warning : LogLevel::Missing;
}

}  // namespace kingdom
