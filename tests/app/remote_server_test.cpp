// A whole client that plays over HTTP, as with --server.

#include <atomic>

#include <gmock/gmock.h>

#include "base/clocks.h"
#include "catalog/lang.h"
#include "offline/server.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "support/app/game.h"
#include "support/base/log_capture.h"
#include "support/offline/loopback_listener.h"
#include "tolmmvc/config.h"
#include "tolmmvc/request.h"

namespace kingdom {
namespace {

using testing::HasSubstr;

/// The built-in server behind a line that can cut one answer short. The listener's thread alone touches the server.
class FaultyLine final : public Endpoint {
public:
    std::string answer(std::string_view request) override {
        // Each exchange reads its flag and clears it in one step, so a flag set by the test's
        // thread works on one request. The restart comes before the answer, so the very request
        // that finds the flag is met by the new server.
        if (restartsServer.exchange(false)) server_ = open();
        const std::string whole = server_->answer(request);
        // Only the last byte goes, so {"a":1} arrives without its closing brace.
        return cutsAnswer.exchange(false) ? whole.substr(0, whole.size() - 1) : whole;
    }
    std::optional<std::string> file(std::string_view path) override { return server_->file(path); }

    std::atomic<bool> cutsAnswer = false;
    std::atomic<bool> restartsServer = false;

private:
    std::unique_ptr<offline::Server> open() {
        return offline::Server::open({.scenario = "veteran"}, clocks_, random_).server;
    }

    SteppedClocks clocks_;
    Random random_{1};
    // open uses the clocks and the random source, so both have to be declared above.
    std::unique_ptr<offline::Server> server_ = open();
};

TEST(RemoteServer, ACutLoginLeavesNoSecretAndALostSessionIsRenewed) {
    const LogCapture log;
    FaultyLine line;
    // Set before the game exists, so that the cut falls on the first answer it gets.
    line.cutsAnswer = true;
    const LoopbackListener listener(line);
    Game game({.serverUrl = listener.url()});

    EXPECT_TRUE(game.showsText(lang("network.brokenAnswer")));
    EXPECT_THAT(Config().HTTP_ERROR, HasSubstr("login.loginAccount"));
    // Fails on a run of 32 hexadecimal digits wherever it stands in the kept error text.
    EXPECT_THAT(Config().HTTP_ERROR, testing::Not(testing::ContainsRegex("[0-9a-f]{32}")));
    EXPECT_FALSE(dorv().state().has(sc::user.user));

    ASSERT_TRUE(game.tap("retry"));
    game.settle();
    EXPECT_TRUE(dorv().state().has(sc::user.user));

    line.restartsServer = true;
    int answered = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        send(cs::user::adok, {}, {[&] { ++answered; }, {}});
        game.settle();
    }
    // The restarted server refuses one request with the toast below and without running the
    // callback; the session is then renewed, so the other is answered.
    EXPECT_EQ(answered, 1);
    EXPECT_THAT(game.toasts, testing::ElementsAre(lang("server.noSession")));
    EXPECT_THAT(log.missing(), testing::IsEmpty());
}

}  // namespace
}  // namespace kingdom
