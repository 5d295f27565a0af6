#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/clocks.h"
#include "base/random.h"
#include "offline/server.h"
#include "protocol/in_process_transport.h"

namespace kingdom {

/// Gives the answer to send in place of the one that the server meant; `previous` is the one meant before it.
using Spoil = std::function<std::string(const std::string& meant, const std::string& previous)>;

/// The built-in server behind a line that spoils the answers to the requests named in `spoils` ("guide.login", or
/// "*" for every one). The server has acted on the request all the same. Only the listener's thread touches it.
class SpoilingLine final : public Endpoint {
public:
    explicit SpoilingLine(std::string scenario = "veteran");

    std::string answer(std::string_view request) override;
    std::optional<std::string> file(std::string_view path) override { return server_->file(path); }

    /// Requests that came without a session, but for the login itself.
    std::vector<std::string> unsignedRequests();
    /// Looks at the server between two requests.
    void inspect(const std::function<void(const offline::Server&)>& look);

    std::map<std::string, Spoil> spoils;  ///< set before the client starts, or after it has settled

private:
    SteppedClocks clocks_;
    Random random_{1};
    std::unique_ptr<offline::Server> server_;
    std::mutex mutex_;
    std::string previous_;
    std::vector<std::string> unsigned_;
};

/// `{"ok":true}`, and nothing else.
std::string bareAnswer(const std::string& meant, const std::string& previous);
/// The answer meant for the request before.
std::string previousAnswer(const std::string& meant, const std::string& previous);
/// Spoils with `spoil` only the first time.
Spoil once(Spoil spoil);

}  // namespace kingdom
