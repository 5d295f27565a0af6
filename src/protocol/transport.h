#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kingdom {

/// How long a transport waits for an answer, in seconds.
inline constexpr double kAnswerTimeout = 10;

struct Reply {
    enum class Status { Ok, TimedOut, Failed };

    Status status = Status::Ok;
    std::string body;
    std::string reason;  ///< what went wrong, for the log
};

/// One message on its way. Destroying it gives up waiting. It must not outlive its transport.
class Exchange {
public:
    virtual ~Exchange() = default;

    /// Never blocks. Gives the reply once, and always in the end, if only a time-out.
    virtual std::optional<Reply> poll(double seconds) = 0;
};

/// The way to a server. It sends nothing twice.
class Transport {
public:
    virtual ~Transport() = default;

    virtual std::unique_ptr<Exchange> post(std::string body) = 0;
    /// `path` is plain names joined by "/".
    virtual std::unique_ptr<Exchange> fetch(const std::string& path) = 0;
};

}  // namespace kingdom
