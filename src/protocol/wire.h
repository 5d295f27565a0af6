#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/record.h"

namespace kingdom {
class StateTree;
}

/// The envelopes of requests and answers, for both ends of the line (docs/protocol.md).
namespace kingdom::wire {

/// Catalogue keys of the toasts for a request that failed.
inline constexpr std::string_view kBusyText = "network.busy";
inline constexpr std::string_view kTimedOutText = "network.timedOut";
inline constexpr std::string_view kUnreachableText = "network.unreachable";
inline constexpr std::string_view kBrokenAnswerText = "network.brokenAnswer";

/// Who is asking.
struct Session {
    double uid = 0;
    std::string token;
    bool missedAnswer = false;  ///< an answer has been lost since the last that was applied
};

struct Refusal {
    static constexpr int kByRule = 1;
    static constexpr int kNoSession = 2;  ///< the client has to log in again

    int type = kByRule;
    std::string message;  ///< a catalogue key, or a text to show as it is
};

/// `params` points at the `Params` of the `Request` with this name.
std::string writeParams(const RequestName& request, const void* params);
std::string writeRequest(const RequestName& request, std::string_view paramsJson, const Session& session);

struct IncomingRequest {
    RequestName name;              ///< points into the descriptors
    std::shared_ptr<void> params;  ///< the `Params` of the `Request` with this name
    Session session;
};

/// Nothing for broken JSON, a request that the request tree lacks, or a parameter of the wrong kind.
std::optional<IncomingRequest> readRequest(std::string_view json);

/// `set` and `update` are `{group: {field: value}}`. The answer has room past its end to be parsed without a copy.
std::string writeAnswer(std::string_view set, std::string_view update);
std::string writeRefusal(const Refusal& refusal);

struct AppliedAnswer {
    std::string defect;  ///< why the text is no answer; empty if it is one
    std::optional<Refusal> refusal;
    std::vector<StatePlace> arrived;
};

/// Changes the tree only if the answer is sound and no refusal. The subscribers are not told. A text with room to
/// spare after its end, as most that have been received or built piece by piece have, is parsed without a copy.
/// Once the tree holds a session, the player's own record (`user.user`) takes nothing that makes it name another
/// player than the session's, or none: it stays as it was, and the rest of the answer is taken.
AppliedAnswer applyAnswer(const std::string& json, StateTree& state);

/// The player whom the tree's session names (`loginMod.loginAccount`), once a login has brought a player's id.
std::optional<double> sessionPlayer(const StateTree& state);

/// The start of a text that may be broken anywhere, with the values of tokens, keys and passwords blanked.
std::string redacted(std::string_view text, std::string_view sessionToken);

/// Whether `path` may name a file on the server: plain names joined by "/".
bool isFilePath(std::string_view path);

}  // namespace kingdom::wire
