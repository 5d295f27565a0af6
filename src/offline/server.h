#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/paths.h"
#include "protocol/in_process_transport.h"

namespace kingdom {
class Clocks;
class StateTree;
}  // namespace kingdom

namespace kingdom::offline {

class Context;
class Rulebook;

struct ServerOptions {
    /// A packaged scenario's name, or the path of a file or folder. It is the start only while there is no save of it.
    std::string scenario = "new";
    /// The player's data folder, under which the server saves. Without one, nothing outlasts the server.
    std::string dataDir;
    /// Holds "scenarios", the tables in "conf", and in "downloads" the files that the server hands out.
    std::string packagedDir = packagedDataDir();
};

/// The built-in server, for one player. It owns the state, checks each request against the rules of its feature,
/// and saves before it answers. A request without a rule is refused.
class Server : public Endpoint {
public:
    struct Opened {
        std::unique_ptr<Server> server;  ///< null when the scenario or the save cannot be used
        std::string error;
    };

    /// `clocks` and `random` must outlive the server.
    static Opened open(const ServerOptions& options, const Clocks& clocks, Random& random);

    virtual ~Server() = default;

    /// Something that the player should be told, once: that a damaged save was set aside.
    struct Problem {
        std::string textKey;  ///< of the message, whose one value is `path`
        std::string path;     ///< where the damaged file now lies
    };
    virtual std::optional<Problem> takeProblem() = 0;

    /// Spoils this share of the answers from now on, from 0 to 1, as a hostile server would (see hostile_answers.h).
    virtual void setHostility(double share) = 0;

    /// The rest is for tests. What they change in a field that the client holds comes with its next answer.
    virtual const StateTree& state() const = 0;
    virtual Rulebook& rules() = 0;
    /// Lays a scenario part over the state. Gives what is wrong with it, or "".
    virtual std::string patch(std::string_view partJson) = 0;
    /// Runs `action` as a rule would run. False, with nothing changed, when it refuses.
    virtual bool act(const std::function<void(Context&)>& action) = 0;
};

}  // namespace kingdom::offline
