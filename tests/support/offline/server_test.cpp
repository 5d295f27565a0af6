/*
 * Connects a client's network to a server opened from a scenario, within the process. `start`
 * opens, patches and then logs in, so that the login already sees the patched state.
 */
#include "support/offline/server_test.h"

#include <stdexcept>

#include "protocol/records/guide.h"
#include "protocol/records/login.h"

namespace kingdom::offline {

void ServerTest::start(const std::string& scenario, std::string_view patch) {
    open(scenario);
    EXPECT_EQ(server->patch(patch), "");
    logIn();
}

void ServerTest::open(const std::string& scenario) {
    auto opened = Server::open({.scenario = scenario, .dataDir = dataDir}, clocks, random);
    if (!opened.server) throw std::runtime_error(opened.error);
    // Goes before the server is replaced, since it works through a transport to the old one.
    network.reset();
    server = std::move(opened.server);
    transport.emplace(*server);
    network.emplace(state, *transport);
}

void ServerTest::logIn() {
    network->reset();
    EXPECT_EQ(ask(cs::login::loginAccount, {.openid = "tester"}), kDone);
    EXPECT_EQ(ask(cs::guide::login), kDone);
}

void ServerTest::settle() {
    // Each poll passes a quarter of a second as a number, without sleeping.
    constexpr double kStepSeconds = 0.25;
    while (network->pending() > 0) network->poll(kStepSeconds);
}

}  // namespace kingdom::offline
