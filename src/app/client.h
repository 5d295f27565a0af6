#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "base/random.h"

namespace kingdom {

class Catalog;
class Clocks;
class Hub;
class InProcessTransport;
class Network;
class StateTree;
class Transport;

namespace offline {
class Server;
}

/// One running game: it owns all state, from the texts to the built-in server. While it lives, `dorv`, `lang` and
/// `Config` answer from it. It draws nothing by itself; a window or a screenshot asks its director for that.
class Client {
public:
    struct Started {
        std::unique_ptr<Client> client;
        std::string error;  ///< for the player, when there is no client
    };

    /// Builds everything and begins the login, which takes a few frames. `clocks` must outlive the client.
    static Started start(const ClientOptions& options, Clocks& clocks);
    ~Client();

    /// Answers, then actions and timers, then what has closed is freed.
    void frame(double seconds);

    Director& director() const { return *director_; }
    Hub& hub() const { return *hub_; }
    /// The built-in server and the line to it; both null when playing on another server.
    offline::Server* server() const { return server_.get(); }
    InProcessTransport* line() const { return line_; }

private:
    explicit Client(std::uint64_t seed);

    /// Gives what went wrong, or "".
    std::string connect(const ClientOptions& options, Clocks& clocks);
    void build(const ClientOptions& options, Clocks& clocks);
    void releaseUnusedArt();
    void tellOfStorageProblems();

    Random random_;
    Random serverRandom_;
    std::unique_ptr<Catalog> catalog_;
    std::unique_ptr<offline::Server> server_;
    std::unique_ptr<Transport> transport_;
    InProcessTransport* line_ = nullptr;
    std::unique_ptr<StateTree> state_;
    std::unique_ptr<Network> network_;
    std::unique_ptr<Director> director_;
    std::unique_ptr<Hub> hub_;
    std::size_t openViews_ = 0;  // at the end of the last frame
    double lastRelease_ = 0;     // on the frame clock
};

}  // namespace kingdom
