/*
 * Runs the real network client against a server on the loopback address, and compares HTTP with
 * the in-process transport for downloads. The fixture opens a server on a temporary folder,
 * `logIn` drives two chained requests and gives back the failures, and `settle` polls until
 * nothing is pending. Listeners live in inner blocks where a test needs the server to be gone
 * afterwards.
 */
#include <chrono>
#include <future>

#include <gmock/gmock.h>

#include "base/clocks.h"
#include "base/temp_dir.h"
#include "offline/server.h"
#include "protocol/http_transport.h"
#include "protocol/network.h"
#include "protocol/records/guide.h"
#include "protocol/records/login.h"
#include "protocol/records/user.h"
#include "protocol/state_tree.h"
#include "support/base/log_capture.h"
#include "support/offline/loopback_listener.h"

namespace kingdom::offline {
namespace {

using testing::ElementsAre;
using Kind = RequestFailure::Kind;

class Http : public testing::Test {
protected:
    Http() {
        folder.write("scenarios/new/player.json", R"({"state": {"user": {"user": {"uid": 7, "name": "Éowa"}}}})");
        // The length is given because the text holds a zero byte, at which a plain literal would
        // be cut to "a".
        folder.write("downloads/figures/1.json", std::string("a\0b", 3));
        folder.write("secret.txt", "secret");
        server = Server::open({.packagedDir = folder.path()}, clocks, random).server;
    }

    // Failed requests must also stop being pending, or this would loop forever; a test of a dead
    // or silent server relies on that.
    static void settle(Network& network) {
        while (network.pending() > 0) {
            network.poll(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /// Gives the failures.
    std::vector<Kind> logIn(Transport&& transport) {
        // Taking an rvalue lets callers pass a temporary transport, which outlives the `Network`
        // made here.
        std::vector<Kind> failures;
        Network network(state, transport);
        network.setFailureHandler([&](const RequestFailure& failure) { failures.push_back(failure.kind); });
        // The second request is sent from the first one's callback, so a failed login is reported
        // as one failure and not two.
        network.send(cs::login::loginAccount, {.openid = "tester"}, [&] { network.send(cs::guide::login, {}); });
        settle(network);
        return failures;
    }

    // Members are destroyed in reverse order, so the server goes before the clocks, the random
    // source and the folder it was opened with.
    TempDir folder;
    LogCapture log;
    SteppedClocks clocks;
    Random random{1};
    std::unique_ptr<Server> server;
    StateTree state;
};

TEST_F(Http, LogsInAndReportsAWrongAddress) {
    std::string url;
    {
        const LoopbackListener listener(*server);
        url = listener.url();
        EXPECT_THAT(logIn(HttpTransport(url)), ElementsAre());
        EXPECT_EQ(state.get(sc::user.user).name, "Éowa");
        EXPECT_THAT(logIn(HttpTransport(url + "/other")), ElementsAre(Kind::Unreachable));
    }
    // The listener ended with the block, so the same address now has nobody behind it.
    EXPECT_THAT(logIn(HttpTransport(url)), ElementsAre(Kind::Unreachable));

    // Validity concerns the form alone: this address passes although nothing answers there any
    // more.
    EXPECT_TRUE(HttpTransport::isValidUrl(url));
    for (const char* bad : {"", "example.org", "file:///etc/passwd", "http://", "http://a b/"}) {
        EXPECT_FALSE(HttpTransport::isValidUrl(bad)) << bad;
    }
}

TEST_F(Http, ChecksTheCertificate) {
    // No such file exists yet. The listener is given the path for its certificate, and the second
    // transport is told to trust what is there.
    const std::string certificate = folder.path("server.pem");
    const LoopbackListener listener(*server, certificate);
    EXPECT_THAT(logIn(HttpTransport(listener.url())), ElementsAre(Kind::Unreachable));
    EXPECT_THAT(logIn(HttpTransport(listener.url(), {.trustedCertificates = certificate})), ElementsAre());
}

TEST_F(Http, GivesUpOnASilentServerWithoutSendingAgain) {
    struct Silent : Endpoint {
        // The comma operator counts the request, blocks until the test releases it, and then gives
        // an empty answer.
        std::string answer(std::string_view) override { return ++requests, released.wait(), ""; }
        std::optional<std::string> file(std::string_view) override { return std::nullopt; }

        // Must be declared before `released`, which is initialised from it.
        std::promise<void> release;
        std::future<void> released = release.get_future();
        int requests = 0;
    } silent;
    {
        const LoopbackListener listener(silent);
        EXPECT_THAT(logIn(HttpTransport(listener.url(), {.timeout = 0.3})), ElementsAre(Kind::TimedOut));
        // Has to come before the listener is destroyed, as the blocked `answer` could not return
        // otherwise.
        silent.release.set_value();
    }
    EXPECT_LE(silent.requests, 1);
}

TEST_F(Http, BothTransportsDownloadOnlyFromTheServersFolder) {
    const LoopbackListener listener(*server);
    HttpTransport http(listener.url());
    InProcessTransport inProcess(*server);
    for (Transport* transport : std::initializer_list<Transport*>{&http, &inProcess}) {
        Network network(state, *transport);
        std::vector<std::optional<std::string>> files;
        // The third path leads to a file that does exist, so getting nothing shows that leaving
        // the downloads folder is refused.
        for (const char* path : {"figures/1.json", "figures/2.json", "../secret.txt"}) {
            network.download(path, [&](std::optional<std::string> content) { files.push_back(content); });
            settle(network);
        }
        EXPECT_THAT(files, ElementsAre(std::string("a\0b", 3), std::nullopt, std::nullopt));
    }
    // Asks the server directly too, since a client might tidy or reject such a path before it is
    // sent.
    EXPECT_FALSE(server->file("../secret.txt"));
}

}  // namespace
}  // namespace kingdom::offline
