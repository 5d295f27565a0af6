#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/random.h"
#include "protocol/transport.h"

namespace kingdom {

/// A server as a transport sees it: texts in, texts out.
class Endpoint {
public:
    virtual ~Endpoint() = default;

    virtual std::string answer(std::string_view request) = 0;
    virtual std::optional<std::string> file(std::string_view path) = 0;
};

/// How badly the line behaves. Chances are from 0 to 1, for each message.
struct LineConditions {
    double lateChance = 0;
    double delay = 0;  ///< seconds that a late answer takes
    double refuseChance = 0;
    double dropChance = 0;  ///< the request never reaches the server
    double loseChance = 0;  ///< the server acts on the request, but its answer is lost

    static LineConditions late(double seconds) { return {.lateChance = 1, .delay = seconds}; }
    static LineConditions refusing() { return {.refuseChance = 1}; }
    static LineConditions silent() { return {.dropChance = 1}; }
    static LineConditions losingAnswers() { return {.loseChance = 1}; }
    /// A little of everything, for random play.
    static LineConditions unreliable() { return {0.1, 1.5, 0.03, 0.005, 0.005}; }
};

/// Reaches a server in the same process. Its time is the frame time that it is polled with.
class InProcessTransport final : public Transport {
public:
    explicit InProcessTransport(Endpoint& server, std::uint64_t seed = 0) : server_(server), random_(seed) {}

    /// Holds for the messages that leave from now on.
    void setConditions(const LineConditions& conditions) { conditions_ = conditions; }

    std::unique_ptr<Exchange> post(std::string body) override;
    std::unique_ptr<Exchange> fetch(const std::string& path) override;

private:
    template <class Serve>
    std::unique_ptr<Exchange> carry(Serve serve, Reply&& refusal);

    Endpoint& server_;
    Random random_;
    LineConditions conditions_;
};

}  // namespace kingdom
