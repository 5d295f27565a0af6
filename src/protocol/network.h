#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/record.h"

namespace kingdom {

class StateTree;
class Transport;
struct Reply;

/// Why a request came to nothing. The state tree is as it was.
struct RequestFailure {
    enum class Kind {
        Refused,
        NoSession,  ///< refused because the client is not, or no longer, logged in
        TimedOut,   ///< this and the rest leave open whether the server has acted
        Unreachable,
        BrokenAnswer,
    };

    Kind kind = Kind::Refused;
    std::string request;   ///< "hero.upgrade"
    std::string message;   ///< for the toast: a catalogue key, or else a text from the server
    std::string snapshot;  ///< what went wrong and what came, without secrets; empty for a refusal
};

/// Sends requests one at a time, in order and never twice, and applies their answers to the state tree.
/// Requests carry the session that the tree holds (`loginMod.loginAccount`) when they leave.
class Network {
public:
    using OnSuccess = std::function<void()>;
    using OnFailure = std::function<void(const RequestFailure&)>;
    using OnFile = std::function<void(std::optional<std::string> content)>;

    Network(StateTree& state, Transport& transport);
    ~Network();

    /// `network.send(cs::hero::upgrade, {.id = heroId}, onSuccess)`; `{}` where there is nothing to fill in.
    /// One of the callbacks runs, in a later `poll`; `onSuccess` after the state tree's subscribers.
    template <class Params>
    void send(const Request<Params>& request, const std::type_identity_t<Params>& params, OnSuccess onSuccess = {},
              OnFailure onFailure = {}) {
        const RequestName& name = request;
        const void* fields = &params;
        enqueue(name, fields, std::move(onSuccess), std::move(onFailure));
    }

    /// Fetches one of the server's files, beside the requests. A failure is logged and gives nothing.
    void download(const std::string& path, OnFile onFile);

    /// Hears of every failed request, before the request's own `onFailure`.
    void setFailureHandler(OnFailure handler) { failureHandler_ = std::move(handler); }
    /// Hears of every request as it is queued, with its name ("hero.upgrade") and its parameters as JSON.
    using Observer = std::function<void(const std::string& request, const std::string& params)>;
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    /// Call it first in each frame, so that no request is answered in the frame that made it.
    void poll(double seconds);

    /// While the subscribers of an answer run: the seconds since its request went out, as far as the polls tell.
    /// An answer says what the server held when it answered, which is at most this old. 0 at any other time.
    double answerTravel() const { return answerTravel_; }

    /// For an answer that parsed but did not bring what it must have: the next request says so, as after a lost
    /// answer, and the server sends again what it has sent since the last answer that was applied.
    void distrustLastAnswer() { missedAnswer_ = true; }

    /// Requests and downloads that have not ended yet.
    std::size_t pending() const { return queue_.size() + downloads_.size(); }

    /// Forgets everything pending, without running its callbacks, and resets the state tree: for a new login.
    void reset();

private:
    struct Outgoing;
    struct Download;

    void enqueue(const RequestName& request, const void* params, OnSuccess onSuccess, OnFailure onFailure);
    void pollRequests(double seconds, std::size_t lastSerial);
    void pollDownloads(double seconds, std::size_t lastSerial);
    void finish(const Outgoing& request, const Reply& reply);
    void fail(const Outgoing& request, RequestFailure failure);

    StateTree& state_;
    Transport& transport_;
    OnFailure failureHandler_;
    Observer observer_;
    std::vector<std::unique_ptr<Outgoing>> queue_;
    std::vector<std::unique_ptr<Download>> downloads_;
    std::size_t serial_ = 0;
    bool missedAnswer_ = false;
    double answerTravel_ = 0;
};

}  // namespace kingdom
