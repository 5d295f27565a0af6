#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "base/random.h"

namespace kingdom::offline {

/// The share of answers that a server spoils when it plays a hostile one.
inline constexpr double kHostileShare = 1.0 / 3;

/// Numbers of the right kind and an impossible size: none, below none, a sliver, the top of a 32-bit count, the
/// last whole number that a double holds exactly, and the ends of its range. Not-a-number cannot be spelt in JSON,
/// so it comes as a text, as a careless server or a hand at a text editor would write it.
inline constexpr double kImpossibleNumbers[] = {0, -1, 1e-9, 2147483647, 9007199254740992, 1e308, -1e308};
inline constexpr std::string_view kNotANumberText = "NaN";

/// One of those, or the text, chosen at random.
nlohmann::json impossibleNumber(Random& random);

/// Spoils a share of a server's answers as a broken or hostile server would, so that the client can be played
/// against one: values of the wrong kind or of an impossible size, records left out or turned into lists, a bare "ok",
/// the answer to another request, a refusal with a key that no catalogue holds, or a session ended out of turn. The
/// server has acted on the request all the same, as it has when an answer is lost.
class HostileAnswers {
public:
    explicit HostileAnswers(Random& random) : random_(random) {}

    /// From 0, which leaves every answer as it is, to 1.
    void setShare(double share) { share_ = share; }

    /// What goes out in place of `answer`.
    std::string spoil(std::string answer);

private:
    Random& random_;
    double share_ = 0;
    std::string previous_;  ///< the last answer as it was meant, to give in place of the next
};

}  // namespace kingdom::offline
