#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "base/clocks.h"
#include "base/random.h"
#include "offline/server.h"
#include "protocol/network.h"
#include "protocol/state_tree.h"
#include "support/base/log_capture.h"

namespace kingdom::offline {

/// The built-in server with a bare client on the line, for tests of rules:
///   start("veteran", R"({"state": {"user": {"user": {"coin": 0}}}})");
///   EXPECT_EQ(ask(cs::hero::upgrade, {.id = 1}), kNotEnough);
class ServerTest : public testing::Test {
protected:
    /// What `ask` gives for a request that succeeded.
    static constexpr std::string_view kDone = "done";

    /// Opens a new server, lays the scenario part `patch` over its state, and logs in.
    void start(const std::string& scenario = "new", std::string_view patch = "{}");
    /// The two halves of `start`.
    void open(const std::string& scenario = "new");
    void logIn();

    /// Sends a request and waits for its end. Gives `kDone`, or the text key of the failure.
    template <class Params>
    std::string ask(const Request<Params>& request, const std::type_identity_t<Params>& params = {}) {
        std::string outcome;
        network->send(
            request, params, [&] { outcome = kDone; },
            [&](const RequestFailure& failure) { outcome = failure.message; });
        settle();
        return outcome;
    }

    void settle();

    SteppedClocks clocks;
    Random random{1};
    LogCapture log;
    std::string dataDir;  ///< set it before `start` to have the server save
    StateTree state;      ///< the client's
    std::unique_ptr<Server> server;
    std::optional<InProcessTransport> transport;
    std::optional<Network> network;
};

}  // namespace kingdom::offline
