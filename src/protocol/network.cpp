/*
 * Keeps at most one request on the line while downloads run side by side. `poll` drives both: a
 * request whose reply has come leaves the queue, and `finish` applies the answer, tells the
 * state's subscribers and then the sender, or hands the failure to `fail`. `missedAnswer_` links
 * one request to the next: a lost or broken answer raises it, the next session carries it, and an
 * applied answer clears it.
 */
#include "protocol/network.h"

#include <utility>

#include "base/log.h"
#include "protocol/records/login.h"
#include "protocol/state_tree.h"
#include "protocol/transport.h"
#include "protocol/wire.h"

namespace kingdom {
namespace {

std::string dotted(const RequestName& request) {
    return fmt::format("{}.{}", request.group, request.name);
}

}  // namespace

struct Network::Outgoing {
    std::size_t serial;
    RequestName name;
    std::string params;
    OnSuccess onSuccess;
    OnFailure onFailure;
    std::unique_ptr<Exchange> exchange;  // null until it leaves
    double travelled = 0;                // seconds since it left
};

struct Network::Download {
    std::size_t serial;
    std::string path;
    OnFile onFile;
    std::unique_ptr<Exchange> exchange;  // null for a path that may not be asked for
};

Network::Network(StateTree& state, Transport& transport) : state_(state), transport_(transport) {}
Network::~Network() = default;

void Network::enqueue(const RequestName& request, const void* params, OnSuccess onSuccess, OnFailure onFailure) {
    // The parameters become JSON here, so the caller's struct need not outlive the call.
    const std::string json = wire::writeParams(request, params);
    queue_.push_back(
        std::make_unique<Outgoing>(Outgoing{++serial_, request, json, std::move(onSuccess), std::move(onFailure)}));
    if (observer_) observer_(dotted(request), json);
}

void Network::download(const std::string& path, OnFile onFile) {
    // A path that is turned down is still queued, without an exchange, so its failure reaches the
    // callback in a later poll and not inside this call.
    auto exchange = wire::isFilePath(path) ? transport_.fetch(path) : nullptr;
    downloads_.push_back(std::make_unique<Download>(Download{++serial_, path, std::move(onFile), std::move(exchange)}));
}

void Network::poll(double seconds) {
    // What the callbacks ask for waits for the next frame.
    const std::size_t lastSerial = serial_;
    pollRequests(seconds, lastSerial);
    pollDownloads(seconds, lastSerial);
}

void Network::reset() {
    // `serial_` is left to count on: a request queued after a reset within a callback still has a
    // higher serial than the running poll's limit, and waits.
    queue_.clear();
    downloads_.clear();
    missedAnswer_ = false;
    state_.reset();
}

void Network::pollRequests(double seconds, std::size_t lastSerial) {
    // With `lastSerial` at 7, a request that a callback queues gets 8 and ends the loop until the
    // next poll.
    while (!queue_.empty() && queue_.front()->serial <= lastSerial) {
        Outgoing& first = *queue_.front();
        // The frame's time goes to the first request of the loop only; one that leaves after it in
        // the same poll is polled with 0.
        const double polled = std::exchange(seconds, 0);
        if (first.exchange) {
            first.travelled += polled;  // a request that leaves now has spent none of the frame that has passed
        } else {
            // The session is read when the request leaves, not when it is queued, so requests
            // waiting behind a login carry the account that its answer brought.
            const auto& account = state_.get(sc::loginMod.loginAccount);
            const wire::Session session{account.uid, account.token, missedAnswer_};
            first.exchange = transport_.post(wire::writeRequest(first.name, first.params, session));
        }
        const auto reply = first.exchange->poll(polled);
        if (!reply) return;
        // Taken off the queue before any callback runs, because a callback may queue more or call
        // `reset`, and the request must outlive both.
        const auto request = std::move(queue_.front());
        queue_.erase(queue_.begin());
        finish(*request, *reply);
    }
}

void Network::pollDownloads(double seconds, std::size_t lastSerial) {
    for (std::size_t index = 0; index < downloads_.size() && downloads_[index]->serial <= lastSerial;) {
        const auto& exchange = downloads_[index]->exchange;
        auto reply = exchange ? exchange->poll(seconds) : Reply{Reply::Status::Failed, "", "not a plain path"};
        if (!reply) {
            // The index moves on only past a download that still runs; after an erase the next one
            // has slid into the same place.
            ++index;
            continue;
        }
        const auto download = std::move(downloads_[index]);
        downloads_.erase(downloads_.begin() + static_cast<std::ptrdiff_t>(index));
        const bool arrived = reply->status == Reply::Status::Ok;
        if (!arrived) logWarning("Cannot download \"{}\": {}", download->path, reply->reason);
        if (download->onFile) download->onFile(arrived ? std::optional(std::move(reply->body)) : std::nullopt);
    }
}

void Network::finish(const Outgoing& request, const Reply& reply) {
    using Kind = RequestFailure::Kind;
    const auto lost = [&](Kind kind, std::string_view text, std::string_view reason) {
        missedAnswer_ = true;
        logWarning("The request {} failed: {}", dotted(request.name), reason);
        // The body goes into the snapshot, so the session token is blanked out of it first.
        const std::string body = wire::redacted(reply.body, state_.get(sc::loginMod.loginAccount).token);
        fail(request, {.kind = kind,
                       .message = std::string(text),
                       .snapshot = fmt::format("{}: {}\n{}", dotted(request.name), reason, body)});
    };
    if (reply.status == Reply::Status::TimedOut) return lost(Kind::TimedOut, wire::kTimedOutText, reply.reason);
    if (reply.status == Reply::Status::Failed) return lost(Kind::Unreachable, wire::kUnreachableText, reply.reason);

    const wire::AppliedAnswer answer = wire::applyAnswer(reply.body, state_);
    if (!answer.defect.empty()) return lost(Kind::BrokenAnswer, wire::kBrokenAnswerText, answer.defect);
    // A refusal leaves `missedAnswer_` as it was: an answer lost earlier is still owed until one
    // is applied.
    if (answer.refusal) {
        const Kind kind = answer.refusal->type == wire::Refusal::kNoSession ? Kind::NoSession : Kind::Refused;
        return fail(request, {.kind = kind, .message = answer.refusal->message});
    }
    // Cleared before the subscribers run, so that one of them calling `distrustLastAnswer` is not
    // overruled.
    missedAnswer_ = false;
    answerTravel_ = request.travelled;
    state_.announce(answer.arrived);
    // Back to 0 before `onSuccess`, which is no longer part of the announcement.
    answerTravel_ = 0;
    if (request.onSuccess) request.onSuccess();
}

void Network::fail(const Outgoing& request, RequestFailure failure) {
    // The name is filled in here for both kinds of failure, before either handler sees it.
    failure.request = dotted(request.name);
    if (failureHandler_) failureHandler_(failure);
    if (request.onFailure) request.onFailure(failure);
}

}  // namespace kingdom
