/*
 * Imitates an unreliable line to a server object in the same process. `carry` rolls the chances
 * and runs the server at once, inside `post` or `fetch`; the finished reply then waits in a
 * `DelayedReply` that counts down the polled seconds. Lateness therefore holds back the answer,
 * not the server's work.
 */
#include "protocol/in_process_transport.h"

#include <utility>

#include "protocol/wire.h"

namespace kingdom {
namespace {

class DelayedReply final : public Exchange {
public:
    DelayedReply(Reply reply, double delay) : reply_(std::move(reply)), secondsLeft_(delay) {}

    std::optional<Reply> poll(double seconds) override {
        secondsLeft_ -= seconds;
        // The exchange empties `reply_`, so the reply comes out once. With no delay the first poll
        // gives it, even one of 0 seconds.
        return secondsLeft_ <= 0 ? std::exchange(reply_, std::nullopt) : std::nullopt;
    }

private:
    std::optional<Reply> reply_;
    double secondsLeft_;
};

std::unique_ptr<Exchange> timeOut() {
    return std::make_unique<DelayedReply>(Reply{.status = Reply::Status::TimedOut, .reason = "no answer in time"},
                                          kAnswerTimeout);
}

}  // namespace

template <class Serve>
std::unique_ptr<Exchange> InProcessTransport::carry(Serve serve, Reply&& refusal) {
    // A dropped message returns before `serve` is called, so the server's state is untouched.
    if (random_.chance(conditions_.dropChance)) return timeOut();
    Reply reply = random_.chance(conditions_.refuseChance) ? std::move(refusal) : serve();
    const double delay = random_.chance(conditions_.lateChance) ? conditions_.delay : 0;
    // By now the server may have acted, though the caller sees only a timeout. A delay of exactly
    // `kAnswerTimeout` still arrives.
    if (random_.chance(conditions_.loseChance) || delay > kAnswerTimeout) return timeOut();
    return std::make_unique<DelayedReply>(std::move(reply), delay);
}

std::unique_ptr<Exchange> InProcessTransport::post(std::string body) {
    return carry([&] { return Reply{.body = server_.answer(body)}; },
                 {.body = wire::writeRefusal({.message = std::string(wire::kBusyText)})});
}

std::unique_ptr<Exchange> InProcessTransport::fetch(const std::string& path) {
    const auto serve = [&]() -> Reply {
        if (auto content = server_.file(path)) return {.body = std::move(*content)};
        return {.status = Reply::Status::Failed, .reason = "no such file"};
    };
    return carry(serve, {.status = Reply::Status::Failed, .reason = "refused"});
}

}  // namespace kingdom
